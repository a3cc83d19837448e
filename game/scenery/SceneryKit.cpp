/*
 * Builds the pieces that scenery is put together from: renderers for single parts and for instance
 * lists, rotations and frames taken from a track, a roof mesh and a repeatable hash.
 * instancedChunks sorts instances into squares and passes each square to instanced, which in turn
 * makes its object through part. beam and frameAt work together to lay boxes between successive
 * points of a track.
 */
#include "game/scenery/SceneryKit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/MaterialLibrary.h"

namespace scenery {

std::shared_ptr<engine::Material> material(engine::Object& near, const std::string& name,
                                           const engine::Color& color, const engine::Color& emission) {
    auto& library = engine::MaterialLibrary::of(near.world());
    // Asked before getOrCreate, because afterwards the name is always found. Emission is set only
    // on a new material, so a later request for a lit lamp material doesn't put it out.
    bool made = !library.find(name);
    std::shared_ptr<engine::Material> m = library.getOrCreate(name, color);
    if (made && emission != engine::colors::black) m->setColor("_EmissionColor", emission);
    return m;
}

engine::Renderer* part(engine::Object& parent, const std::string& name, const engine::Mesh& mesh,
                       std::shared_ptr<engine::Material> m, const glm::vec3& position,
                       const glm::quat& rotation) {
    engine::Object* o = engine::createObject(name, &parent);
    o->transform.localPosition = position;
    o->transform.localRotation = rotation;
    auto* r = o->addComponent<engine::Renderer>();
    r->mesh = mesh;
    r->setSharedMaterial(std::move(m));
    return r;
}

engine::Renderer* instanced(engine::Object& parent, const std::string& name, const engine::Mesh& mesh,
                            std::shared_ptr<engine::Material> m,
                            std::vector<engine::MeshInstance> instances) {
    // The object sits at the parent's origin, so instance positions are in the parent's space.
    engine::Renderer* r = part(parent, name, mesh, std::move(m), glm::vec3(0.0f));
    r->castShadows = false;
    r->setInstances(std::move(instances));
    return r;
}

engine::Object* instancedChunks(engine::Object& parent, const std::string& name, const engine::Mesh& mesh,
                                std::shared_ptr<engine::Material> m,
                                std::vector<engine::MeshInstance> instances, float chunk) {
    engine::Object* holder = engine::createObject(name, &parent);
    std::map<std::pair<int, int>, std::vector<engine::MeshInstance>> chunks;
    // floor keeps the squares equal on both sides of zero: with chunk 600, x = -10 falls in -1 and
    // x = 610 in 1. An instance goes by its position alone, so a long one may reach into the next
    // square.
    for (engine::MeshInstance& i : instances)
        chunks[{static_cast<int>(std::floor(i.position.x / chunk)),
                static_cast<int>(std::floor(i.position.z / chunk))}]
            .push_back(std::move(i));
    for (auto& [at, list] : chunks)
        instanced(*holder, "Chunk " + std::to_string(at.first) + "," + std::to_string(at.second), mesh, m,
                  std::move(list));
    return holder;
}

glm::quat yawTo(const glm::vec3& d) {
    return glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0));
}

glm::quat alongTo(const glm::vec3& d) {
    glm::vec3 n = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0, 0, 1);
    // Rounding can push n.y just past 1, where asin gives NaN, hence the clamp. A positive turn
    // about x tips +z down, hence the minus.
    float pitch = -std::asin(std::clamp(n.y, -1.0f, 1.0f));
    return yawTo(n) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
}

TrackFrame frameAt(const engine::Spline& spline, float distance) {
    TrackFrame f;
    f.point = spline.pointAt(distance);
    f.forward = spline.tangentAt(distance);
    // Up cross forward gives +x for a track running along +z. A vertical tangent has no horizontal
    // right, so +x stands in.
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), f.forward);
    f.right = glm::length(right) > 1e-6f ? glm::normalize(right) : glm::vec3(1, 0, 0);
    return f;
}

engine::MeshInstance beam(const glm::vec3& a, const glm::vec3& b, float width, float height,
                          const engine::Color& color) {
    engine::MeshInstance i;
    i.position = (a + b) * 0.5f;
    i.rotation = alongTo(b - a);
    i.scale = {width, height, glm::length(b - a)};
    i.color = color;
    return i;
}

engine::Mesh gableRoof(float width, float length, float height) {
    engine::Mesh m;
    m.shape = engine::MeshShape::custom;
    float x = width * 0.5f, z = length * 0.5f;
    // Each face has vertices of its own, so that its normal stays flat.
    auto face = [&](std::initializer_list<glm::vec3> corners) {
        auto first = static_cast<std::uint32_t>(m.vertices.size());
        for (const glm::vec3& c : corners) m.vertices.push_back(c);
        // A fan from the first corner: four corners give triangles 0-1-2 and 0-2-3. The corners of
        // the faces below run so that the normals point outwards.
        for (std::uint32_t k = 1; k + 1 < corners.size(); ++k)
            m.indices.insert(m.indices.end(), {first, first + k, first + k + 1});
    };
    face({{-x, 0, -z}, {-x, 0, z}, {0, height, z}, {0, height, -z}});
    face({{x, 0, z}, {x, 0, -z}, {0, height, -z}, {0, height, z}});
    face({{-x, 0, z}, {x, 0, z}, {0, height, z}});
    face({{x, 0, -z}, {-x, 0, -z}, {0, height, -z}});
    face({{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}});
    return m;
}

float hash01(float a, float b, float c) {
    float v = std::sin(a * 12.9898f + b * 78.233f + c * 37.719f) * 43758.5453f;
    // floor also brings negatives into [0, 1): -3.25 becomes 0.75.
    return v - std::floor(v);
}

}  // namespace scenery
