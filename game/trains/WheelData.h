#pragma once
// A vehicle's wheel spinner and the marker on each of its wheel objects.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/trains/WheelType.h"

// Spins the wheels: each frame every wheel turns about its own x axis by
// direction x speed x frame time x 60 degrees, unless the drive is paused.
class WheelData : public engine::Component {
    ENGINE_COMPONENT(WheelData)
  public:
    std::vector<engine::Ref<WheelType>> wheel;
    int direction = 1;   // +1 or -1
    float speed = 2.0f;  // spin speed

    void start() override;
    void update() override;

    template <class V>
    void fields(V& v) {
        v("direction", direction);
        v("speed", speed);
    }
};
