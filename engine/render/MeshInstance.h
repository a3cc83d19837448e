#pragma once
// One copy of a renderer's mesh among many drawn at once: its placement relative to the renderer's
// object and a colour that multiplies the material's.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Color.h"

namespace engine {

struct MeshInstance {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    Color color{1.0f};

    glm::mat4 matrix() const;

    template <class V>
    void fields(V& v) {
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
        v("color", color);
    }
};

}  // namespace engine
