/*
 * Picks and applies the view of the driving camera, and runs the panel of category, angle and
 * arrow buttons that chooses it. Initialize collects the views hung on the train and in the
 * built-in templates into one list per category, then chooses a starting view in each from the
 * purchased permits. A press, a key or a hook call ends in CategoryRefresh or AngleBtnFunc, which
 * apply a view through its ChangeAngle. CategoryRefresh also leaves a routine to bind the angle
 * buttons over the following frames. Other systems reach the controller through static hooks, so
 * Initialize must run before those hooks do anything.
 */
#include "game/presentation/CameraController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/cab/PlayerStopHook.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/UiParts.h"
#include "game/presentation/CameraHook.h"
#include "game/presentation/CameraRotation.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/HintHook.h"
#include "game/presentation/PinchZoom.h"
#include "game/presentation/StationAngles.h"
#include "game/presentation/TargetClass.h"
#include "game/presentation/TrainSoundHook.h"
#include "game/presentation/WaitingTrainHook.h"
#include "game/track/PlatformController.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/PhysicalPosition.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainPathFinder.h"

ENGINE_REGISTER_COMPONENT(CameraController)
ENGINE_REGISTER_COMPONENT(AngleButton)
ENGINE_REGISTER_COMPONENT(StationAngles)
ENGINE_REGISTER_COMPONENT(TargetClass)

