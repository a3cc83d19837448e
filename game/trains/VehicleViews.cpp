// What the cameras switch on the player's vehicles: the exterior and interior models, the
// instrument lighting, and the coaches heard from the camera's place.
#include <algorithm>
#include <map>
#include <optional>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/PngImage.h"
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

namespace {
// The instrument picture `<resources>/<path>.png`, read once while some panel shows it; none, with
// the reason in the log, when it cannot be read.
std::shared_ptr<engine::Texture> instrumentPicture(const std::string& path) {
    // Weak references let a picture go with its last user. The entry then fails to lock, and the
    // next request reads the file again. A failed read leaves the entry empty, so a later request
    // tries once more.
    static std::map<std::string, std::weak_ptr<engine::Texture>> read;
    if (auto kept = read[path].lock()) return kept;
    const auto file = engine::Paths::resources() / (path + ".png");
    auto bytes = engine::Files::readBytes(file);
    std::optional<engine::Texture> picture = bytes ? engine::decodePng(bytes.value()) : std::nullopt;
    if (!picture) {
        engine::log::warning("instrument picture " + file.string() + " cannot be read");
        return nullptr;
    }
    picture->name = path;
    auto texture = std::make_shared<engine::Texture>(std::move(*picture));
    read[path] = texture;
    return texture;
}
}  // namespace

void InteriorData::awake() {
    engine::Renderer* panel = Instrumesh.get();
    if (!panel || InstruTexture.empty()) return;
    // A copy per panel: each locomotive's instruments are lit on their own.
    auto shared = engine::MaterialLibrary::of(object().world()).load("InstrumentLight");
    // If the library has no such material, a new one of that name stands in, so InstruLight is set
    // either way.
    InstruLight = shared ? std::make_shared<engine::Material>(*shared)
                         : std::make_shared<engine::Material>("InstrumentLight");
    auto picture = instrumentPicture(InstruTexture);
    InstruLight->setMainTexture(picture);
    InstruLight->setTexture("_EmissionMap", picture);
    panel->setMaterial(InstruLight);
    // The panel starts unlit. This comes after InstruLight is set, because lightInstruments
    // prefers that copy over the panel's shared material.
    lightInstruments(false);
}

void InteriorData::lightInstruments(bool lit) {
    engine::Renderer* panel = Instrumesh.get();
    if (!panel) return;
    // Without an own copy, as when awake returned early for an empty InstruTexture, the colour
    // goes to the panel's shared material and shows on whatever else uses it.
    std::shared_ptr<engine::Material> m = InstruLight ? InstruLight : panel->sharedMaterial();
    if (!m) return;
    m->setColor("_EmissionColor", lit ? engine::colors::white : engine::colors::black);
}

void ExteriorSwitch::start() {
    startRoutine(waitForPlayer(), "ExteriorSwitch.start");
}

// Waits at least one frame even if the player's train already exists, then checks once a frame
// until it does, since collect reads the train's pattern.
engine::Routine ExteriorSwitch::waitForPlayer() {
    co_await engine::nextFrame();
    while (!Game::player) co_await engine::nextFrame();
    collect();
}

void ExteriorSwitch::collect() {
    const TrainData* train = Game::player ? Game::player->getComponent<TrainData>() : nullptr;
    const std::size_t count = train ? train->TrainPattern.size() : 0;
    // Both lists get one empty entry per vehicle, so index i means the same vehicle in each and a
    // missing part leaves its entry empty. Without a player train both lists end up empty.
    ExteriorModel.assign(count, {});
    InteriorModel.assign(count, {});
    const GameData* data = Game::gameData.get();
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    // playerJob keeps its earlier value when the game data, the catalogue or the engine's record
    // is missing.
    if (const EngineClass* e =
            data && catalogue ? catalogue->GetRecordFromID<EngineClass>(data->engine_id) : nullptr)
        playerJob = e->jobType;
    for (std::size_t i = 0; i < count; ++i) {
        const CompartmentData* vehicle = train->TrainPattern[i].get();
        if (!vehicle) continue;
        // On a goods job the exterior entries stay empty, so ExternalSwitchState leaves those
        // models as they are and switches just the interiors.
        if (playerJob != JobType::Goods)
            if (const auto* exterior = vehicle->getComponent<ExteriorData>())
                ExteriorModel[i] = exterior->DataExterior;
        if (const auto* interior = vehicle->getComponent<InteriorData>())
            InteriorModel[i] = interior->interior;
    }
}

// Exterior and interior models get opposite states: ON shows the exteriors and hides the
// interiors, and any other state does the reverse. Empty entries are passed over.
void ExteriorSwitch::ExternalSwitchState(ExteriorState exteriorstate) {
    const bool outside = exteriorstate == ExteriorState::ON;
    for (const auto& model : ExteriorModel)
        if (engine::Object* o = model.get()) o->setActive(outside);
    for (const auto& model : InteriorModel)
        if (engine::Object* o = model.get()) o->setActive(!outside);
}
