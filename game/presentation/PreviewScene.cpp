/*
 * Builds a small scene that shows one permit's locomotive on a piece of track. `open` keeps the
 * permit id in a static member, which outlives the scene change, and loads the scene. `build` lays
 * out ground, placement, camera and caption, then gives the controller a `PreviewClass` with the
 * permit and an inactive copy of the model. That model comes from the permit's first catalogue
 * entry, or from the default resource path when the entry yields none. The copy, not the loaded
 * content, receives the camera targets, so the shared resource stays unchanged.
 */
#include "game/presentation/PreviewScene.h"

#include <string>
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/DynamicSky.h"
#include "engine/render/Renderer.h"
#include "engine/render/SmoothFollow.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/MainController.h"
#include "game/core/Permit.h"
#include "game/core/PermitController.h"
#include "game/core/UiParts.h"
#include "game/presentation/CamRotate.h"
#include "game/presentation/MouseOrbit.h"
#include "game/presentation/PreviewClass.h"
#include "game/presentation/PreviewController.h"
#include "game/scenery/SceneryKit.h"

ENGINE_REGISTER_COMPONENT(PreviewScene)

namespace {

using engine::Object;

const engine::Color kCaptionBand{0.04f, 0.05f, 0.07f, 0.7f};
const engine::Color kCaptionText{0.95f, 0.96f, 0.98f, 1.0f};

// The first object of the name in a tree (depth first).
const Object* findNamed(const Object& tree, std::string_view name) {
    // The root itself is tested before its children, so a tree whose own root bears the name
    // returns that root. Null means that no object matches exactly.
    if (tree.name == name) return &tree;
    for (const Object* c : tree.children())
        if (const Object* found = findNamed(*c, name)) return found;
    return nullptr;
}

// A vehicle's look in its content.
const Object* findModel(const Object& content) {
    return findNamed(content, "Model");
}

// The content of the permit's first catalogue entry when it is built in.
const Object* builtInContent(const Permit* permit) {
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    // The emptiness check has to come before `front()` below, which is undefined on an empty list.
    // Only the first id counts: a later one that is built in is not tried.
    if (!permit || !catalogue || permit->assetBundleId.empty()) return nullptr;
    const AssetBundleClass* entry = catalogue->GetAssetFromID(permit->assetBundleId.front());
    if (!entry || entry->downloadState != DownloadState::built_in || entry->local_link.empty())
        return nullptr;
    return engine::Resources::load(entry->local_link);
}

// The model the preview shows for a permit, the starter locomotive's when it has none built in.
const Object* modelFor(const Permit* permit, int permitId) {
    // Two cases fall through to the starter locomotive: no built-in content, and content that has
    // no object named "Model".
    if (const Object* content = builtInContent(permit))
        if (const Object* model = findModel(*content)) return model;
    engine::log::debug("permit preview: permit " + std::to_string(permitId) +
                       " has no built-in model; showing the starter locomotive");
    const Object* fallback = engine::Resources::load(PreviewScene::kDefaultModel);
    return fallback ? findModel(*fallback) : nullptr;
}

void copyRenderers(const Object& from, Object& to) {
    // The renderer is the one component carried over. The transform of the topmost `from` is not
    // copied either, so the copy does not inherit an offset that the model had inside its content.
    if (const auto* r = from.getComponent<engine::Renderer>()) to.addComponent<engine::Renderer>(*r);
    for (const Object* c : from.children()) {
        Object* copy = engine::createObject(c->name, &to);
        // Local values suffice because the parent has been copied already and the nesting is the
        // same.
        copy->transform.copyLocal(c->transform);
        // The object's own flag is taken, not its state in the hierarchy, so parts hidden in the
        // source stay hidden once the whole copy is switched on.
        copy->setActive(c->activeSelf());
        copyRenderers(*c, *copy);
    }
}

// The model's points of interest: 0 before its front end, turned to face it, so that the first
// zoom ends in front of the cab; 1 above the roof, its z axis upright, so that the closing orbit
// circles level round it, clear of the body.
void addTargets(Object& model) {
    engine::Bounds box;
    bool any = false;
    // `copyLook` leaves the model inactive, so the search has to take in inactive objects. The
    // first renderer's box replaces the default one instead of being merged with it, which keeps
    // the result dependent on the renderers alone.
    for (const engine::Renderer* r : model.getComponentsInChildren<engine::Renderer>(true)) {
        if (!any)
            box = r->bounds();
        else
            box.encapsulate(r->bounds());
        any = true;
    }
    const glm::vec3 lo = any ? box.min() : glm::vec3(-1.5f, 0.0f, -9.5f);
    const glm::vec3 hi = any ? box.max() : glm::vec3(1.5f, 4.0f, 9.5f);
    Object* front = engine::createObject("PreviewTarget0", &model);
    front->transform.localPosition = {0.0f, lo.y + 0.6f * (hi.y - lo.y), hi.z + 0.5f};
    front->transform.setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    // Over the pantograph when the model has one, else over the cab.
    const Object* panto = findNamed(model, "Pantograph");
    // The pantograph may sit deep in the tree, so its world position is converted into the model's
    // space, in which the target is placed.
    const float z =
        panto ? model.transform.inverseTransformPoint(panto->transform.position()).z : hi.z - 1.5f;
    Object* roof = engine::createObject("PreviewTarget1", &model);
    roof->transform.localPosition = {0.0f, hi.y + 0.5f, z};
    roof->transform.setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* own = model.addComponent<PreviewClass>();
    // The order counts: the index in this list is the number of the target, 0 for the front and 1
    // for the roof.
    own->cameraTargets = {engine::Ref<Object>(front), engine::Ref<Object>(roof)};
}

// Grass, a ballast bed with two rails and sleepers under the placement.
void buildGround(Object& root) {
    scenery::part(root, "Ground", engine::Mesh::plane(400.0f, 400.0f),
                  scenery::material(root, "Preview grass", {0.33f, 0.45f, 0.24f, 1.0f}),
                  {0.0f, -0.01f, 0.0f});
    scenery::part(root, "Ballast", engine::Mesh::box({4.0f, 0.3f, 60.0f}),
                  scenery::material(root, "Preview ballast", {0.45f, 0.43f, 0.40f, 1.0f}),
                  {0.0f, 0.0f, 0.0f});
    auto steel = scenery::material(root, "Preview rail", {0.55f, 0.55f, 0.58f, 1.0f});
    // The rail centres lie 1.44 apart. At y 0.23 and 0.16 high, a rail reaches from 0.15, the top
    // of the ballast, to 0.31.
    for (float x : {-0.72f, 0.72f})
        scenery::part(root, x < 0 ? "RailLeft" : "RailRight", engine::Mesh::box({0.08f, 0.16f, 60.0f}), steel,
                      {x, 0.23f, 0.0f});
    std::vector<engine::MeshInstance> sleepers;
    // Steps of 0.65 give 91 sleepers, the last near z = 29.0, so none reaches past the rails,
    // which end at 30.
    for (float z = -29.5f; z <= 29.5f; z += 0.65f)
        sleepers.push_back(scenery::beam({-1.3f, 0.17f, z}, {1.3f, 0.17f, z}, 0.25f, 0.1f));
    // The mesh is a unit box because each instance brings its own length and thickness.
    scenery::instanced(root, "Sleepers", engine::Mesh::box({1.0f, 1.0f, 1.0f}),
                       scenery::material(root, "Preview sleeper", {0.30f, 0.24f, 0.19f, 1.0f}),
                       std::move(sleepers));
}

engine::Camera* buildCamera() {
    Object* o = engine::createObject("PreviewCamera");
    auto* camera = o->addComponent<engine::Camera>();
    camera->nearClipPlane = 0.1f;
    // The four movement behaviours start disabled, so the pose set below holds until one of them
    // is enabled.
    o->addComponent<engine::SmoothFollow>()->setEnabled(false);
    o->addComponent<engine::SmoothLookAt>()->setEnabled(false);
    o->addComponent<CamRotate>()->setEnabled(false);
    o->addComponent<MouseOrbit>()->setEnabled(false);
    o->addComponent<engine::DepthOfField>();
    // A three-quarter view of the model from ahead and to its right.
    o->transform.localPosition = {11.0f, 4.5f, 20.0f};
    // The position has to be set first, since the rotation towards the point is worked out from
    // it.
    o->transform.lookAt({0.0f, 2.0f, 0.0f});
    return camera;
}

// The caption (icon and name, top left, hidden until a showcase starts) and the keys' line.
void buildCaption(PreviewController& show) {
    Object* canvas = uiparts::canvas("PreviewCanvas", nullptr, 10);
    Object* caption = uiparts::rect("CanvasContainer", canvas, {0.0f, 1.0f}, {30.0f, -30.0f}, {420.0f, 90.0f},
                                    {0.0f, 1.0f});
    uiparts::image(caption, kCaptionBand);
    Object* icon = uiparts::rect("permitIcon", caption, {0.0f, 0.5f}, {45.0f, 0.0f}, {70.0f, 70.0f});
    show.permitIcon = uiparts::image(icon, {0.85f, 0.62f, 0.15f, 1.0f});
    show.permitName = uiparts::text("permitName", caption, {0.0f, 0.5f}, {255.0f, 0.0f}, {310.0f, 60.0f}, "",
                                    26, kCaptionText, engine::TextAnchor::MiddleLeft);
    show.CanvasContainer = caption;
    // The keys' line hangs on the canvas and not on the caption, so hiding the caption leaves it
    // visible.
    Object* keys = uiparts::rect("PreviewKeys", canvas, {0.5f, 0.0f}, {0.0f, 24.0f}, {520.0f, 28.0f});
    uiparts::image(keys, kCaptionBand);
    uiparts::text("PreviewKeysText", keys, {0.5f, 0.5f}, {0.0f, 0.0f}, {510.0f, 28.0f},
                  "L  SHOWCASE        ESC  BACK TO THE MENUS", 14, kCaptionText);
}

}  // namespace