namespace {

constexpr engine::Color kUnselected{0.22f, 0.24f, 0.28f, 0.92f};
// One fallback colour per category, in the order of the enum, used where categoryColor holds fewer
// than five entries.
const engine::Color kDefaultColors[kCameraCategoryCount] = {{0.85f, 0.55f, 0.15f, 1.0f},
                                                            {0.25f, 0.6f, 0.85f, 1.0f},
                                                            {0.3f, 0.7f, 0.35f, 1.0f},
                                                            {0.6f, 0.4f, 0.8f, 1.0f},
                                                            {0.8f, 0.3f, 0.3f, 1.0f}};
// anglesOf returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<engine::Ref<AngleClass>> kNoAngles;

std::string upper(std::string s) {
    // The cast to unsigned char matters for names with letters beyond ASCII: toupper is undefined
    // for a negative char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The angles of the children of `holder`, in child order.
void anglesUnder(const engine::Object* holder, std::vector<engine::Ref<AngleClass>>& out,
                 bool skipReverse = false) {
    // A null holder adds nothing, so callers can pass the result of a child lookup without testing
    // it. Found angles are appended, never replacing what `out` already has; children without an
    // AngleClass are passed over.
    if (!holder) return;
    for (int i = 0; i < holder->childCount(); ++i)
        if (AngleClass* a = holder->childAt(i)->getComponent<AngleClass>())
            if (!skipReverse || a->angle != CameraPermitType::Reverse) out.emplace_back(a);
}

// Null covers a missing train, an index past the end and an empty slot alike, so callers test one
// result. That is why birdeyeview may ask for vehicle count / 2 of an empty train.
engine::Object* vehicleObject(const TrainData* train, std::size_t i) {
    if (!train || i >= train->TrainPattern.size()) return nullptr;
    CompartmentData* v = train->TrainPattern[i].get();
    return v ? &v->object() : nullptr;
}

// An angle object of a built-in template.
engine::Object* angleObject(engine::World& world, engine::Object* parent, const std::string& name,
                            CameraCategory category, CameraPermitType type, int permitId) {
    // The object is returned so that the caller can still pose it, as the bird's-eye view below
    // needs.
    engine::Object* o = world.createObject(name, parent);
    auto* a = o->addComponent<AngleClass>();
    a->category = category;
    a->angle = type;
    a->Angle_id = permitId;
    return o;
}

}  // namespace

CameraController* CameraController::current() {
    return current_.get();
}

// Clears the state that is static and so would outlast a drive: the current controller, the two
// signals the signal view moves between, the last angle marker and the hooks. Initialize sets the
// hooks again.
void CameraController::reset() {
    current_ = nullptr;
    prevSignal = nullptr;
    currentSignal = nullptr;
    AngleClass::angleTemp = -1;
    CameraHook::reset();
    TrainSoundHook::reset();
}

void CameraController::registerTypes() {
    registerTemplates();
}

// Can be called repeatedly, since each template is registered only when its path is still free.
// Initialize calls it again before it loads by these paths, so the order of start-up does not
// matter.
void CameraController::registerTemplates() {
    if (!engine::Resources::hasBuiltin(mainCameraPath))
        engine::Resources::registerBuiltin(mainCameraPath, [](engine::World& world) {
            engine::Object* root = world.createTemplate("Main Camera");
            auto* camera = root->addComponent<engine::Camera>();
            root->addComponent<engine::AudioListener>();
            camera->farClipPlane = cameraFarRange[0];
            camera->nearClipPlane = 0.1f;
            // The four behaviours that move the camera, and the depth of field, start disabled.
            // Several of them write the same transform, so leaving them on together would make
            // them overwrite one another.
            root->addComponent<engine::SmoothFollow>()->setEnabled(false);
            root->addComponent<engine::SmoothLookAt>()->setEnabled(false);
            root->addComponent<CamRotate>()->setEnabled(false);
            root->addComponent<MouseOrbit>()->setEnabled(false);
            root->addComponent<CameraShake>();
            root->addComponent<PinchZoom>();
            root->addComponent<engine::DepthOfField>()->setEnabled(false);
            return root;
        });
    if (!engine::Resources::hasBuiltin(environmentPath))
        engine::Resources::registerBuiltin(environmentPath, [](engine::World& world) {
            engine::Object* root = world.createTemplate("environmentAngles");
            // The order of these two children is fixed: anglesUnder keeps child order, and the
            // rest of the class takes environment view 0 for the bird's-eye view and view 1 for
            // the signal view.
            engine::Object* bird = angleObject(world, root, "BirdEye", CameraCategory::Environment,
                                               CameraPermitType::BirdEye, 704);
            bird->transform.localRotation = engine::eulerToQuat({0.0f, 180.0f, 0.0f});
            angleObject(world, root, "Signal", CameraCategory::Environment, CameraPermitType::Signal, 705);
            return root;
        });
    if (!engine::Resources::hasBuiltin(reversePath))
        engine::Resources::registerBuiltin(reversePath, [](engine::World& world) {
            engine::Object* root = world.createTemplate("Reverse");
            auto* a = root->addComponent<AngleClass>();
            a->category = CameraCategory::Environment;
            a->angle = CameraPermitType::Reverse;
            a->Angle_id = kReversePermit;
            return root;
        });
}

// ---------------------------------------------------------------- the panel

void CameraController::buildPanel() {
    // Builds the whole panel in code for a controller whose template brought no category button.
    // The canvas hangs under this object, and the parts are kept in the same members a template
    // would fill, so the code after it need not know which way they came.
    engine::Object* canvas = uiparts::canvas("CameraCanvas", &object(), 6);
    container = canvas->getComponent<engine::Canvas>();
    engine::Object* panel = uiparts::rect("cameraPanel", canvas, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    panel->getComponent<engine::RectTransform>()->stretch();
    engine::Object* cat =
        uiparts::rect("category_btn", panel, {0.0f, 0.0f}, {100.0f, 38.0f}, {170.0f, 52.0f});
    uiparts::image(cat, {0.12f, 0.13f, 0.16f, 0.9f});
    category_btn = cat->addComponent<engine::Button>();
    engine::Object* band = uiparts::rect("category_Band", cat, {0.0f, 0.5f}, {5.0f, 0.0f}, {10.0f, 52.0f});
    category_Band = uiparts::image(band, kDefaultColors[0]);
    engine::Object* icon = uiparts::rect("category_Icon", cat, {0.0f, 0.5f}, {26.0f, 0.0f}, {22.0f, 22.0f});
    category_Icon = uiparts::image(icon, engine::colors::white);
    category_Icon->preserveAspect = true;
    // Filled in enum order because CategoryRefresh indexes it by category; it needs all five
    // entries before it sets an icon.
    categorySymbols.clear();
    for (int k = 0; k < kCameraCategoryCount; ++k)
        categorySymbols.push_back("CameraSymbols/" +
                                  std::string(engine::enumName(static_cast<CameraCategory>(k))));
    category_text = uiparts::text("category_text", cat, {0.5f, 0.5f}, {16.0f, 6.0f}, {130.0f, 24.0f},
                                  "CAMERA", 17, engine::colors::white);
    uiparts::text("hint", cat, {0.5f, 0.5f}, {16.0f, -14.0f}, {130.0f, 16.0f}, "C: category", 11,
                  {0.75f, 0.75f, 0.75f, 1.0f});
    angleText = uiparts::text("angleText", panel, {0.0f, 0.0f}, {415.0f, 96.0f}, {440.0f, 22.0f}, "", 15,
                              engine::colors::white, engine::TextAnchor::MiddleLeft);
    for (auto [name, x, caption] :
         {std::tuple{"camPrev", 45.0f, "< ["}, std::tuple{"camNext", 155.0f, "] >"}}) {
        engine::Object* holder =
            uiparts::rect(std::string(name) + "Holder", panel, {0.0f, 0.0f}, {x, 96.0f}, {60.0f, 36.0f});
        uiparts::image(holder, {0.12f, 0.13f, 0.16f, 0.9f});
        uiparts::text("caption", holder, {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 36.0f}, caption, 16,
                      engine::colors::white);
        // The name alone decides which member receives the button, so it must stay in step with
        // the list in the loop head. The button sits on the holder itself, which is what
        // showArrows switches.
        auto* b = holder->addComponent<engine::Button>();
        (std::string(name) == "camPrev" ? camPrev_btn : camNext_btn) = b;
        holder->setActive(false);
    }
    // A fixed pool, reused by all categories. The buttons stand 112 apart and are 106 wide,
    // leaving a gap of 6: the third is placed at 246 + 224 = 470. The printed number is i + 1,
    // matching the digit that keys() reads for that slot.
    for (int i = 0; i < kPoolSize; ++i) {
        engine::Object* b = uiparts::rect("Angle_btn" + std::to_string(i), panel, {0.0f, 0.0f},
                                          {246.0f + 112.0f * static_cast<float>(i), 38.0f}, {106.0f, 52.0f});
        auto* angleButton = b->addComponent<AngleButton>();
        angleButton->container = b;
        angleButton->icon = uiparts::image(b, kUnselected);
        angleButton->button = b->addComponent<engine::Button>();
        engine::Object* bandObject = uiparts::rect("band", b, {0.5f, 0.0f}, {0.0f, 3.0f}, {106.0f, 6.0f});
        angleButton->band = uiparts::image(bandObject, kDefaultColors[0]);
        angleButton->name = uiparts::text("name", b, {0.5f, 0.5f}, {0.0f, 6.0f}, {102.0f, 22.0f}, "", 13,
                                          engine::colors::white);
        uiparts::text("key", b, {0.5f, 0.5f}, {0.0f, -12.0f}, {102.0f, 14.0f}, std::to_string(i + 1), 11,
                      {0.75f, 0.75f, 0.75f, 1.0f});
        // Hidden until CategoryRefresh assigns the slot to a view.
        b->setActive(false);
        angleobjectPooling.emplace_back(angleButton);
    }
}

void CameraController::showArrows(bool shown) {
    for (engine::Button* b : {camPrev_btn.get(), camNext_btn.get()})
        if (b) {
            // A button with its own RectTransform is its own holder, as in the built panel. One
            // without it is taken to sit inside a holder, and the parent is switched so that the
            // frame around it goes too.
            engine::Object* holder = b->object().parent() && !b->getComponent<engine::RectTransform>()
                                         ? b->object().parent()
                                         : &b->object();
            holder->setActive(shown);
        }
}

// ---------------------------------------------------------------- initialise

void CameraController::Initialize() {
    // The steps below depend on each other. Templates must be registered before the camera is
    // loaded, the panel must exist before its buttons are subscribed, and the permits and the
    // train must be known before the views are listed and the defaults chosen.
    current_ = this;
    registerTemplates();
    if (!category_btn) buildPanel();
    if (!container) container = getComponent<engine::Canvas>();
    // A camera already given, by a template or by an earlier StationCamera, is kept; a second one
    // is not made.
    if (!mainCamera)
        if (engine::Object* t = engine::Resources::load(mainCameraPath))
            mainCamera = engine::instantiate(*t)->getComponent<engine::Camera>();
    if (engine::Camera* camera = mainCamera.get()) camera->farClipPlane = cameraFarRange[0];
    // The camera permits, kept as a list because chooseDefaults and CameraAccess search it by id.
    // Without a permit controller it stays empty: no default is picked and CameraAccess hides the
    // buttons.
    temp.clear();
    if (PermitController* permits = MainController::permitController.get())
        temp = permits->getPermitsByCategory(PermitCategory::Camera);
    DepthOfField = mainCamera ? mainCamera->getComponent<engine::DepthOfField>() : nullptr;
    if (engine::DepthOfField* dof = DepthOfField.get()) dof->setEnabled(false);
    if (engine::Button* b = category_btn.get()) b->onClick.subscribe(this, [this] { CategoryBtnFunc(); });
    if (engine::Button* b = camPrev_btn.get()) b->onClick.subscribe(this, [this] { CamPrevBtnFunc(); });
    if (engine::Button* b = camNext_btn.get()) b->onClick.subscribe(this, [this] { CamNextBtnFunc(); });
    trainData = Game::player ? Game::player->getComponent<TrainData>() : nullptr;
    // Order matters: the defaults are indexes into the lists built here, so choosing first would
    // search empty lists.
    buildAngleLists();
    chooseDefaults();
    if (engine::Canvas* c = container.get()) c->setEnabled(true);
    // The hooks are static and can be called after this controller is gone. They hold a Ref and
    // test it on each call, so a late call does nothing or returns a neutral value: a null camera,
    // category 0 or angle -1.
    engine::Ref<CameraController> self(this);
    // The hook passes a plain object, and the track item is looked up here; a null stop goes on as
    // null, which StationCamera accepts.
    CameraHook::stationCamera = [self](engine::Object* stop) {
        if (CameraController* c = self.get())
            c->StationCamera(stop ? stop->getComponent<TrackItem>() : nullptr);
    };
    CameraHook::restore = [self] {
        if (CameraController* c = self.get()) c->RestoreAfterStop();
    };
    CameraHook::categoryPress = [self] {
        if (CameraController* c = self.get()) c->CategoryBtnFunc();
    };
    TrainSoundHook::mainCamera = [self]() -> engine::Object* {
        const CameraController* c = self.get();
        return c && c->mainCamera ? &c->mainCamera->object() : nullptr;
    };
    TrainSoundHook::category = [self] {
        const CameraController* c = self.get();
        return c ? static_cast<int>(c->currentCategory) : 0;
    };
    TrainSoundHook::angle = [self] {
        const CameraController* c = self.get();
        return c ? static_cast<int>(c->currentallAngle) : -1;
    };
    CameraHook::pantographCamera = [self](engine::Object* point) {
        if (CameraController* c = self.get()) c->PantographView(point);
    };
    CameraHook::categoryInteractable = [self](bool on) {
        if (CameraController* c = self.get())
            if (engine::Button* b = c->category_btn.get()) b->interactable = on;
    };
    engine::log::debug("cameras: " + std::to_string(anglesDriver.size()) + " driver, " +
                       std::to_string(anglesPassenger.size()) + " passenger, " +
                       std::to_string(anglesExterior.size()) + " exterior lists, " +
                       std::to_string(anglesEnvironment.size()) + " environment angles");
}

// Rebuilds the four lists from the train and the templates. The position of a view in its list is
// its identity elsewhere: CategoryCurrentAngle, AngleCount and the button handlers hold such
// indexes, so a change of order here changes which view they mean.
void CameraController::buildAngleLists() {
    anglesExterior.clear();
    anglesDriver.clear();
    anglesPassenger.clear();
    anglesEnvironment.clear();
    const TrainData* train = trainData.get();
    const std::size_t count = train ? train->TrainPattern.size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        // An entry is added even for a vehicle that is missing or has no views, so that the index
        // in anglesExterior stays the vehicle's place in the train. The arrow buttons step through
        // that index.
        anglesExterior.emplace_back();
        if (engine::Object* v = vehicleObject(train, i))
            anglesUnder(v->child("exteriorAngles"), anglesExterior.back());
    }
    engine::Object* locomotive = vehicleObject(train, 0);
    if (locomotive) anglesUnder(locomotive->child("driverAngles"), anglesDriver);
    // The vehicles between the first and the last: 1, 2 and 3 of a train of five, none for two or
    // fewer. Writing i + 1 < count avoids count - 1, which would wrap round for an empty train
    // because the count is unsigned.
    for (std::size_t i = 1; i + 1 < count; ++i)
        if (engine::Object* v = vehicleObject(train, i))
            if (engine::Object* inner = v->child("interior"))
                anglesUnder(inner->child("passengerAngles"), anglesPassenger);
    // These driver views follow the locomotive's, so the locomotive's keep the lowest indexes.
    // Reverse views are left out here, since the rear view is added to the environment list below.
    for (std::size_t i = 1; i + 1 < count; ++i)
        if (engine::Object* v = vehicleObject(train, i))
            anglesUnder(v->child("driverAngles"), anglesDriver, true);
    if (engine::Object* t = engine::Resources::load(environmentPath)) {
        engine::Object* environment = engine::instantiate(*t);
        anglesUnder(environment, anglesEnvironment);
    }
    // Counted before the locomotive's own environment views are appended. A count of at least 2
    // tells later code that index 1 is the built-in signal view and not one from the train.
    builtInEnvironmentCount = static_cast<int>(anglesEnvironment.size());
    if (locomotive) anglesUnder(locomotive->child("environmentAngles"), anglesEnvironment);
    engine::Object* last = count > 0 ? vehicleObject(train, count - 1) : nullptr;
    if (engine::Object* t = engine::Resources::load(reversePath); t && last) {
        engine::Object* reverse = engine::instantiate(*t);
        const auto* position = last->getComponent<PhysicalPosition>();
        engine::Object* rear = position ? position->reference[1].get() : nullptr;
        if (rear) {
            // Parented to the rear reference first, to take up a place 1.5 above it. The second
            // setParent keeps that place in the world while handing the view to the last vehicle,
            // whose orientation it then gets. Swapping the two would lose the rear position.
            reverse->setParent(rear, false);
            reverse->transform.localPosition = glm::vec3(0.0f, 1.5f, 0.0f);
            reverse->transform.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        }
        reverse->setParent(last, true);
        reverse->transform.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        // Without a rear reference the view stands 1.5 above the last vehicle's own origin.
        if (!rear) reverse->transform.localPosition = glm::vec3(0.0f, 1.5f, 0.0f);
        if (AngleClass* a = reverse->getComponent<AngleClass>()) anglesEnvironment.emplace_back(a);
    }
}

// For each category the first view with a purchased permit becomes the remembered one. With views
// whose permits are locked, purchased, purchased, the index is 1. A category with nothing
// purchased keeps the index it had.
void CameraController::chooseDefaults() {
    auto owned = [this](const AngleClass& a) {
        return std::any_of(temp.begin(), temp.end(), [&a](const Permit* p) {
            return p && p->permitId == a.Angle_id && p->state == PermitState::purchased;
        });
    };
    auto pick = [&](CameraCategory c, const std::vector<engine::Ref<AngleClass>>& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (const AngleClass* a = list[i].get(); a && owned(*a)) {
                CategoryCurrentAngle[static_cast<int>(c)] = static_cast<int>(i);
                return true;
            }
        return false;
    };
    pick(CameraCategory::Driver, anglesDriver);
    pick(CameraCategory::Passenger, anglesPassenger);
    // The exterior default is judged on the first vehicle alone, because the angle buttons of that
    // category are built from vehicle 0 as well.
    pick(CameraCategory::Exterior, anglesExterior.empty() ? kNoAngles : anglesExterior[0]);
    if (pick(CameraCategory::Environment, anglesEnvironment)) CategoryCurrentAngle[4] = 0;
}

// The vehicle number counts for the exterior category alone, and one outside the train gives the
// empty list rather than an error. The result refers to a member, so it must not be held across a
// rebuild of the lists.
const std::vector<engine::Ref<AngleClass>>& CameraController::anglesOf(CameraCategory category,
                                                                       int vehicle) const {
    switch (category) {
        case CameraCategory::Driver:
            return anglesDriver;
        case CameraCategory::Passenger:
            return anglesPassenger;
        case CameraCategory::Exterior:
            return vehicle >= 0 && vehicle < static_cast<int>(anglesExterior.size()) ? anglesExterior[vehicle]
                                                                                     : kNoAngles;
        case CameraCategory::Environment:
            return anglesEnvironment;
        case CameraCategory::Station:
            return anglesStation;
    }
    return kNoAngles;
}

// ---------------------------------------------------------------- category button, refresh, arrows

void CameraController::CategoryBtnFunc() {
    const GameData* data = Game::gameData.get();
    const bool onlyEngine = data && data->is_OnlyEngine;
    int category = 0;
    // The first press opens the panel at the driver views instead of stepping on from the current
    // category. Later presses step by one and wrap after Environment. Station is not reachable
    // this way, and from it 4 + 1 = 5 wraps to Driver.
    if (isfirst) {
        isfirst = false;
        currentExterior = 0;
    } else {
        category = static_cast<int>(currentCategory) + 1;
        if (category > static_cast<int>(CameraCategory::Environment)) category = 0;
    }
    // A category without angles is skipped (a locomotive alone has no passenger views), so the
    // button never indexes an empty list; after a whole round without one it stays.
    for (int tries = 0; tries < 4; ++tries) {
        const auto c = static_cast<CameraCategory>(category);
        // With a lone engine the passenger category is jumped over to Exterior, which is then
        // tested like any other on the next try.
        if (onlyEngine && c == CameraCategory::Passenger) {
            category = static_cast<int>(CameraCategory::Exterior);
            continue;
        }
        if (!anglesOf(c).empty()) break;
        category = category + 1 > static_cast<int>(CameraCategory::Environment) ? 0 : category + 1;
    }
    const auto c = static_cast<CameraCategory>(category);
    // Tested again because the loop can also end by running out of tries, with an empty category
    // still selected. Going on would make the index below -1.
    if (anglesOf(c).empty()) {
        engine::log::warning("cameras: no category has a camera view");
        return;
    }
    if (engine::Text* t = category_text.get()) t->text = cameraCategoryCaption(c);
    // The remembered index can be larger than the present list allows, so it is cut to the last
    // view: 5 in a list of three becomes 2.
    currentAngle = std::min(CategoryCurrentAngle[category], static_cast<int>(anglesOf(c).size()) - 1);
    if (c == CameraCategory::Environment) {
        // The built-in views are moved into place before CategoryRefresh applies them, so the
        // bird's-eye view already hangs on the train when the camera goes to it.
        if (currentAngle == 0) birdeyeview();
        if (currentAngle == 1 && builtInEnvironmentCount >= 2) {
            // Resetting the state makes the next signalPass look for a signal afresh instead of
            // continuing from the one of an earlier visit. The early return skips the stop below,
            // which would end the routine just started.
            assign = SignalAssign::NoSignalAssigned;
            startSignalRoutine();
            CategoryRefresh(c, currentAngle, currentExterior, true);
            return;
        }
    }
    stopSignalRoutine();
    CategoryRefresh(c, currentAngle, currentExterior, true);
}

// Has two modes. With isCameraChanged false, the same angle is applied on another vehicle and the
// buttons stay as they are. With it true, the category changes: the view is applied, the buttons
// are dealt out again and CameraAccess is started to bind them.
void CameraController::CategoryRefresh(CameraCategory customCamCat, int customAngle, int customExterior,
                                       bool isCameraChanged) {
    HintHook::ask(HelpType::Camera);
    currentAngle = customAngle;
    if (!isCameraChanged) {
        const auto& list = anglesOf(CameraCategory::Exterior, customExterior);
        // Vehicles can have different numbers of views. If this one has no view at that index, the
        // camera stays where it is.
        if (customAngle >= 0 && customAngle < static_cast<int>(list.size()))
            if (AngleClass* a = list[customAngle].get()) a->ChangeAngle(-1);
    } else {
        currentCategory = customCamCat;
        TotalCameraAngle.clear();
        const auto& applyList = anglesOf(customCamCat, customExterior);
        // Exterior buttons come from vehicle 0 whichever vehicle is shown, while the view itself
        // comes from customExterior. With vehicle 2 selected, button 1 is drawn from vehicle 0 but
        // applies view 1 of vehicle 2.
        const auto& buttonList =
            customCamCat == CameraCategory::Exterior ? anglesOf(customCamCat, 0) : applyList;
        AngleClass* applied = nullptr;
        // An index outside the list leaves `applied` null: no view is applied and the caption
        // keeps its text, but the buttons are still set up.
        if (customAngle >= 0 && customAngle < static_cast<int>(applyList.size()))
            if ((applied = applyList[customAngle].get())) applied->ChangeAngle(-1);
        TotalCameraAngle = buttonList;
        if (customCamCat == CameraCategory::Station)
            if (engine::Text* t = category_text.get()) t->text = "Station";
        if (applied) setAngleText(applied->Angle_id);
        // A pool shorter than the list shows as many buttons as it holds. Each button forgets the
        // press of its last use until the set-up routine gives it the new one, so a press in
        // between (the number key right after C) applies nothing, least of all the last
        // category's view under the last category's permit.
        AllAnglesButton.clear();
        for (auto& b : angleobjectPooling)
            if (AngleButton* button = b.get()) {
                button->isused = false;
                if (engine::Button* press = button->button.get()) press->onClick.clear();
                if (engine::Object* o = button->container.get()) o->setActive(false);
            }
        const std::size_t shown = std::min(TotalCameraAngle.size(), angleobjectPooling.size());
        for (std::size_t i = 0; i < shown; ++i) {
            AngleButton* button = angleobjectPooling[i].get();
            // Added before the null test, so that position i means the same view in
            // AllAnglesButton and TotalCameraAngle. CameraAccess and the digit keys rely on that.
            AllAnglesButton.emplace_back(button);
            if (!button) continue;
            if (engine::Object* o = button->container.get()) o->setActive(true);
            if (const AngleClass* a = TotalCameraAngle[i].get()) button->_type = a->angle;
        }
        // Needs the _type values set just above, since it finds the selected button by comparing
        // types. It must also come after ChangeAngle, in case that changes currentallAngle.
        CameraSelectionIndication(currentallAngle, AllAnglesButton, currentCategory);
        // Started last, because it reads TotalCameraAngle and AllAnglesButton, both refilled
        // above.
        startRoutine(CameraAccess(), "CameraController.CameraAccess");
    }
    const int c = static_cast<int>(currentCategory);
    if (engine::Image* band = category_Band.get())
        band->color =
            c < static_cast<int>(categoryColor.size()) && categoryColor.size() >= kCameraCategoryCount
                ? categoryColor[c]
                : kDefaultColors[c];
    if (engine::Image* icon = category_Icon.get(); icon && categorySymbols.size() >= kCameraCategoryCount)
        icon->sprite = categorySymbols[c];
    // The arrows step through vehicles, which has a meaning for exterior views alone.
    showArrows(currentCategory == CameraCategory::Exterior);
}

// An id that matches no permit empties the caption, so the name of the previous view does not
// linger.
void CameraController::setAngleText(int permitId) {
    engine::Text* t = angleText.get();
    if (!t) return;
    const PermitController* permits = MainController::permitController.get();
    const Permit* p = permits ? permits->GetPermit(permitId) : nullptr;
    t->text = p ? upper(p->name) : "";
}

// Steps one vehicle towards the front and stops at vehicle 0. The angle kept is the one remembered
// for Exterior, at index 2, so the same kind of view moves along the train.
void CameraController::CamPrevBtnFunc() {
    if (currentExterior > 0) {
        --currentExterior;
        CategoryRefresh(currentCategory, CategoryCurrentAngle[2], currentExterior, false);
    } else {
        currentExterior = 0;
    }
}

void CameraController::CamNextBtnFunc() {
    // The size is cast before the subtraction: an empty list then gives -1 and no step, where an
    // unsigned size would wrap to a huge number. With three vehicles the last step is from 1 to 2.
    if (currentExterior < static_cast<int>(anglesExterior.size()) - 1) {
        ++currentExterior;
        CategoryRefresh(currentCategory, CategoryCurrentAngle[2], currentExterior, false);
    }
}

// ---------------------------------------------------------------- angle buttons

engine::Routine CameraController::CameraAccess() {
    // Works in two phases. The first, without a wait, matches views to permits and fills three
    // lists in step; the second binds the buttons one after another with a pause between them.
    unlocked.clear();
    angleValue.clear();
    CameraIconHud.clear();
    for (std::size_t index = 0; index < TotalCameraAngle.size() && index < AllAnglesButton.size(); ++index) {
        const AngleClass* a = TotalCameraAngle[index].get();
        bool permitted = false;
        for (std::size_t p = 0; a && p < temp.size(); ++p)
            if (temp[p] && temp[p]->permitId == a->Angle_id) {
                // `unlocked` takes a view as soon as a camera permit for it exists, purchased or
                // not; whether it may be used is decided at the press. The three lists must grow
                // together, since one index reads all of them below.
                unlocked.push_back(AllAnglesButton[index]);
                if (AngleButton* b = AllAnglesButton[index].get()) b->permitId = temp[p]->permitId;
                // Keeps the view's place in its list, which differs from the place among the shown
                // buttons once a view is left out. If view 1 of three has no permit, angleValue is
                // 0, 2, and the second shown button applies view 2.
                angleValue.push_back(static_cast<int>(index));
                CameraIconHud.push_back(static_cast<int>(p));
                permitted = true;
                break;
            }
        // A view without a camera permit gets no set-up: its button would do nothing, so it is not shown.
        if (!permitted)
            if (AngleButton* b = AllAnglesButton[index].get())
                if (engine::Object* o = b->container.get()) o->setActive(false);
    }
    // Copies, because the routine sleeps between buttons and a category change in that time starts
    // another run that clears and refills the members. The indexes of this run would then no
    // longer fit them.
    const std::vector<engine::Ref<AngleButton>> buttons = unlocked;
    const std::vector<int> values = angleValue;
    const std::vector<int> icons = CameraIconHud;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        AngleButton* b = buttons[i].get();
        if (!b) continue;
        Permit* permit = icons[i] < static_cast<int>(temp.size()) ? temp[icons[i]] : nullptr;
        b->object().transform.localScale = glm::vec3(1.0f);
        b->object().name = "Angle_btn" + std::to_string(i);
        if (engine::Text* n = b->name.get()) n->text = permit ? permit->name : "";
        b->_currentCategory = currentCategory;
        const int c = static_cast<int>(currentCategory);
        if (engine::Image* band = b->band.get())
            band->color = categoryColor.size() >= kCameraCategoryCount ? categoryColor[c] : kDefaultColors[c];
        if (engine::Button* button = b->button.get()) {
            // Cleared before subscribing so that one press calls one handler. The numbers are
            // captured by value because the loop's variables are gone by the time of the press.
            button->onClick.clear();
            const int k = values[i], index = static_cast<int>(i), id = b->permitId;
            button->onClick.subscribe(this, [this, k, index, id] { AngleBtnFunc(k, index, id); });
        }
        // Spreads the work over time: five buttons take about 0.1 s, during which the later ones
        // do not yet react.
        co_await engine::seconds(0.02f);
    }
}

