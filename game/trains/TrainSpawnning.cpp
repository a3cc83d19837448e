/*
 * Copies a stored test set, works out its vehicles' centres from their lengths and places them
 * over the following frames. start fills Train_Model and Train_Model_Position with matching
 * indices, then launches TrainSpawn, which reads both by that index. Each spline controller gets
 * its spline in start, before the routine sets a position on it.
 */
#include "game/trains/TrainSpawnning.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/spline/SplineComponents.h"
#include "engine/spline/SplineController.h"
#include "game/trains/TrainLength.h"

namespace {

// A vehicle without a TrainLength counts as zero long, so its neighbours are laid out as if it
// took no room.
float halfLength(engine::Object& vehicle) {
    if (auto* l = vehicle.getComponent<TrainLength>()) return l->length * 0.5f;
    engine::log::debug("TrainSpawnning: " + vehicle.name + " has no TrainLength");
    return 0.0f;
}

}  // namespace

void TrainSpawnning::start() {
    // The test set's vehicles carry these; make sure its prefab can name them.
    engine::registerSplineComponents();
    engine::ComponentRegistry::registerComponent<TrainLength>("TrainLength");

    engine::Object* set = engine::Resources::load(testSetPath);
    engine::Object* model = set ? set->child("EngineModel") : nullptr;
    if (!model) {
        engine::log::error(std::string("TrainSpawnning: no EngineModel in ") + testSetPath);
        return;
    }
    engine_model.reset(engine::instantiate(*model));
    engine_model->setActive(true);

    Train_Model.clear();
    Train_Model_Position.clear();
    for (engine::Object* vehicle : engine_model->children()) {
        Train_Model.emplace_back(vehicle);
        if (auto* controller = vehicle->getComponent<engine::SplineController>())
            controller->setSpline(Track.get());
        else
            engine::log::debug("TrainSpawnning: " + vehicle->name + " has no spline controller");
    }
    // Each centre builds on the one before, so the order matters. With Position 100 and lengths 20
    // and 10, the centres are 100 + 10 = 110 and 110 + 10 + 5 = 125.
    for (std::size_t i = 0; i < Train_Model.size(); ++i) {
        if (i == 0)
            Train_Model_Position.push_back(static_cast<float>(Position) + halfLength(*Train_Model[0]));
        else
            Train_Model_Position.push_back(Train_Model_Position[i - 1] + halfLength(*Train_Model[i - 1]) +
                                           halfLength(*Train_Model[i]));
    }
    startRoutine(TrainSpawn(), "TrainSpawnning.TrainSpawn");
}

engine::Routine TrainSpawnning::TrainSpawn() {
    for (std::size_t i = 0; i < Train_Model.size(); ++i) {
        co_await engine::nextFrame();
        co_await engine::nextFrame();
        engine::Object* vehicle = Train_Model[i].get();
        // A vehicle gone by now is passed over after its two frames, so the ones behind it keep
        // their turn.
        if (!vehicle || i >= Train_Model_Position.size()) continue;
        if (auto* controller = vehicle->getComponent<engine::SplineController>()) {
            controller->setPosition(Train_Model_Position[i]);
            controller->place();
        }
    }
}
