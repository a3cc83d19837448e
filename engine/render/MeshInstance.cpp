/*
 * Builds an instance's matrix, which scales a point, then rotates it, then moves it.
 */
#include "engine/render/MeshInstance.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 MeshInstance::matrix() const {
    return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

}  // namespace engine