// k is the view's index in its category's list, i the button's index in `unlocked`. A view that is
// not purchased leads to the offer and changes nothing else here. The offer receives k and i along
// with the permit, which can be null if the id is unknown.
void CameraController::AngleBtnFunc(int k, int i, int permitId) {
    const PermitController* permits = MainController::permitController.get();
    Permit* permit = permits ? permits->GetPermit(permitId) : nullptr;
    if (!permit || permit->state != PermitState::purchased) {
        engine::log::debug("cameras: " + std::string(permit ? permit->name : "a view") +
                           " is locked; the permit offer opens");
        if (offerPermit) offerPermit(permit, k, i);
        return;
    }
    // The caption names the view pressed once it is owned: a locked one leaves the view, and the
    // caption, as they were until the offer is bought.
    setAngleText(permitId);
    const int c = static_cast<int>(currentCategory);
    if (currentCategory == CameraCategory::Station)
        if (engine::Text* t = category_text.get()) t->text = "STATION";
    const int unlockedId =
        i >= 0 && i < static_cast<int>(unlocked.size()) && unlocked[i] ? unlocked[i]->permitId : -1;
    // AngleCount holds the view last pressed in this category, so pressing the same button twice
    // does not apply the view again.
    if (k != AngleCount[c]) {
        const auto& list = anglesOf(currentCategory, currentExterior);
        if (k >= 0 && k < static_cast<int>(list.size())) {
            // Recorded in CategoryCurrentAngle as well, so that the category button returns to
            // this view the next time it reaches the category.
            AngleCount[c] = k;
            CategoryCurrentAngle[c] = k;
            currentAngle = k;
            if (currentCategory == CameraCategory::Environment) {
                // A signal routine still running from an earlier press is kept, along with the
                // signal it has found; restarting would begin the search anew.
                if (k == 1 && builtInEnvironmentCount >= 2 && !signalRoutineRuns) {
                    assign = SignalAssign::NoSignalAssigned;
                    startSignalRoutine();
                }
                if (k == 0) birdeyeview();
            }
            if (AngleClass* a = list[k].get()) a->ChangeAngle(unlockedId);
        }
    }
    // Forgets the last press in the other categories. Press driver view 1, then a passenger view,
    // then driver view 1 again: its entry is -1 by then, so the view is applied and not taken for
    // a repeat.
    for (int other = 0; other < kCameraCategoryCount; ++other)
        if (other != c) AngleCount[other] = -1;
}

