#pragma once
// What a back end draws in one frame, gathered from a world: the views (cameras), the lit
// renderers with their materials, the sun, ambient light, fog and sky. Gathering needs no window.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshInstance.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class OverviewCamera;
class Renderer;
class World;

struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport as screen fractions, from the bottom-left
    bool clearColor = true;                  // clear to the sky or the background colour
    bool clearDepth = true;
    bool drawSky = true;
    bool fog = false;  // the scene's fog, or the sky's fog effect on the camera
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    bool overview = false;  // the developer's overview, not a scene camera
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
};

struct RenderItem {
    const Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    std::uint64_t meshHash = 0;
    int layer = 0;
    glm::mat4 model{1.0f};
    std::shared_ptr<Material> material;                    // the first material (white when it has none)
    Color color{1.0f};                                     // "_Color"
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};                // "_EmissionColor"
    const std::vector<MeshInstance>* instances = nullptr;  // many copies in one draw when not empty
    std::uint64_t instancesKey = 0;
    Bounds bounds;  // in the world, when hasBounds (a back end may leave out what no view sees)
    bool hasBounds = false;
    // By the material's shader: "Unlit" takes no light (its colour and emission as they are);
    // "Transparent" is lit, blends by its alpha over what lies behind and hides nothing behind it.
    bool unlit = false;
    bool transparent = false;
};

struct RenderFrame {
    std::vector<RenderView> views;
    std::vector<RenderItem> items;
    glm::vec3 sunDirection{0.0f, -1.0f, 0.0f};  // the direction the light travels
    Color sunColor{0.0f, 0.0f, 0.0f, 1.0f};     // colour × intensity; black without a sun
    Color ambient{0.0f};
    RenderSettings settings;
    Color skyTop{0.0f}, skyHorizon{0.0f};
    Bounds sceneBounds;  // around every renderer drawn
    bool hasRenderers = false;

    // Gathers the world's cameras in depth order (clear flags per camera). With no main camera
    // and an overview given, or with `overrideCameras`, the overview is the one view; `reframe`
    // aims it at the scene's bounds first.
    static RenderFrame gather(World& world, const glm::vec2& screenSize, OverviewCamera* overview = nullptr,
                              bool overrideCameras = false, bool reframe = false);

    // The order a view draws the items in (indices into `items`): the opaque ones as gathered, then
    // the transparent ones from the farthest from the view to the nearest, so that each blends over
    // everything behind it.
    void drawOrder(const RenderView& view, std::vector<std::size_t>& order) const;
};

}  // namespace engine
