/*
 * Makes six station scenery templates from boxes, cylinders, spheres and roof prisms, and switches
 * the platform lamps' glow. registerAll pairs each path with a maker function that builds one
 * template in the world it is handed. Trees and houses are drawn as instances; the others are made
 * of separate parts. The lamp heads share one named material, which is how lightLamps reaches all
 * of them without looking for objects.
 */
#include "game/scenery/SceneryPrefabs.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/MaterialLibrary.h"
#include "game/scenery/SceneryKit.h"

namespace {

using engine::Color;
using engine::Mesh;

constexpr float kTop = 0.76f;  // the platform's surface
const Color kLampColor{0.95f, 0.92f, 0.80f, 1.0f};

engine::Object* root(engine::World& world, const char* name) {
    return world.createTemplate(name);
}

engine::Object* stationBuilding(engine::World& w) {
    engine::Object* o = root(w, "StationBuilding");
    auto wall = scenery::material(*o, "Scenery Station Wall", {0.90f, 0.84f, 0.70f, 1.0f});
    auto roof = scenery::material(*o, "Scenery Station Roof", {0.50f, 0.18f, 0.13f, 1.0f});
    auto glass = scenery::material(*o, "Scenery Window", {0.16f, 0.22f, 0.30f, 1.0f});
    auto door = scenery::material(*o, "Scenery Door", {0.35f, 0.22f, 0.12f, 1.0f});
    // A two-storey hall behind the platform with a lower wing on each side.
    scenery::part(*o, "Hall", Mesh::box({10.0f, 8.0f, 24.0f}), wall, {14.5f, 3.5f, 0.0f});
    // The hall's walls run from y -0.5 to 7.5, so the roof's eaves rest on them; the roof is 1
    // wider and longer, which leaves an overhang of 0.5 on each side.
    scenery::part(*o, "Hall Roof", scenery::gableRoof(11.0f, 25.0f, 3.5f), roof, {14.5f, 7.5f, 0.0f});
    for (float z : {-18.0f, 18.0f}) {
        scenery::part(*o, z < 0 ? "Wing A" : "Wing B", Mesh::box({8.0f, 5.0f, 12.0f}), wall,
                      {13.5f, 2.0f, z});
        scenery::part(*o, z < 0 ? "Wing A Roof" : "Wing B Roof", scenery::gableRoof(9.0f, 13.0f, 2.5f), roof,
                      {13.5f, 4.5f, z});
    }
    // Windows on the platform side, two rows, and the doors between.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 6; ++i) {
            float z = -10.0f + 4.0f * static_cast<float>(i);
            // These two would stand at z -2 and 2, reaching to 1.3 from the middle, and cut into
            // the door, which is 3 wide.
            if (row == 0 && (i == 2 || i == 3)) continue;
            // The glass is 0.1 thick and centred at 9.45, so it stands just in front of the wall's
            // face at 9.5. The rows are centred at heights 2.6 and 5.8.
            scenery::part(*o, "Window", Mesh::box({0.1f, 1.6f, 1.4f}), glass, {9.45f, 2.6f + 3.2f * row, z});
        }
    scenery::part(*o, "Door", Mesh::box({0.1f, 2.6f, 3.0f}), door, {9.45f, 2.1f, 0.0f});
    return o;
}

engine::Object* platformCanopy(engine::World& w) {
    engine::Object* o = root(w, "PlatformCanopy");
    auto steel = scenery::material(*o, "Scenery Canopy Steel", {0.22f, 0.30f, 0.26f, 1.0f});
    auto sheet = scenery::material(*o, "Scenery Canopy Roof", {0.55f, 0.58f, 0.60f, 1.0f});
    // Seven columns from -30 to 30; each starts at the platform's surface, since its centre is
    // half its height above kTop.
    for (float z = -30.0f; z <= 30.0f; z += 10.0f)
        scenery::part(*o, "Column", Mesh::cylinder(0.25f, 3.4f, 8), steel, {5.6f, kTop + 1.7f, z});
    scenery::part(*o, "Roof", Mesh::box({4.6f, 0.25f, 66.0f}), sheet, {4.3f, kTop + 3.5f, 0.0f});
    // The fascia hangs at the roof's track-side edge, x 2.0.
    scenery::part(*o, "Fascia", Mesh::box({0.1f, 0.5f, 66.0f}), steel, {2.05f, kTop + 3.3f, 0.0f});
    return o;
}

engine::Object* platformLamps(engine::World& w) {
    engine::Object* o = root(w, "PlatformLamps");
    auto pole = scenery::material(*o, "Scenery Lamp Pole", {0.20f, 0.22f, 0.25f, 1.0f});
    // Created with the same name and colour as in lightLamps, so whichever runs first makes it,
    // and a glow already set is kept.
    auto head = scenery::material(*o, SceneryPrefabs::kLampMaterial, kLampColor);
    for (float z = -110.0f; z <= 110.0f; z += 22.0f) {
        scenery::part(*o, "Lamp Pole", Mesh::cylinder(0.14f, 4.6f, 6), pole, {6.1f, kTop + 2.3f, z});
        scenery::part(*o, "Lamp Arm", Mesh::box({0.9f, 0.1f, 0.1f}), pole, {5.7f, kTop + 4.55f, z});
        engine::Renderer* h =
            scenery::part(*o, "Lamp", Mesh::box({0.5f, 0.22f, 0.35f}), head, {5.3f, kTop + 4.4f, z});
        h->castShadows = false;
    }
    return o;
}