void CameraController::CameraSelectionIndication(CameraPermitType type,
                                                 const std::vector<engine::Ref<AngleButton>>& buttons,
                                                 CameraCategory category) {
    const int c = static_cast<int>(category);
    const engine::Color colour =
        categoryColor.size() >= kCameraCategoryCount ? categoryColor[c] : kDefaultColors[c];
    // The selected button is found by view type, not by index, so two buttons of the same type
    // light up together. The band takes the category's colour on all of them.
    for (const auto& b : buttons) {
        AngleButton* button = b.get();
        if (!button) continue;
        if (engine::Image* image = button->icon.get())
            image->color = button->_type == type ? colour : kUnselected;
        if (engine::Image* band = button->band.get()) band->color = colour;
    }
}

int CameraController::getActualAngleNumber() const {
    return getActualAngleNumber(currentAngle, currentCategory);
}

// Turns an index within a category into one running through all categories: with 6 as the
// category's starting count, angle 2 becomes 8. A category without an entry adds nothing.
int CameraController::getActualAngleNumber(int angle, CameraCategory category) {
    const int c = static_cast<int>(category);
    return angle + (c < static_cast<int>(startingAngleCount.size()) ? startingAngleCount[c] : 0);
}

// ---------------------------------------------------------------- bird's-eye, signal and station

