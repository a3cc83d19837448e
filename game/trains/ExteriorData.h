#pragma once
// Holder of a vehicle's exterior model (used on the player's train only).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class ExteriorData : public engine::Component {
    ENGINE_COMPONENT(ExteriorData)
  public:
    engine::Ref<engine::Object> DataExterior;

    template <class V>
    void fields(V& v) {
        v("DataExterior", DataExterior);
    }
};
