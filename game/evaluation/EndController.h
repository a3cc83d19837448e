#pragma once
// The end of a trip, exactly once whatever ends it. Every starter tests and sets `endGame`:
//
//   if (!endController->endGame)
//       endController->endGame = startRoutine(endController->EndGameRoutine(22));
//
// (TripEndHook::startEndGame does that for the lower folders.) The routine announces the end to the
// driving panels (climaxEvent), settles the trip's experience and credits, copies what the
// debriefing reads into the scenario record (the driving scene dies with the switch), shows the
// outcome card and opens the debriefing one second later, or the menus at once for a quit.
//
// Outcomes are the numbers of the messages that announce them: 22 completed, 13 buffer crash,
// 11 skipped station, 31 left the path, 0 quit. With --developer, key Z ends the trip as completed
// (through the same guard).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include "game/evaluation/MessageSystem.h"

// Whether the drive still runs; the computer-train drivers and the comfort samples read it.
enum class EndGameStates { Running = 0, Stopping = 1 };

class EndController : public engine::Component {
    ENGINE_COMPONENT(EndController)
  public:
    static constexpr int kCompleted = 22;
    static constexpr int kBufferCrash = 13;
    static constexpr int kSkippedStation = 11;
    static constexpr int kLeftPath = 31;
    static constexpr int kQuit = 0;
    // How long the outcome card stays before the debriefing opens.
    static constexpr float kDebriefingDelay = 1.0f;

    static EndGameStates EndGameState;
    static bool isClimax;
    // Raised once, with true, in the first step of the trip end.
    engine::Event<bool> climaxEvent;
    // The running trip end; empty until one has been started.
    engine::RoutineHandle endGame;
    int endCode = -1;  // the outcome of the trip end started, -1 before
    engine::Ref<MessageSystem> messageSystem;

    // The trip-end step of the registry's initialisation: the drive runs, no trip end yet, and the
    // trains' trip-end calls come here.
    void Initialise();
    // Ends the trip with an outcome (the caller starts it and keeps it in endGame).
    engine::Routine EndGameRoutine(int type);
    // Starts a trip end unless one has been started; false when one was already under way.
    bool startEndGame(int code);
    // Developer key Z.
    void update() override;

    // The analytics event of an outcome: the game mode's name in upper case and its one key.
    static std::string analyticsName();
    static std::string analyticsKey(int type);

    static void reset();

    template <class V>
    void fields(V& v) {
        v("endCode", endCode);
        v("messageSystem", messageSystem);
    }

  private:
    void openScene(int scene);
};
