/*
 * Finds the track registry by object name one second after start and refills its track list from
 * the children of the main track container. Setting the static trackManager is what lets the
 * waiting TrackItem::registration routines go on. publish never suspends, so those routines cannot
 * see the registry before its list is filled.
 */
#include "game/track/TrackChangeTechController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/track/TrackManager.h"
#include "game/track/TrackType.h"

ENGINE_REGISTER_COMPONENT(TrackChangeTechController)

engine::Ref<TrackManager> TrackChangeTechController::trackManager;

void TrackChangeTechController::start() {
    startRoutine(publishing(), "TrackChangeTechController.publishing");
}

engine::Routine TrackChangeTechController::publishing() {
    co_await engine::seconds(1.0f);
    publish();
}

void TrackChangeTechController::publish() {
    engine::Object* registry = engine::Object::find("TrackManager");
    trackManager.reset(registry ? registry->getComponent<TrackManager>() : nullptr);
    if (!trackManager) {
        engine::log::error("TrackChangeTechController: no object \"TrackManager\" with a track registry");
        return;
    }
    // Clearing keeps a second publish from listing tracks twice; when the container is missing,
    // the registry stays published with no tracks.
    trackManager->tracks.clear();
    engine::Object* container = engine::Object::find("main Splines");
    mainspline.reset(container);
    if (!container) {
        engine::log::error("TrackChangeTechController: no object \"main Splines\"");
        return;
    }
    for (engine::Object* child : container->children()) {
        if (TrackType* track = child->getComponent<TrackType>())
            trackManager->tracks.emplace_back(track);
        else
            engine::log::error("main track " + child->name + " has no TrackType");
    }
}
