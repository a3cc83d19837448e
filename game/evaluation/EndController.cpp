/*
 * Settles a finished trip and leads the player out of the driving scene. Initialise clears the
 * state and fills the TripEndHook functions, through which other code can start a trip end and ask
 * whether one is under way. The handle endGame is the guard against a second ending, and
 * startEndGame tests and sets it in one call. EndGameRoutine then runs over several frames: state
 * and scores first, then credits and the outcome message, and finally the scene switch, the save
 * and the analytics.
 */
#include "game/evaluation/EndController.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/EnumNames.h"
#include "engine/data/TextCase.h"
#include "engine/input/Input.h"
#include "game/content/DynamicLoad.h"
#include "game/core/Agenda.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/GooglePlayService.h"
#include "game/core/MainController.h"
#include "game/core/PlayerDetails.h"
#include "game/evaluation/MessageCard.h"
#include "game/evaluation/MessageSystem.h"
#include "game/evaluation/RunEvaluationHook.h"
#include "game/evaluation/TripEndHook.h"

ENGINE_REGISTER_COMPONENT(EndController)

EndGameStates EndController::EndGameState = EndGameStates::Running;
bool EndController::isClimax = false;

// The end state and isClimax are static and outlive a controller object, so they need a reset of
// their own.
void EndController::reset() {
    EndGameState = EndGameStates::Running;
    isClimax = false;
}

void EndController::Initialise() {
    EndGameState = EndGameStates::Running;
    endGame = {};
    endCode = -1;
    // The hooks hold a Ref instead of `this`, so one called after the controller is gone finds it
    // empty and answers false, gives an empty routine or does nothing. `stopping` needs no Ref
    // because it reads a static.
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
    // Nothing in this class empties endGame except Initialise, so a later call with another
    // outcome is refused and the first one stands.
    if (endGame) return false;
    endGame = startRoutine(EndGameRoutine(code), "EndController.EndGameRoutine");
    return true;
}

void EndController::update() {
    // The start is last in the condition, so it is tried only on a key press in developer mode,
    // and the log line appears only if it succeeded.
    if (world().developer() && engine::Input::instance().getKeyDown(engine::Key::Z) &&
        startEndGame(kCompleted))
        engine::log::debug("developer key Z: the trip ends as completed");
}

std::string EndController::analyticsName() {
    return engine::upperCase(engine::enumName(Game::gamemode));
}

std::string EndController::analyticsKey(int type) {
    // Anything other than 22 counts as failed, a quit (0) included.
    return type == kCompleted ? "Trip Completed" : "Trip Failed";
}

void EndController::openScene(int scene) {
    if (DynamicLoad* load = MainController::dynamicLoad.get()) {
        load->OpenScene(scene);
    } else {
        world().loadScene(scene);
    }
}

namespace {
// What the debriefing reads of the trip, kept in the scenario record: the driving scene and its
// controllers are gone once it opens.
void keepTripResults(GameData& data) {
    data.tripEndHour = data.timer;
    if (TripEndHook::stopsMade) data.tripStops = TripEndHook::stopsMade();
}
}  // namespace

engine::Routine EndController::EndGameRoutine(int type) {
    // The result is kept and the end state set.
    MainController::endResult = type;
    // Set before the first wait, so code that polls the `stopping` hook sees the end before any
    // score is settled.
    EndGameState = EndGameStates::Stopping;
    endCode = type;
    engine::log::debug("trip ended with code " + std::to_string(type));
    // Asks for the station-missed (8) and overspeeding (10) messages to be withdrawn; the first
    // has a duration of 100 seconds and would otherwise linger.
    RunEvaluationHook::dequeue(8);
    RunEvaluationHook::dequeue(10);
    if (climaxEvent.hasSubscribers()) {
        isClimax = true;
        climaxEvent.raise(true);
    }
    RunEvaluationHook::call(RunEvaluationHook::hideTaskBanner);
    // The comfort objectives are judged on the comfort the trip ends with.
    if (RunEvaluationHook::completedTask)
        RunEvaluationHook::completedTask(static_cast<int>(AgendaType::Comfort), 0);
    GameData* data = Game::gameData.get();
    if (data) {
        data->usedPermitGameplayGiven(data->payloadId);
        // Has to precede XpSystem and CreditsSystem, which are both given tripStops.
        keepTripResults(*data);
    }
    PlayerDetails* rules = MainController::playerDetails.get();
    if (rules && data) {
        // The trip values as the scores hold them (the scenario record's ScoreData keeps the penalty
        // as a third of its sum, and comfort and timeliness before they are raised to 0).
        std::vector<TripScore> scores;
        for (const ::ScoreData& s : data->scoreRecords) scores.push_back({s.type, s.collectiveScore});
        rules->XpSystem(scores, data->tripStops);
    }
    co_await engine::nextFrame();

    // Credits for the trip.
    if (rules && data)
        rules->CreditsSystem(type, Game::gamemode == GameMode::career_mode ? 0 : 1, data->tripStops);
    // Emptying the list as well as hiding the cards makes room for the outcome card: messageQueue
    // rejects a phrase found in activeCards, and the panel's update holds back while too many are
    // listed.
    if (MessageSystem* messages = messageSystem.get()) {
        for (auto& card : messages->activeCards)
            if (MessageCard* c = card.get()) c->object().setActive(false);
        messages->activeCards.clear();
    }
    int scene = 3;
    // A quit calls gameOver without using its answer and goes straight to scene 1. For other
    // outcomes the answer decides whether a message is queued, and the extra frame gives the
    // panel's update a chance to pick it up before the delay.
    if (type == kQuit) {
        if (TripEndHook::gameOver) TripEndHook::gameOver();
        if (DynamicLoad* load = MainController::dynamicLoad.get()) load->Initialize();
        scene = 1;
    } else {
        if (TripEndHook::gameOver && TripEndHook::gameOver()) {
            if (TripEndHook::messageQueue) TripEndHook::messageQueue(type);
            co_await engine::nextFrame();
        }
        co_await engine::seconds(kDebriefingDelay);
    }
    // Closing steps.
    openScene(scene);
    if (TripEndHook::emergencyBrake) TripEndHook::emergencyBrake();
    GooglePlayService::SaveGame();
    MainController::AnalyticsScreen(analyticsName(), analyticsKey(type));
}