void CameraController::birdeyeview() {
    // Hangs the bird's-eye view on the middle vehicle, count / 2: index 2 for four or five
    // vehicles, 0 for a locomotive alone. The local pose is written after the parent is set,
    // because it is relative to that vehicle.
    if (anglesEnvironment.empty() || !anglesEnvironment[0]) return;
    const TrainData* train = trainData.get();
    const std::size_t count = train ? train->TrainPattern.size() : 0;
    engine::Object* middle = vehicleObject(train, count / 2);
    if (!middle) return;
    engine::Object& bird = anglesEnvironment[0]->object();
    bird.setParent(middle, true);
    bird.transform.localRotation = engine::eulerToQuat({0.0f, 180.0f, 0.0f});
    bird.transform.localPosition = glm::vec3(0.0f);
}

void CameraController::startSignalRoutine() {
    // An earlier run is ended first; two of them would both move the view and share one handle, so
    // the older could not be stopped.
    stopSignalRoutine();
    signalCamRoutine = startRoutine(SignalCameraRoutine(), "CameraController.SignalCameraRoutine");
    signalRoutineRuns = true;
}

void CameraController::stopSignalRoutine() {
    // The flag guards the handle, which means nothing before the first start. This makes a stop
    // without a running routine harmless.
    if (signalRoutineRuns) stopRoutine(signalCamRoutine);
    signalRoutineRuns = false;
}

