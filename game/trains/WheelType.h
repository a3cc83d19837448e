#pragma once
// Marks a wheel object of a vehicle template.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class WheelType : public engine::Component {
    ENGINE_COMPONENT(WheelType)
  public:
    engine::Ref<engine::Object> wheel;  // the object it sits on, set when it starts

    void awake() override;

    template <class V>
    void fields(V&) {}
};
