/*
 * Finds the cameras of a world and converts points between world, viewport and screen. Each camera
 * enters a per-world list when it wakes and leaves it when destroyed; mainOf reads that list first
 * and walks the scene only to choose between several candidates. The conversions all go through
 * toViewport and viewportRay, which combine viewMatrix and projectionMatrix. The screen forms add
 * the step between pixels and the camera's rect.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace engine {

Camera* Camera::main() {
    return mainOf(World::current());
}

namespace {

// The cameras of a world that have woken (every camera on an active object has), in waking order.
struct CameraList {
    std::vector<Ref<Camera>> cameras;
};

// The list holds cameras from waking to destruction, so one that has since been disabled,
// deactivated or retagged must be filtered out here at each query.
bool isMainCandidate(const Camera* c) {
    return c->enabled() && !c->isDestroyed() && c->object().activeInHierarchy() && c->tag == Camera::mainTag;
}

}  // namespace

void Camera::awake() {
    world().service<CameraList>().cameras.emplace_back(this);
}

void Camera::onDestroy() {
    auto& cameras = world().service<CameraList>().cameras;
    // References that no longer resolve go out in the same pass, so dead entries do not pile up.
    std::erase_if(cameras, [this](const Ref<Camera>& c) { return c.get() == this || !c; });
}

Camera* Camera::mainOf(World& world) {
    // Only the woken cameras can be main; with one such, it is the answer, and among several the
    // walk of the scene decides as it always has: the first in the hierarchy's order.
    CameraList* list = world.findService<CameraList>();
    if (!list) return nullptr;
    Camera* only = nullptr;
    int found = 0;
    for (const Ref<Camera>& ref : list->cameras) {
        Camera* c = ref.get();
        if (!c || !isMainCandidate(c)) continue;
        only = c;
        // Two candidates already prove that the hierarchy has to decide, so counting further would
        // change nothing.
        if (++found > 1) break;
    }
    if (found < 2) return only;
    for (Object* root : world.rootObjects())
        for (Camera* c : root->getComponentsInChildren<Camera>())
            if (isMainCandidate(c)) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras(World& world) {
    std::vector<Camera*> out;
    for (Object* root : world.rootObjects())
        for (Camera* c : root->getComponentsInChildren<Camera>())
            if (c->enabled() && !c->isDestroyed()) out.push_back(c);
    // The stable sort keeps cameras of equal depth in the order of the scene walk.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

glm::mat4 viewMatrixFor(const glm::vec3& position, const glm::quat& rotation) {
    // World to eye (+z forward), then flip z: GL eyes look down -z.
    glm::mat4 eyeToWorld = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    // A point 5 units ahead has z = 5 after the inverse and z = -5 after the flip.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(eyeToWorld);
}

glm::mat4 Camera::viewMatrix() const {
    return viewMatrixFor(transform().position(), transform().rotation());
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
    // A near plane at 0 would break the perspective depth mapping, and equal planes would divide
    // by zero, so both get a lower limit.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // With orthographicSize 5 and an aspect of 2 the view is 20 units wide and 10 high.
        float h = orthographicSize, w = h * aspectRatio;
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1e-2f, 179.0f)), aspectRatio, n, f);
}

float Camera::aspect(const glm::vec2& screenSize) const {
    float w = screenSize.x * rect.z, h = screenSize.y * rect.w;
    // A rect half the screen wide on 1920 x 1080 gives 960 / 1080, about 0.89; a rect without
    // height falls back to 1.
    return h > 0 ? w / h : 1.0f;
}

glm::vec3 Camera::toViewport(const glm::vec3& world, float aspectRatio) const {
    glm::vec4 eye = viewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix(aspectRatio) * eye;
    // In perspective, w is 0 for a point in the plane of the eye; the tiny substitute avoids
    // dividing by it.
    float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    glm::vec3 ndc = glm::vec3(clip) / w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

Ray Camera::viewportRay(const glm::vec2& p, float aspectRatio) const {
    // Unprojects the same viewport point on the near and the far plane and joins the two. This
    // serves perspective and orthographic cameras alike, and the ray starts on the near plane, not
    // at the camera's position.
    glm::mat4 inv = glm::inverse(projectionMatrix(aspectRatio) * viewMatrix());
    glm::vec2 ndc = p * 2.0f - 1.0f;
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    return Ray(pa, pb - pa);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
    glm::vec3 v = toViewport(world, aspect(screenSize));
    // With a rect of x 0.5 and width 0.5 on a screen 1920 wide, viewport x 0.5 lands at (0.5 +
    // 0.25) * 1920 = 1440.
    return {(rect.x + v.x * rect.z) * screenSize.x, (rect.y + v.y * rect.w) * screenSize.y, v.z};
}

Ray Camera::screenPointToRay(const glm::vec2& p, const glm::vec2& screenSize) const {
    // Undoes the mapping of worldToScreenPoint: 1440 of 1920 is 0.75, less 0.5 and divided by 0.5
    // gives 0.5 again. The lower limits keep an empty screen or rect from dividing by zero.
    glm::vec2 vp{(p.x / std::max(screenSize.x, 1.0f) - rect.x) / std::max(rect.z, 1e-6f),
                 (p.y / std::max(screenSize.y, 1.0f) - rect.y) / std::max(rect.w, 1e-6f)};
    return viewportRay(vp, aspect(screenSize));
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    return toViewport(world, aspect(Screen::size()));
}

Ray Camera::viewportPointToRay(const glm::vec2& p) const {
    return viewportRay(p, aspect(Screen::size()));
}

}  // namespace engine