// Has no end of its own and runs a pass every half second until stopSignalRoutine ends it.
engine::Routine CameraController::SignalCameraRoutine() {
    for (;;) {
        signalPass();
        co_await engine::seconds(0.5f);
    }
}

// One step of a small state machine. It finds a first signal and hangs the view there, then
// watches for a different one ahead, and finally moves the view over once the train is nearer to
// the new signal than to the old. `assign` holds the state between passes.
void CameraController::signalPass() {
    ++signalPasses;
    if (builtInEnvironmentCount < 2 || !anglesEnvironment[1]) return;
    engine::Object& view = anglesEnvironment[1]->object();
    engine::Object* player = Game::player.get();
    auto* planner = player ? player->getComponent<TrainPathFinder>() : nullptr;
    auto* train = player ? player->getComponent<TrainController>() : nullptr;
    constexpr int kind = static_cast<int>(TrackItemType::Signal);
    // The signal the train itself has detected, used where the path finder has none to offer.
    auto detected = [train]() -> TrackItem* {
        return train && train->is_item_exist[kind] ? train->track_item[kind].get() : nullptr;
    };
    // The position is written after the new parent is set, since it is an offset from the signal.
    // The rotation is not set here.
    auto hang = [&view](TrackItem* at, glm::vec3 local) {
        view.setParent(&at->object(), true);
        view.transform.localPosition = local;
    };
    // Both signals are set to the same one, so the search below can tell a new signal by its
    // differing from prevSignal. Without any signal the state stays, and the next pass tries
    // again.
    if (assign == SignalAssign::NoSignalAssigned) {
        TrackItem* signal = planner ? planner->getNextSignalItem() : nullptr;
        if (!signal) signal = detected();
        if (signal) {
            prevSignal = currentSignal = signal;
            hang(signal, {2.0f, 3.0f, 0.0f});
            assign = SignalAssign::SignalAssigned;
        }
    }
    if (assign == SignalAssign::SignalAssigned) {
        TrackItem* next = planner ? planner->getNextSignalItem() : nullptr;
        if (next && next != prevSignal.get()) {
            currentSignal = next;
            assign = SignalAssign::NextSignalFound;
        } else if (!next) {
            if (TrackItem* ahead = detected(); ahead && ahead != prevSignal.get()) {
                currentSignal = ahead;
                assign = SignalAssign::NextSignalFound;
            }
        }
    }
    // Compares distances along the track. With signals at 1000 and 1800, a train at 1300 is 300
    // and 500 away and the view stays; at 1400 both are 400, which is no longer less, and the view
    // moves on. The state then returns to SignalAssigned to look for the following signal.
    if (assign == SignalAssign::NextSignalFound && prevSignal && currentSignal && train) {
        const float toPrev = std::fabs(train->current_position - prevSignal->track_position);
        const float toNext = std::fabs(train->current_position - currentSignal->track_position);
        if (toPrev < toNext) {
            hang(prevSignal.get(), {4.0f, 3.0f, 0.0f});
        } else {
            prevSignal = currentSignal;
            hang(prevSignal.get(), {4.0f, 3.0f, 0.0f});
            assign = SignalAssign::SignalAssigned;
        }
    }
}

