#pragma once
// The cab shake of the main camera: in the cab views the camera trembles round its rig point, more
// the faster the train runs. Applying a cab view starts `Shaking`, applying any view stops it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

class CameraShake : public engine::Component {
    ENGINE_COMPONENT(CameraShake)
  public:
    static constexpr float kRate = 2.0f;  // movements' progress per second

    glm::vec3 initialCamPos{0.0f};
    float shakeIntensity = 0.004f;
    glm::vec3 Initial_position{0.0f};
    glm::vec3 random_vector{0.0f};
    engine::RoutineHandle shakingRoutine;
    bool shakingRoutineSet = false;  // a cab view has started the routine (never cleared)
    bool running = false;            // the routine runs now

    // speed / top speed × 0.002 + 0.002.
    static float intensityFor(float speed, float topSpeed);
    // The next movement's target before scaling: each axis to the other side of the rig point.
    glm::vec3 generateRandomVector();
    static float Remap(float value, float from1, float to1, float from2, float to2);

    engine::Routine Shaking();
    void startShaking();
    void stopShaking();
    void update() override;

    template <class V>
    void fields(V& v) {
        v("shakeIntensity", shakeIntensity);
    }

  private:
    engine::RandomGenerator random_{7u};
};
