#pragma once
// Samples its object's forward vector once a second and keeps the change since the last sample.
// It sits with the trains because it carries only what the train builder fits and the cameras read.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class CameraShakeValue : public engine::Component {
    ENGINE_COMPONENT(CameraShakeValue)
  public:
    glm::vec3 difference{0.0f};
    glm::vec3 lastForward{0.0f, 0.0f, 1.0f};

    void start() override;

    template <class V>
    void fields(V& v) {
        v("difference", difference);
        v("lastForward", lastForward);
    }

  private:
    engine::Routine sample();
};