void CameraController::StationCamera(TrackItem* stopItem) {
    if (!mainCamera)
        if (engine::Object* t = engine::Resources::load(mainCameraPath))
            mainCamera = engine::instantiate(*t)->getComponent<engine::Camera>();
    anglesStation.clear();
    // Saved before CategoryRefresh below switches to Station; RestoreAfterStop reads both to go
    // back. currentExterior is not touched during the stop, so the vehicle need not be saved.
    Prev_currentCategory = currentCategory;
    prev_currentAngle = CategoryCurrentAngle[static_cast<int>(currentCategory)];
    // Blocked even if no station view is found below; RestoreAfterStop makes the button usable
    // again.
    if (engine::Button* b = category_btn.get()) b->interactable = false;
    const auto* platform = stopItem ? stopItem->getComponent<PlatformController>() : nullptr;
    engine::Object* locomotive = vehicleObject(trainData.get(), 0);
    engine::Object* first = locomotive && locomotive->childCount() > 0 ? locomotive->childAt(0) : nullptr;
    // The side of the platform picks the camera point on the first child of the locomotive. A
    // platform with any other position, or no platform, leaves the name null and this view out.
    const char* pointName = nullptr;
    if (platform && platform->platformPosition == PlatFormPosition::right) pointName = "Right_campos";
    if (platform && platform->platformPosition == PlatFormPosition::left) pointName = "Left_campos";
    if (engine::Object* point = first && pointName ? first->child(pointName) : nullptr)
        if (AngleClass* a = point->getComponent<AngleClass>()) {
            anglesStation.emplace_back(a);
            if (engine::Camera* camera = mainCamera.get()) {
                camera->object().setParent(point, false);
                camera->transform().localPosition = glm::vec3(0.0f);
                camera->transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            }
        }
    // The station's own views come after the locomotive's point. CategoryRefresh below applies
    // index 0, so the point on the locomotive wins where it exists, and the station's first view
    // otherwise.
    if (engine::Object* holder = stopItem ? stopItem->object().parent() : nullptr)
        if (const auto* own = holder->getComponent<StationAngles>())
            for (const auto& a : own->Angle)
                if (a) anglesStation.push_back(a);
    // A stop with no station view keeps the view it has.
    if (anglesStation.empty()) {
        engine::log::debug("cameras: the station has no camera view");
        return;
    }
    CategoryRefresh(CameraCategory::Station, 0, 0, true);
}

