#pragma once
// A marker of the content: a camera category and view type at a place, which it takes when it starts.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/core/PermitTypes.h"
#include "game/presentation/CameraCategory.h"

class TargetClass : public engine::Component {
    ENGINE_COMPONENT(TargetClass)
  public:
    CameraCategory category = CameraCategory::Driver;
    CameraPermitType angle = CameraPermitType::BirdEye;
    glm::vec3 position{0.0f};

    void start() override { position = transform().position(); }

    template <class V>
    void fields(V& v) {
        v("category", category);
        v("angle", angle);
        v("position", position);
    }
};
