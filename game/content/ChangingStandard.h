#pragma once
// A component content objects may carry: when it is created it gathers every mesh renderer of its
// object and of the objects below it into `standard`, and gives every material of each the
// renderer's shader found by the name the material names (a name the renderer does not know keeps
// the material as it is, logged).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

class ChangingStandard : public engine::Component {
    ENGINE_COMPONENT(ChangingStandard)
  public:
    std::vector<engine::Ref<engine::Renderer>> standard;

    void awake() override;

    template <class V>
    void fields(V& v) {
        v("standard", standard);
    }
};
