#pragma once
// Position, rotation and scale of an object, local to its parent; world values through the parent chain.
// The world values are kept between calls: a transform remembers the local values and the parent
// state it worked them out from, so a read costs no matrix product while nothing above changed
// (writes to the public local values are seen as well as those through the setters).
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

class Transform {
  public:
    explicit Transform(Object* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    // Copies the local values of another transform.
    void copyLocal(const Transform& other) {
        localPosition = other.localPosition;
        localRotation = other.localRotation;
        localScale = other.localScale;
    }

    Transform* parent() const;
    Object& object() const { return *owner_; }

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);

    // Euler angles in degrees, applied about z, then x, then y.
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;  // +z
    glm::vec3 right() const;    // +x
    glm::vec3 up() const;       // +y

    void lookAt(const glm::vec3& worldTarget, const glm::vec3& up = {0, 1, 0});
    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }

    // A number that changes whenever the world values may have (this transform's local values or
    // anything above it changed); the same number means the same world values.
    std::uint64_t worldVersion() const { return cached().version; }

    glm::mat4 localToWorld() const { return cached().localToWorld; }
    glm::mat4 worldToLocal() const { return cached().worldToLocal; }
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

  private:
    struct Cache {
        // what the world values were worked out from
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        const Transform* parent = nullptr;
        std::uint64_t parentVersion = 0;
        // the world values
        glm::mat4 localToWorld{1.0f};
        glm::mat4 worldToLocal{1.0f};
        glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::uint64_t version = 0;  // unique among all transforms' states; 0 until worked out
    };
    // The world values, worked out again when the local values or anything above changed.
    const Cache& cached() const;

    Object* owner_;
    mutable Cache cache_;
};

// A rotation that turns +z to `forward` with +y as close to `up` as possible.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
glm::quat eulerToQuat(const glm::vec3& degrees);
glm::vec3 quatToEuler(const glm::quat& q);

}  // namespace engine
