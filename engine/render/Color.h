#pragma once
// Colours are (red, green, blue, alpha) with channels from 0 to 1; equality is exact.
#include <glm/glm.hpp>

namespace engine {

using Color = glm::vec4;

namespace colors {
inline const Color white{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color black{0.0f, 0.0f, 0.0f, 1.0f};
inline const Color clear{0.0f, 0.0f, 0.0f, 0.0f};
inline const Color red{1.0f, 0.0f, 0.0f, 1.0f};
inline const Color green{0.0f, 1.0f, 0.0f, 1.0f};
inline const Color blue{0.0f, 0.0f, 1.0f, 1.0f};
inline const Color yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace colors

}  // namespace engine
