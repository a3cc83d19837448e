#pragma once
// Small helpers that the world's builders share: shared materials by name, parts made of one
// primitive, placements along a track and instance lists.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshInstance.h"
#include "engine/render/Renderer.h"
#include "engine/spline/Spline.h"

namespace scenery {

// A shared material of the world's library, made with this colour (and emission) when missing.
std::shared_ptr<engine::Material> material(engine::Object& near, const std::string& name,
                                           const engine::Color& color,
                                           const engine::Color& emission = engine::colors::black);

// A child object with one renderer of `mesh` at `position` (local to `parent`).
engine::Renderer* part(engine::Object& parent, const std::string& name, const engine::Mesh& mesh,
                       std::shared_ptr<engine::Material> material, const glm::vec3& position,
                       const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

// A child object that draws `mesh` once per instance (one draw for all of them).
engine::Renderer* instanced(engine::Object& parent, const std::string& name, const engine::Mesh& mesh,
                            std::shared_ptr<engine::Material> material,
                            std::vector<engine::MeshInstance> instances);

// The same, split by where the instances stand into squares of `chunk` (one renderer each, under
// an object `name`), so that what no view sees can be left out.
engine::Object* instancedChunks(engine::Object& parent, const std::string& name, const engine::Mesh& mesh,
                                std::shared_ptr<engine::Material> material,
                                std::vector<engine::MeshInstance> instances, float chunk = 600.0f);

// The turn about y that points +z along a horizontal direction.
glm::quat yawTo(const glm::vec3& direction);
// The turn that points +z along a direction (yaw, then pitch).
glm::quat alongTo(const glm::vec3& direction);

// A point of a track: where it is, its forward direction and its right (horizontal).
struct TrackFrame {
    glm::vec3 point{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
};
TrackFrame frameAt(const engine::Spline& spline, float distance);

// An instance of a unit box stretched from a to b, `size` across (x) and high (y).
engine::MeshInstance beam(const glm::vec3& a, const glm::vec3& b, float width, float height,
                          const engine::Color& color = engine::Color(1.0f));

// A gabled roof: a prism `width` across (x), `length` long (z) and `height` from eaves to ridge,
// with its eaves at y 0.
engine::Mesh gableRoof(float width, float length, float height);

// A cheap repeatable hash of a few numbers into [0, 1).
float hash01(float a, float b, float c = 0.0f);

}  // namespace scenery