engine::Object* platformBenches(engine::World& w) {
    engine::Object* o = root(w, "PlatformBenches");
    auto wood = scenery::material(*o, "Scenery Bench", {0.55f, 0.36f, 0.20f, 1.0f});
    auto bin = scenery::material(*o, "Scenery Bin", {0.15f, 0.35f, 0.20f, 1.0f});
    for (float z = -75.0f; z <= 75.0f; z += 30.0f) {
        scenery::part(*o, "Bench Seat", Mesh::box({0.5f, 0.08f, 1.8f}), wood, {5.2f, kTop + 0.45f, z});
        scenery::part(*o, "Bench Back", Mesh::box({0.08f, 0.45f, 1.8f}), wood, {5.45f, kTop + 0.75f, z});
        scenery::part(*o, "Bin", Mesh::cylinder(0.4f, 0.8f, 8), bin, {5.3f, kTop + 0.4f, z + 3.0f});
    }
    return o;
}

engine::Object* stationTrees(engine::World& w) {
    engine::Object* o = root(w, "StationTrees");
    std::vector<engine::MeshInstance> trunks, crowns;
    for (int i = 0; i < 14; ++i) {
        // Fourteen trees from z -90 to 79. The second argument of hash01 separates the scattered x
        // (24 to 32) from the scattered size (0.8 to 1.3), and the trees come out the same each
        // time.
        float z = -90.0f + 13.0f * static_cast<float>(i);
        float x = 24.0f + 8.0f * scenery::hash01(static_cast<float>(i), 1.0f);
        float size = 0.8f + 0.5f * scenery::hash01(static_cast<float>(i), 2.0f);
        engine::MeshInstance t;
        // A trunk is 3 high at size 1; its foot is sunk 0.3 below y 0.
        t.position = {x, 1.5f * size - 0.3f, z};
        t.scale = glm::vec3(size);
        t.color = {0.36f, 0.26f, 0.17f, 1.0f};
        trunks.push_back(t);
        engine::MeshInstance c;
        c.position = {x, 5.0f * size, z};
        c.scale = glm::vec3(5.5f, 5.0f, 5.5f) * size;
        c.color = {0.25f, 0.46f, 0.17f, 1.0f};
        crowns.push_back(c);
    }
    scenery::instanced(*o, "Trunks", Mesh::cylinder(0.45f, 3.0f, 6),
                       scenery::material(*o, "Scenery Trunk", engine::colors::white), std::move(trunks));
    scenery::instanced(*o, "Crowns", Mesh::sphere(1.0f, 8),
                       scenery::material(*o, "Scenery Crown", engine::colors::white), std::move(crowns));
    return o;
}

engine::Object* distantHouses(engine::World& w) {
    engine::Object* o = root(w, "DistantHouses");
    std::vector<engine::MeshInstance> bodies, roofs;
    for (int i = 0; i < 10; ++i) {
        float z = -150.0f + 32.0f * static_cast<float>(i);
        float x = 60.0f + 90.0f * scenery::hash01(static_cast<float>(i), 7.0f);
        float h = 5.0f + 3.0f * scenery::hash01(static_cast<float>(i), 8.0f);
        engine::MeshInstance b;
        // The body reaches from y -1 to h: for h = 6, centre 2.5 and height 7. The buried part
        // hides gaps on uneven ground, and the roof starts at h.
        b.position = {x, h * 0.5f - 0.5f, z};
        b.scale = {9.0f, h + 1.0f, 11.0f};
        b.color = i % 2 ? Color(0.93f, 0.88f, 0.76f, 1.0f) : Color(0.85f, 0.72f, 0.50f, 1.0f);
        bodies.push_back(b);
        engine::MeshInstance r;
        r.position = {x, h, z};
        r.scale = {9.8f, 3.5f, 11.8f};
        r.color = {0.55f, 0.20f, 0.14f, 1.0f};
        roofs.push_back(r);
    }
    scenery::instanced(*o, "Houses", Mesh::box(glm::vec3(1.0f)),
                       scenery::material(*o, "Scenery House", engine::colors::white), std::move(bodies));
    scenery::instanced(*o, "Roofs", scenery::gableRoof(1.0f, 1.0f, 1.0f),
                       scenery::material(*o, "Scenery Roof", engine::colors::white), std::move(roofs));
    return o;
}

}  // namespace

void SceneryPrefabs::registerAll() {
    using Maker = engine::Object* (*)(engine::World&);
    static const Maker makers[] = {stationBuilding, platformCanopy, platformLamps,
                                   platformBenches, stationTrees,   distantHouses};
    // makers has to keep the order of kPaths, as index i links them. A path that is already
    // registered is skipped.
    for (std::size_t i = 0; i < std::size(kPaths); ++i)
        if (!engine::Resources::hasBuiltin(kPaths[i]))
            engine::Resources::registerBuiltin(kPaths[i], makers[i]);
}

void SceneryPrefabs::lightLamps(engine::World& world, bool on) {
    // getOrCreate makes the material if no lamp has been built yet; lamps built later then find it
    // and keep its glow.
    engine::MaterialLibrary::of(world)
        .getOrCreate(kLampMaterial, kLampColor)
        ->setColor("_EmissionColor", on ? Color(1.0f, 0.86f, 0.55f, 1.0f) : engine::colors::black);
}
