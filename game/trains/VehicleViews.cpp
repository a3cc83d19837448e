// What the cameras switch on the player's vehicles: the exterior and interior models, the
// instrument lighting, and the coaches heard from the camera's place.
#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "game/core/AllAssetManager.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/ExteriorData.h"
#include "game/trains/ExteriorSwitch.h"
#include "game/trains/InteriorData.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainSoundManager.h"

void InteriorData::awake() {
    engine::Renderer* panel = Instrumesh.get();
    if (!panel || InstruTexture.empty()) return;
    InstruLight = std::make_shared<engine::Material>("InstrumentLight");
    panel->setMaterial(InstruLight);
    lightInstruments(false);
}

void InteriorData::lightInstruments(bool lit) {
    engine::Renderer* panel = Instrumesh.get();
    if (!panel) return;
    std::shared_ptr<engine::Material> m = InstruLight ? InstruLight : panel->sharedMaterial();
    if (!m) return;
    m->setColor("_EmissionColor", lit ? engine::colors::white : engine::colors::black);
}

void ExteriorSwitch::start() {
    startRoutine(waitForPlayer(), "ExteriorSwitch.start");
}

engine::Routine ExteriorSwitch::waitForPlayer() {
    co_await engine::nextFrame();
    while (!Game::player) co_await engine::nextFrame();
    collect();
}

void ExteriorSwitch::collect() {
    const TrainData* train = Game::player ? Game::player->getComponent<TrainData>() : nullptr;
    const std::size_t count = train ? train->TrainPattern.size() : 0;
    ExteriorModel.assign(count, {});
    InteriorModel.assign(count, {});
    const GameData* data = Game::gameData.get();
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    if (const EngineClass* e =
            data && catalogue ? catalogue->GetRecordFromID<EngineClass>(data->engine_id) : nullptr)
        playerJob = e->jobType;
    for (std::size_t i = 0; i < count; ++i) {
        const CompartmentData* vehicle = train->TrainPattern[i].get();
        if (!vehicle) continue;
        if (playerJob != JobType::Goods)
            if (const auto* exterior = vehicle->getComponent<ExteriorData>())
                ExteriorModel[i] = exterior->DataExterior;
        if (const auto* interior = vehicle->getComponent<InteriorData>())
            InteriorModel[i] = interior->interior;
    }
}

void ExteriorSwitch::ExternalSwitchState(ExteriorState exteriorstate) {
    const bool outside = exteriorstate == ExteriorState::ON;
    for (const auto& model : ExteriorModel)
        if (engine::Object* o = model.get()) o->setActive(outside);
    for (const auto& model : InteriorModel)
        if (engine::Object* o = model.get()) o->setActive(!outside);
}
