/*
 * Moves the one main camera from view to view. ChangeAngle switches every camera behaviour off,
 * frees the camera from its last view, looks up the AngleSetup for this view's type and applies
 * it, then tells the selector, the locomotive and the game data. All views share the same camera
 * components, so the order matters: onOpen fills the references the later stages use, and
 * applySetup counts on the targets that releaseCamera has set. An absent train or camera component
 * only skips its own step, while an absent camera ends the change early.
 */
#include "game/presentation/AngleClass.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/EnumNames.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraShake.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/CompartmentSoundManager.h"
#include "game/trains/ExteriorSwitch.h"
#include "game/trains/InteriorData.h"
#include "game/trains/TrainSoundManager.h"

ENGINE_REGISTER_COMPONENT(CameraClass)
ENGINE_REGISTER_COMPONENT(AngleClass)

void CameraClass::Initialize() {
    // Looked up afresh on each call, so the references follow the selector's present camera.
    // Without a selector or a camera they all become null, which the callers test before use.
    CameraController* selector = CameraController::current();
    engine::Camera* camera = selector ? selector->mainCamera.get() : nullptr;
    mainCamera = camera;
    smoothFollow = camera ? camera->getComponent<engine::SmoothFollow>() : nullptr;
    smoothLookAt = camera ? camera->getComponent<engine::SmoothLookAt>() : nullptr;
    camRotate = camera ? camera->getComponent<CamRotate>() : nullptr;
    mouseOrbit = camera ? camera->getComponent<MouseOrbit>() : nullptr;
}

// Every behaviour goes off here because applySetup switches on at most one. Without this, the last
// view's behaviour would go on driving the camera beside the new one.
void CameraClass::onOpen() {
    Initialize();
    if (MouseOrbit* o = mouseOrbit.get()) o->setEnabled(false);
    if (engine::SmoothLookAt* l = smoothLookAt.get()) l->setEnabled(false);
    if (engine::SmoothFollow* f = smoothFollow.get()) f->setEnabled(false);
    if (CamRotate* r = camRotate.get()) r->setEnabled(false);
}

AngleSetup AngleClass::setupFor(CameraPermitType type) {
    using B = AngleSetup::Behaviour;
    auto follow = [](float d, float h) {
        AngleSetup s;
        s.behaviour = B::Follow;
        s.distance = d;
        s.height = h;
        return s;
    };
    auto look = [](float xMin, float xMax, float yMin, float yMax, float nearClip = 0.1f) {
        AngleSetup s;
        s.behaviour = B::LookAround;
        s.xMin = xMin, s.xMax = xMax, s.yMin = yMin, s.yMax = yMax;
        s.nearClip = nearClip;
        return s;
    };
    using T = CameraPermitType;
    switch (type) {
        case T::BirdEye:
            return follow(5.0f, 45.0f);
        case T::Signal: {
            AngleSetup s;
            s.behaviour = B::LookAt;
            return s;
        }
        case T::Cabin:
        case T::Driver:
        case T::ViewingArea: {
            // The first pair limits yaw and the second pitch. Here -89 to 90 gives about a half
            // turn, while the -179 to 180 of the standing views lets the player look all the way
            // round.
            AngleSetup s = look(-89.0f, 90.0f, -90.0f, 45.0f);
            s.shake = s.detailedInterior = true;
            return s;
        }
        case T::Front: {
            AngleSetup s;
            s.distance = 0.1f;
            return s;
        }
        case T::Pantograph:
            return follow(2.0f, 0.4f);
        case T::EngineSide:
            return follow(1.0f, 0.4f);
        case T::Reverse:
            return follow(0.1f, 0.0f);
        case T::DoorPassage:
        case T::Standing:
        case T::StationStop:
            return look(-179.0f, 180.0f, -90.0f, 45.0f);
        case T::Side:
            return follow(0.2f, 0.0f);
        case T::Wheel:
        case T::CargoTop:
            return follow(1.0f, 0.0f);
        case T::Seated:
            return look(-29.0f, 30.0f, -29.0f, 30.0f);
        case T::Washroom:
        case T::Resto1:
        case T::Resto2:
        case T::Resto3:
            // The near plane is halved from the default 0.1 to 0.05, so surfaces very close to the
            // camera are still drawn.
            return look(-179.0f, 180.0f, -90.0f, 45.0f, 0.05f);
        case T::Escalator:
        case T::Platform:
        case T::Counter:
            return look(-89.0f, 90.0f, -90.0f, 45.0f);
        case T::Passenger:
            return follow(0.01f, 0.0f);
        case T::Dynamic:
            return follow(12.4f, 0.4f);
        case T::Orbit: {
            AngleSetup s;
            s.behaviour = B::Orbit;
            s.distance = 10.0f;
            s.xMin = -360.0f, s.xMax = 360.0f, s.yMin = 10.0f, s.yMax = 60.0f;
            return s;
        }
    }
    // A type without a case gets the default set-up: Rig, near plane 0.1, no shake and the plain
    // cab.
    return {};
}

