/*
 * Plays a camera showcase as a chain of coroutines. A sequence places a copy of the model, awaits
 * two zooms on the copy's own targets and then leaves an orbit running by itself. Each shot begins
 * with resetCamera, so that no behaviour or parent from the shot before still moves the camera.
 * All sequences share the one camera and the one zooming flag, through which a zoom reports its
 * end. start has to run before any shot, as it collects the camera's behaviours.
 */
#include "game/presentation/PreviewController.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"

ENGINE_REGISTER_COMPONENT(PreviewClass)
ENGINE_REGISTER_COMPONENT(PreviewController)

namespace {
template <class T>
void disable(const engine::Ref<T>& behaviour) {
    if (T* b = behaviour.get()) b->setEnabled(false);
}
}  // namespace

void PreviewController::start() {
    if (engine::Object* caption = CanvasContainer.get()) caption->setActive(false);
    if (engine::Camera* camera = previewCam.get()) {
        const engine::Object& o = camera->object();
        // A behaviour the camera lacks leaves its handle empty; the code that uses these handles
        // tests them first.
        smoothFollow = o.getComponent<engine::SmoothFollow>();
        smoothLookAt = o.getComponent<engine::SmoothLookAt>();
        camRotate = o.getComponent<CamRotate>();
        mouseOrbit = o.getComponent<MouseOrbit>();
        depthOfField = o.getComponent<engine::DepthOfField>();
    } else {
        engine::log::warning("permit preview: no preview camera");
    }
    setDepthOfField(false);
    resetCamera();
}

void PreviewController::update() {
    if (!world().developer() || !engine::Input::of(world()).getKeyDown(engine::Key::L)) return;
    startRoutine(sampleSequence(preview), "PreviewController::sampleSequence");
}

void PreviewController::resetCamera() {
    // An orbit leaves the camera as a child of its turning target. Without this detachment the
    // next shot would still be carried round.
    if (engine::Camera* camera = previewCam.get()) camera->object().setParent(nullptr, true);
    disable(mouseOrbit);
    disable(smoothLookAt);
    disable(smoothFollow);
    disable(camRotate);
}

void PreviewController::setDepthOfField(bool on) {
    if (engine::DepthOfField* dof = depthOfField.get()) dof->setEnabled(on);
}

engine::Object* PreviewController::placeCopy(const PreviewClass& show) {
    const engine::Object* model = show.previewObject.get();
    const std::size_t at = static_cast<std::size_t>(show.positionIndex);
    // A negative index turns into a huge value in the cast above, but the range tests come before
    // the list is read, so it ends in the warning.
    if (!model || show.positionIndex < 0 || at >= placementPos.size() || !placementPos[at]) {
        engine::log::warning("permit preview: no model or no placement " +
                             std::to_string(show.positionIndex));
        return nullptr;
    }
    const engine::Transform& place = placementPos[at]->transform;
    engine::Object* copy = engine::instantiate(*model);
    copy->transform.setPosition(place.position());
    copy->transform.setEulerAngles(place.localEulerAngles());
    // The model is kept out of sight in the scene; its copies show.
    copy->setActive(true);
    return copy;
}

engine::Ref<engine::Object> PreviewController::targetOf(const engine::Object* copy, std::size_t index) {
    const PreviewClass* own = copy ? copy->getComponent<PreviewClass>() : nullptr;
    // An empty handle is a normal result: GimbalZoomShot then ends at once and CameraOrbit returns
    // without moving the camera further.
    if (!own || index >= own->cameraTargets.size()) return {};
    return own->cameraTargets[index];
}

engine::Routine PreviewController::zoomTo(engine::Object* copy, std::size_t index) {
    // The wait depends on the shot having set zooming by the time the loop first tests it;
    // otherwise the loop ends at once and the sequence runs on.
    startRoutine(GimbalZoomShot(targetOf(copy, index)), "PreviewController::GimbalZoomShot");
    while (zooming) co_await engine::nextFrame();
}