engine::Object* PreviewScene::copyLook(const engine::Object& source, const char* name) {
    Object* root = engine::createObject(name);
    // Switched off before the renderers are added, so that no part of the copy is active in the
    // scene even for a moment.
    root->setActive(false);
    copyRenderers(source, *root);
    return root;
}

PreviewController* PreviewScene::build(engine::World& world, int permitId) {
    Object* root = world.createObject("PermitPreview");
    root->addComponent<PreviewScene>();
    engine::DynamicSky::create(world);
    buildGround(*root);

    const PermitController* permits = MainController::permitController.get();
    // The permit may be null, without a controller or for an unknown id. The scene is built all
    // the same, with the starter locomotive.
    Permit* permit = permits ? permits->GetPermit(permitId) : nullptr;

    Object* placements = engine::createObject("placementPos", root);
    Object* place = engine::createObject("Placement0", placements);
    // Just below the rail tops at 0.31, so the model stands on the track and not on the ground.
    place->transform.localPosition = {0.0f, 0.3f, 0.0f};

    Object* controllerObject = engine::createObject("PreviewController", root);
    auto* show = controllerObject->addComponent<PreviewController>();
    show->previewCam = buildCamera();
    show->placementPos = {engine::Ref<Object>(place)};
    buildCaption(*show);

    Object* showcase = engine::createObject("Showcase", root);
    auto* what = showcase->addComponent<PreviewClass>();
    // Refers to the single entry put into `placementPos` above.
    what->positionIndex = 0;
    what->perm = permit;
    if (const Object* model = modelFor(permit, permitId)) {
        Object* look = copyLook(*model, "PreviewModel");
        look->setParent(root, false);
        addTargets(*look);
        what->previewObject = look;
    } else {
        // The controller is still returned in this case, with a preview whose `previewObject` is
        // unset.
        engine::log::error("permit preview: no model to show");
    }
    show->preview = what;
    engine::log::debug("permit preview of " + std::string(permit ? permit->name : "no permit") + " (" +
                       std::to_string(permitId) + ")");
    return show;
}

void PreviewScene::open(engine::World& world, int permitId) {
    // Stored before the load, so the id is in place whenever the new scene gets built.
    requestedPermit = permitId;
    world.loadScene(kSceneIndex);
}

void PreviewScene::update() {
    if (engine::Input::of(world()).getKeyDown(engine::Key::Escape)) world().loadScene(kMenuScene);
}