namespace {

// Gives null for a missing train, an index past the end or an empty slot, so callers need only one
// test. Index 0 is used as the locomotive and 1 as the first coach.
engine::Object* vehicleOf(const TrainData* train, std::size_t index) {
    if (!train || index >= train->TrainPattern.size()) return nullptr;
    CompartmentData* v = train->TrainPattern[index].get();
    return v ? &v->object() : nullptr;
}

// Switches the two cab models in opposite directions, so one shows while the other is hidden. A
// locomotive without InteriorData is left as it is.
void showInterior(engine::Object* locomotive, bool detailed) {
    const InteriorData* interior = locomotive ? locomotive->getComponent<InteriorData>() : nullptr;
    if (!interior) return;
    if (engine::Object* full = interior->interior.get()) full->setActive(detailed);
    if (engine::Object* low = interior->interior_low.get()) low->setActive(!detailed);
}

// The camera hung under `parent` at its origin, looking along it.
void rig(engine::Camera& camera, engine::Object& parent) {
    camera.object().setParent(&parent, false);
    camera.transform().localPosition = glm::vec3(0.0f);
    camera.transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

void AngleClass::ChangeAngle(int permitId) {
    CameraController* selector = CameraController::current();
    const TrainData* train = selector ? selector->trainData.get() : nullptr;
    const GameData* data = Game::gameData.get();
    const bool onlyEngine = data && data->is_OnlyEngine;
    engine::Object* locomotive = vehicleOf(train, 0);
    // Must come before releaseCamera, since the coaches are picked from where the camera still
    // stands. With only an engine there are no coaches to pick.
    if (!onlyEngine) repickNearbyCoaches(locomotive);
    onOpen();
    angleTemp = static_cast<int>(angle);
    engine::Camera* camera = mainCamera.get();
    if (!camera) {
        engine::log::warning("camera angle " + object().name + ": no main camera");
        return;
    }
    auto* shake = camera->getComponent<CameraShake>();
    // In engine-only play null is passed for the coach, which skips the sound change even if the
    // pattern has a second entry.
    releaseCamera(*camera, shake, locomotive, onlyEngine ? nullptr : vehicleOf(train, 1));
    // Stored before showApplied, which reads it back from the selector to mark the button of the
    // new view.
    if (selector) selector->currentallAngle = angle;
    const AngleSetup setup = setupFor(angle);
    // releaseCamera has just put the plain cab back, so only the views from inside the cab need to
    // ask for the detailed one.
    if (setup.detailedInterior) showInterior(locomotive, true);
    applySetup(setup, *camera, shake);
    showApplied(selector, locomotive, permitId);
    const float distance = glm::length(camera->transform().position() - transform().position());
    engine::log::debug("camera view " + std::string(engine::enumName(angle)) + " (" + object().name + "), " +
                       std::to_string(distance) + " from its point, shake " +
                       (shake && shake->running ? "on" : "off") + ", " +
                       (_State == ExteriorState::ON ? "outside" : "inside"));
}

void AngleClass::repickNearbyCoaches(engine::Object* locomotive) {
    // Initialize is called here because onOpen has not run yet at this point, and mainCamera could
    // be empty or out of date.
    if (engine::Object* sounds = locomotive ? locomotive->child("trainsoundmanager") : nullptr)
        if (auto* manager = sounds->getComponent<TrainSoundManager>())
            if (CameraClass::Initialize(); mainCamera) manager->findNearbyObject();
}

void AngleClass::releaseCamera(engine::Camera& camera, CameraShake* shake, engine::Object* locomotive,
                               engine::Object* firstCoach) {
    // The targets are set while the behaviours are still off, so whichever one is enabled later
    // starts out aimed at this view and not at the previous one.
    if (engine::SmoothFollow* f = smoothFollow.get()) f->target = &object();
    if (engine::SmoothLookAt* l = smoothLookAt.get()) l->target = &object();
    if (MouseOrbit* o = mouseOrbit.get()) o->Target = &object();
    camera.nearClipPlane = 0.1f;
    camera.object().setParent(nullptr, true);
    showInterior(locomotive, false);
    // The first coach is heard at 0.3 of its sound factor from an inside view and at the full 1.0
    // from outside.
    if (auto* sound = firstCoach ? firstCoach->getComponent<CompartmentSoundManager>() : nullptr)
        sound->SoundFactor = _State == ExteriorState::OFF ? 0.3f : 1.0f;
    if (shake && shake->shakingRoutineSet && object().activeInHierarchy()) shake->stopShaking();
    if (shake && shake->running) shake->stopShaking();
}

void AngleClass::applySetup(const AngleSetup& setup, engine::Camera& camera, CameraShake* shake) {
    camera.nearClipPlane = setup.nearClip;
    switch (setup.behaviour) {
        case AngleSetup::Behaviour::Follow:
            if (engine::SmoothFollow* f = smoothFollow.get()) {
                f->distance = setup.distance;
                f->height = setup.height;
                f->yawOffset = 0.0f;
                f->setEnabled(true);
                // Called once by hand after the target, distance and height are in place, so this
                // first step already uses the new view's values.
                f->follow(0.0f);
            }
            break;
        case AngleSetup::Behaviour::LookAt:
            if (engine::SmoothLookAt* l = smoothLookAt.get()) {
                // Replaces the target set in releaseCamera: the camera stands at this view's point
                // but turns towards the player. Only its position is reset below, as the rotation
                // belongs to the look-at behaviour.
                l->target = Game::player;
                l->setEnabled(true);
            }
            camera.object().setParent(&object(), false);
            camera.transform().localPosition = glm::vec3(0.0f);
            break;
        case AngleSetup::Behaviour::LookAround:
            rig(camera, object());
            if (CamRotate* r = camRotate.get()) {
                r->xMinLimit = setup.xMin, r->xMaxLimit = setup.xMax;
                r->yMinLimit = setup.yMin, r->yMaxLimit = setup.yMax;
                r->setEnabled(true);
            }
            // The shake starts after the camera has been hung at its place; releaseCamera stopped
            // any earlier one.
            if (setup.shake && shake) shake->startShaking();
            break;
        case AngleSetup::Behaviour::Rig:
            rig(camera, object());
            if (engine::SmoothFollow* f = smoothFollow.get()) f->distance = 0.1f, f->height = 0.0f;
            break;
        case AngleSetup::Behaviour::Orbit:
            // The camera stays without a parent and circles the target set in releaseCamera. For
            // the Orbit type that means a distance of 10, pitch held between 10 and 60, and a full
            // turn allowed either way.
            if (MouseOrbit* o = mouseOrbit.get()) {
                o->Distance = setup.distance;
                o->xSpeed = 80.0f, o->ySpeed = 40.0f;
                o->yMinLimit = setup.yMin, o->yMaxLimit = setup.yMax;
                o->xMinLimit = setup.xMin, o->xMaxLimit = setup.xMax;
                o->setEnabled(true);
            }
            break;
    }
}

void AngleClass::showApplied(CameraController* selector, engine::Object* locomotive, int permitId) {
    if (selector) {
        selector->noteApplied(this);
        selector->CameraSelectionIndication(selector->currentallAngle, selector->unlocked, category);
    }
    if (auto* exterior = locomotive ? locomotive->getComponent<ExteriorSwitch>() : nullptr)
        exterior->ExternalSwitchState(_State);
    if (GameData* d = Game::gameData.get()) d->usedPermitGameplayGiven(permitId);
}
