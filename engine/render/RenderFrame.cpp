/*
 * Flattens a world into a snapshot that a back end can draw from. Settings, sky and lights are
 * read first, then renderers and terrains become items while one scene box grows around them;
 * views come last, because aiming the overview needs that finished box. Items point at meshes and
 * instance lists instead of copying them, so a frame must not outlive what it points at. drawOrder
 * reads only the gathered items and the view it is given, so it can run once for each view.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DynamicSky.h"
#include "engine/render/Light.h"
#include "engine/render/OverviewCamera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Terrain.h"

namespace engine {
namespace {
// The part of a further directional light's strength that reaches every surface.
constexpr float kFillShare = 0.5f;

// The shading an item's material asks for (shader names compared without regard to case).
void applyShader(RenderItem& item) {
    // Find returns the known spelling, so "TRANSPARENT" comes back as "Transparent" and an exact
    // comparison is enough. An unknown name gives null and leaves both flags false, just as
    // "Standard" does.
    const std::string* shader = Shader::Find(item.material->shader);
    item.unlit = shader && *shader == "Unlit";
    item.transparent = shader && *shader == "Transparent";
}

std::shared_ptr<Material> defaultMaterial() {
    // One object serves every item without a material, so changing it through one item would
    // change them all.
    static const auto m = std::make_shared<Material>("Default", colors::white);
    return m;
}

RenderView cameraView(const Camera& c, const glm::vec2& screen) {
    RenderView v;
    v.view = c.viewMatrix();
    v.projection = c.projectionMatrix(c.aspect(screen));
    v.position = c.transform().position();
    v.rect = c.rect;
    v.background = c.backgroundColor;
    // Only Skybox and SolidColor clear the colour, while everything except Nothing clears depth. A
    // remaining flag value therefore keeps the picture drawn so far and starts with fresh depth,
    // which lets one camera draw on top of another.
    v.clearColor = c.clearFlags == CameraClearFlags::Skybox || c.clearFlags == CameraClearFlags::SolidColor;
    v.drawSky = c.clearFlags == CameraClearFlags::Skybox;
    v.clearDepth = c.clearFlags != CameraClearFlags::Nothing;
    v.cullingMask = c.cullingMask;
    const SkyFogEffect* effect = c.getComponent<SkyFogEffect>();
    // The effect can only add fog: a disabled one counts as none, and none of this turns the
    // scene's own fog off for a camera.
    v.fog = RenderSettings::of(c.world()).fog || (effect && effect->enabled());
    return v;
}
}  // namespace

RenderFrame RenderFrame::gather(World& world, const glm::vec2& screen, OverviewCamera* overview,
                                bool overrideCameras, bool reframe) {
    RenderFrame f;
    f.settings = RenderSettings::of(world);
    auto [top, horizon] = f.settings.skyColors();
    f.skyTop = top;
    f.skyHorizon = horizon;
    f.ambient = f.settings.ambientLight * f.settings.ambientIntensity;
    // Alpha is not part of the light's strength, so it goes back to 1 after the scaling.
    f.ambient.a = 1.0f;
    Light* sun = Light::sun(world);
    if (sun) {
        f.sunDirection = glm::normalize(sun->direction());
        f.sunColor = sun->color * sun->intensity;
        f.sunColor.a = 1.0f;
    }
    // Further directional lights (a lightning flash) light everything evenly.
    for (Light* l : Light::all(world))
        if (l != sun && l->type == LightType::Directional) f.ambient += l->color * l->intensity * kFillShare;
    // The sun was left out of the loop because sunColor already holds it. A white light of
    // intensity 0.4 adds 0.4 × 0.5 = 0.2 to each channel, and the alpha it added is dropped here.
    f.ambient.a = 1.0f;

    for (Object* root : world.rootObjects()) {
        for (Renderer* r : root->getComponentsInChildren<Renderer>()) {
            if (!r->enabled() || r->isDestroyed() || r->mesh.shape == MeshShape::none) continue;
            RenderItem item;
            item.renderer = r;
            item.mesh = &r->mesh;
            // Hashed once and handed to bounds() below, which would otherwise have to hash the
            // mesh again.
            item.meshHash = r->mesh.contentHash();
            item.layer = r->layer;
            item.model = r->transform().localToWorld();
            // material() would give each renderer a private copy just for being drawn;
            // sharedMaterial() keeps the sharing.
            item.material = r->sharedMaterial() ? r->sharedMaterial() : defaultMaterial();
            item.color = item.material->hasProperty("_Color") ? item.material->color() : colors::white;
            item.emission = item.material->emission();
            applyShader(item);
            if (!r->instances().empty()) {
                // The pointer stays null for an empty list, which means one plain draw at the
                // model matrix.
                item.instances = &r->instances();
                item.instancesKey = r->instancesKey();
            }
            Bounds b = r->bounds(item.meshHash);
            item.bounds = b;
            item.hasBounds = true;
            // The first box replaces the default one instead of growing it, so the default box
            // does not count as part of the scene.
            if (!f.hasRenderers)
                f.sceneBounds = b;
            else
                f.sceneBounds.encapsulate(b);
            f.hasRenderers = true;
            f.items.push_back(std::move(item));
        }
    }

    for (Object* root : world.rootObjects()) {
        for (Terrain* t : root->getComponentsInChildren<Terrain>()) {
            if (!t->enabled() || t->isDestroyed() || !t->terrainData) continue;
            RenderItem item;
            // Terrain items keep a null renderer and layer 0, so drawsLayer() accepts them only
            // when bit 0 of a view's culling mask is set.
            item.mesh = &t->mesh();
            item.meshHash = t->meshHash();
            item.model = t->transform().localToWorld();
            item.material = t->materialTemplate ? t->materialTemplate : defaultMaterial();
            item.color = item.material->hasProperty("_Color") ? item.material->color() : colors::white;
            item.emission = item.material->emission();
            applyShader(item);
            Bounds b = item.mesh->vertices.empty() ? Bounds() : t->meshBounds().transformed(item.model);
            item.bounds = b;
            // Without vertices there is no real box, and drawOrder falls back to the model's
            // translation.
            item.hasBounds = !item.mesh->vertices.empty();
            if (!f.hasRenderers)
                f.sceneBounds = b;
            else
                f.sceneBounds.encapsulate(b);
            f.hasRenderers = true;
            f.items.push_back(std::move(item));
        }
    }

    // A null overview rules this out whatever the flag says; the frame may then have no views at
    // all if the world has no cameras.
    bool useOverview = overview && (overrideCameras || !Camera::mainOf(world));
    if (!useOverview) {
        for (Camera* c : Camera::allCameras(world)) f.views.push_back(cameraView(*c, screen));
        return f;
    }
    float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    // Framing moves the overview, so it has to come before its position and rotation are read
    // below. With nothing gathered there is nothing to aim at, and it stays where it is.
    if (reframe && f.hasRenderers) overview->frame(f.sceneBounds, aspect);
    RenderView v;
    v.position = overview->position();
    v.view = viewMatrixFor(v.position, overview->rotation());
    v.projection = glm::perspective(glm::radians(overview->fieldOfView), aspect, overview->nearClip(),
                                    overview->farClip());
    // Rect, clearing and culling mask keep their defaults: the whole screen, colour and depth
    // cleared, sky drawn, layers 0 to 31 visible.
    v.overview = true;
    v.fog = f.settings.fog;
    f.views.push_back(v);
    return f;
}

// With items 0 and 3 opaque, and items 1 and 2 transparent at distances 3 and 5, the result is 0,
// 3, 2, 1.
void RenderFrame::drawOrder(const RenderView& view, std::vector<std::size_t>& order) const {
    order.clear();
    order.reserve(items.size());
    // Each see-through item's squared distance from the view, taken once; the sort keeps equals in
    // gathering order.
    std::vector<std::pair<float, std::size_t>> farthestFirst;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const RenderItem& item = items[i];
        if (!item.transparent) {
            order.push_back(i);
            continue;
        }
        // Column 3 of the model matrix is its translation. Squared distances sort like plain ones
        // (25 before 9 for 5 and 3) and need no square root.
        const glm::vec3 d = (item.hasBounds ? item.bounds.center : glm::vec3(item.model[3])) - view.position;
        farthestFirst.emplace_back(glm::dot(d, d), i);
    }
    std::stable_sort(farthestFirst.begin(), farthestFirst.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, i] : farthestFirst) order.push_back(i);
}

}  // namespace engine