engine::Routine PreviewController::sampleSequence(engine::Ref<PreviewClass> show) {
    // The raw pointer is read only before the first wait. After that the sequence works from its
    // handle to the copy, since objects may go away between frames.
    const PreviewClass* s = show.get();
    if (!s) co_return;
    startRoutine(openingSequence(s->perm), "PreviewController::openingSequence");
    engine::Ref<engine::Object> copy = placeCopy(*s);
    if (!copy) co_return;
    co_await zoomTo(copy.get(), 0);
    co_await engine::seconds(kFirstShotHold);
    // The effect that openingSequence switched on lasts through the first zoom and the hold, and
    // is off for the second.
    setDepthOfField(false);
    co_await zoomTo(copy.get(), 1);
    startRoutine(CameraOrbit(targetOf(copy.get(), 1)), "PreviewController::CameraOrbit");
}

// The same shots without the caption, the depth of field and the hold between the zooms.
engine::Routine PreviewController::featureSequence(engine::Ref<PreviewClass> show) {
    const PreviewClass* s = show.get();
    if (!s) co_return;
    engine::Ref<engine::Object> copy = placeCopy(*s);
    if (!copy) co_return;
    co_await zoomTo(copy.get(), 0);
    co_await zoomTo(copy.get(), 1);
    // Started and not awaited, because the orbit loops until its target is gone.
    startRoutine(CameraOrbit(targetOf(copy.get(), 1)), "PreviewController::CameraOrbit");
}

engine::Routine PreviewController::openingSequence(engine::Ref<Permit> p) {
    if (engine::Object* caption = CanvasContainer.get()) caption->setActive(true);
    setDepthOfField(true);
    if (const Permit* permit = p.get()) {
        if (engine::Image* icon = permitIcon.get()) icon->sprite = permit->icon;
        if (engine::Text* name = permitName.get()) {
            const LocalizationManager* texts = MainController::localizationManager.get();
            // Without a localization manager the permit's untranslated name is shown.
            name->text = texts ? texts->GetLocalizedValue(permit->name) : permit->name;
        }
    }
    co_await engine::nextFrame();
}

engine::Routine PreviewController::GimbalZoomShot(engine::Ref<engine::Object> target) {
    zooming = true;
    resetCamera();
    engine::SmoothFollow* follow = smoothFollow.get();
    if (!follow || !target) {
        // Nothing to zoom with or to: the shot is over at once.
        zooming = false;
        co_return;
    }
    follow->target = target;
    follow->distance = kZoomFrom;
    follow->height = 0.0f;
    follow->heightDamping = 1.0f;
    follow->rotationDamping = 1.0f;
    follow->setEnabled(true);
    while (true) {
        // Fetched again after every frame, because the behaviour may vanish during the wait. If it
        // does, the loop falls through and clears zooming, so zoomTo does not wait for ever. The
        // full way from 5 to 2 in steps of 0.01 takes about 300 frames.
        follow = smoothFollow.get();
        if (follow && follow->distance > kZoomTo) {
            follow->distance -= kZoomStep;
            co_await engine::nextFrame();
            continue;
        }
        zooming = false;
        co_await engine::nextFrame();
        co_return;
    }
}

engine::Routine PreviewController::CameraOrbit(engine::Ref<engine::Object> target) {
    resetCamera();
    engine::Camera* camera = previewCam.get();
    if (!camera || !target) co_return;
    engine::Object& eye = camera->object();
    // The world placement is not kept here, as the next two lines set the camera's place relative
    // to the target.
    eye.setParent(target.get(), false);
    eye.transform.setLocalEulerAngles({0.0f, -90.0f, -90.0f});
    eye.transform.localPosition = {kOrbitRadius, 0.0f, 0.0f};
    // Multiplied on the right, the step turns the target about its own z axis, and the camera,
    // being its child, swings round with it: 360 frames make a full circle.
    const glm::quat step = glm::angleAxis(glm::radians(kOrbitStep), glm::vec3(0.0f, 0.0f, 1.0f));
    while (engine::Object* centre = target.get()) {
        centre->transform.localRotation = centre->transform.localRotation * step;
        co_await engine::nextFrame();
    }
}

engine::Routine PreviewController::GimbalPanShot(engine::Ref<engine::Object>) {
    resetCamera();
    // The wait is what makes this function a coroutine.
    co_await engine::nextFrame();
}
