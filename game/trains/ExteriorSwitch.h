#pragma once
// The exterior and interior model switch of the player's locomotive.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/trains/ExteriorData.h"

class ExteriorSwitch : public engine::Component {
    ENGINE_COMPONENT(ExteriorSwitch)
  public:
    engine::Ref<ExteriorData> exteriorData;

    template <class V>
    void fields(V& v) {
        v("exteriorData", exteriorData);
    }
};
