#include "game/evaluation/EndController.h"

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/content/DynamicLoad.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PlayerDetails.h"
#include "game/evaluation/TripEndHook.h"

ENGINE_REGISTER_COMPONENT(EndController)

EndGameStates EndController::EndGameState = EndGameStates::Running;

void EndController::reset() {
    EndGameState = EndGameStates::Running;
}

void EndController::Initialise() {
    EndGameState = EndGameStates::Running;
    endGame = {};
    endCode = -1;
    engine::Ref<EndController> self(this);
    TripEndHook::endGameStarted = [self] { return self && static_cast<bool>(self->endGame); };
    TripEndHook::endGameRoutine = [self](int code) {
        return self ? self->EndGameRoutine(code) : engine::Routine();
    };
    TripEndHook::keepEndGame = [self](engine::RoutineHandle handle) {
        if (EndController* c = self.get()) c->endGame = handle;
    };
    TripEndHook::stopping = [] { return EndGameState == EndGameStates::Stopping; };
}

bool EndController::startEndGame(int code) {
    if (endGame) return false;
    endGame = startRoutine(EndGameRoutine(code), "EndController.EndGameRoutine");
    return true;
}

namespace {
void openScene(engine::World& world, int scene) {
    if (DynamicLoad* load = MainController::dynamicLoad.get()) {
        load->OpenScene(scene);
    } else {
        world.loadScene(scene);
    }
}
}  // namespace

engine::Routine EndController::EndGameRoutine(int code) {
    EndGameState = EndGameStates::Stopping;
    endCode = code;
    MainController::endResult = code;
    engine::log::debug("trip ended with code " + std::to_string(code));
    GameData* data = Game::gameData.get();
    if (PlayerDetails* rules = MainController::playerDetails.get(); rules && data) {
        std::vector<TripScore> scores;
        for (std::size_t i = 0; i < data->ScoreData.size() && i < kScoreTypeCount; ++i)
            scores.push_back({static_cast<ScoreType>(i), data->ScoreData[i]});
        rules->XpSystem(scores, data->stationStopped);
        rules->CreditsSystem(code, Game::gamemode == GameMode::career_mode ? 0 : 1, data->stationStopped);
    }
    if (data) data->usedPermitGameplayGiven(data->payloadId);
    engine::World& w = world();
    if (code == kQuit) {
        openScene(w, 1);
        co_return;
    }
    co_await engine::seconds(kDebriefingDelay);
    openScene(w, 3);
}
