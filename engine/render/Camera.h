#pragma once
// A perspective (or orthographic) camera looking along its object's +z, +y up.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"
#include "engine/physics/Ray.h"
#include "engine/render/Color.h"

namespace engine {

ENGINE_ENUM(CameraClearFlags, Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4);

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
  public:
    static constexpr const char* mainTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;  // cameras draw in rising depth order
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport x, y, width, height as screen fractions
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height
    // "MainCamera" marks the scene's main camera; other cameras (a heads-up camera) use another tag.
    std::string tag = mainTag;
    // Bit n set: the camera draws renderers on layer n.
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    void awake() override;
    void onDestroy() override;

    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    // The first active, enabled camera tagged "MainCamera" in the current world (none when there is none).
    static Camera* main();
    static Camera* mainOf(World& world);
    // Active, enabled cameras by rising depth (creation order among equals).
    static std::vector<Camera*> allCameras(World& world);

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;

    // Screen points are in pixels from the bottom-left corner; z is the distance in front of the camera.
    glm::vec3 worldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;
    Ray screenPointToRay(const glm::vec2& screenPoint, const glm::vec2& screenSize) const;
    // Viewport points run from (0, 0) bottom-left to (1, 1) top-right of the camera's rect.
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    Ray viewportPointToRay(const glm::vec2& viewportPoint) const;
    // The aspect the camera's rect has on this screen.
    float aspect(const glm::vec2& screenSize) const;

    template <class V>
    void fields(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("depth", depth);
        v("clearFlags", clearFlags);
        v("backgroundColor", backgroundColor);
        v("rect", rect);
        v("orthographic", orthographic);
        v("orthographicSize", orthographicSize);
        v("tag", tag);
        v("cullingMask", cullingMask);
    }

  private:
    // Viewport math with an explicit aspect; used by the screen and viewport forms.
    glm::vec3 toViewport(const glm::vec3& world, float aspect) const;
    Ray viewportRay(const glm::vec2& viewportPoint, float aspect) const;
};

// The view matrix of an eye at `position` with `rotation` (+z forward), in the GL convention.
glm::mat4 viewMatrixFor(const glm::vec3& position, const glm::quat& rotation);

}  // namespace engine