void CameraController::PantographView(engine::Object* point) {
    engine::Camera* camera = mainCamera.get();
    if (!camera || !point) return;
    // These behaviours can move or turn the camera by themselves, so they are switched off before
    // it is fixed to the point. The shake is stopped for the same reason: it writes the local
    // position set below.
    for (engine::Component* behaviour :
         {static_cast<engine::Component*>(camera->getComponent<engine::SmoothFollow>()),
          static_cast<engine::Component*>(camera->getComponent<engine::SmoothLookAt>()),
          static_cast<engine::Component*>(camera->getComponent<CamRotate>()),
          static_cast<engine::Component*>(camera->getComponent<MouseOrbit>())})
        if (behaviour) behaviour->setEnabled(false);
    if (auto* shake = camera->getComponent<CameraShake>(); shake && shake->running) shake->stopShaking();
    camera->object().setParent(point, false);
    camera->transform().localPosition = glm::vec3(0.0f);
    camera->transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    camera->nearClipPlane = 0.1f;
    // No listed view is in force now, and distanceToView answers -1 until one is applied again.
    applied_ = nullptr;
    engine::log::debug("camera view Pantograph (" + point->name + ")");
}

// Goes back to the category and angle saved by StationCamera, on the vehicle still held in
// currentExterior. The button is released first, so it works again even where the saved category
// has no views and nothing is restored.
void CameraController::RestoreAfterStop() {
    if (engine::Button* b = category_btn.get()) b->interactable = true;
    if (currentCategory == CameraCategory::Station || Prev_currentCategory != CameraCategory::Station)
        if (!anglesOf(Prev_currentCategory, currentExterior).empty())
            CategoryRefresh(Prev_currentCategory, prev_currentAngle, currentExterior, true);
}

float CameraController::distanceToView() const {
    const engine::Camera* camera = mainCamera.get();
    const AngleClass* a = applied_.get();
    // A negative result means there is no camera or no applied view; a real distance is zero or
    // more.
    if (!camera || !a) return -1.0f;
    return glm::length(camera->transform().position() - a->transform().position());
}

// ---------------------------------------------------------------- visibility and keys

void CameraController::PauseEventFired(bool isPause) {
    if (engine::Canvas* c = container.get()) c->setEnabled(!isPause);
    // Switched off on pausing and on resuming alike.
    if (engine::DepthOfField* dof = DepthOfField.get()) dof->setEnabled(false);
}

void CameraController::ClimaxEventFired(bool) {
    // The argument is ignored: the panel is hidden whichever value arrives.
    if (engine::Canvas* c = container.get()) c->setEnabled(false);
    if (engine::DepthOfField* dof = DepthOfField.get()) dof->setEnabled(false);
}

void CameraController::StationStopEventFired(bool isStopped) {
    engine::Canvas* c = container.get();
    // While stopped, the panel takes the station colour and loses its arrows. Whether it is
    // visible is settled below for both values of isStopped.
    if (c && isStopped) {
        if (engine::Image* band = category_Band.get())
            band->color = categoryColor.size() >= kCameraCategoryCount ? categoryColor[4] : kDefaultColors[4];
        showArrows(false);
    }
    if (!c) return;
    // Hidden at the last station, and kept under the waiting-train overlay while it is up.
    const bool last = PlayerStopHook::stopState && PlayerStopHook::stopState() == 3;
    c->setEnabled(!last && !WaitingTrainHook::active());
}

// The keys click the panel's buttons instead of calling the functions behind them, so a key and a
// press share the same handlers, and a slot whose handler was cleared does nothing.
void CameraController::keys() {
    engine::Input& in = engine::Input::instance();
    if (in.getKeyDown(engine::Key::C))
        if (engine::Button* b = category_btn.get()) b->click();
    // Relies on the digit keys having consecutive values from Digit1: key 3 is i = 2 and the third
    // slot. The second test covers categories with fewer views than the pool has buttons.
    for (int i = 0; i < kPoolSize; ++i)
        if (in.getKeyDown(static_cast<engine::Key>(static_cast<int>(engine::Key::Digit1) + i)) &&
            i < static_cast<int>(AllAnglesButton.size()))
            if (AngleButton* b = AllAnglesButton[i].get())
                if (engine::Button* button = b->button.get()) button->click();
    if (in.getKeyDown(engine::Key::LeftBracket))
        if (engine::Button* b = camPrev_btn.get()) b->click();
    if (in.getKeyDown(engine::Key::RightBracket))
        if (engine::Button* b = camNext_btn.get()) b->click();
    if (const float wheel = in.mouseScrollDelta(); wheel != 0.0f)
        if (engine::Camera* camera = mainCamera.get())
            if (auto* zoom = camera->getComponent<PinchZoom>()) zoom->wheel(wheel);
}

void CameraController::update() {
    // If a newer controller has taken over, this one stops reading the keys, so one key press is
    // not handled twice.
    if (current_.get() == this) keys();
}

// The handlers capture this object, so they are removed from buttons that may outlive it. current_
// is cleared only if it still points here, so that a controller started since then stays current.
void CameraController::onDestroy() {
    for (engine::Button* b : {category_btn.get(), camPrev_btn.get(), camNext_btn.get()})
        if (b) b->onClick.clear();
    if (current_.get() == this) current_ = nullptr;
}
