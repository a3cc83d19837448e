#pragma once
// The end of a trip, as far as the driving scene needs it before the debriefing exists: the end
// code goes to MainController::endResult, the trip's experience and credits are settled, the payload
// counts as a used permit, and the menu (code 0, quit) or the debriefing (any other code) opens.
//
//   if (!endController->endGame)
//       endController->endGame = startRoutine(endController->EndGameRoutine(22));
//
// End codes are the numbers of the messages that announce them: 22 completed, 13 buffer crash,
// 11 skipped station, 31 left the path, 0 quit.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Whether the drive still runs; the computer-train drivers read it every frame.
enum class EndGameStates { Running = 0, Stopping = 1 };

class EndController : public engine::Component {
    ENGINE_COMPONENT(EndController)
  public:
    static constexpr int kCompleted = 22;
    static constexpr int kBufferCrash = 13;
    static constexpr int kSkippedStation = 11;
    static constexpr int kLeftPath = 31;
    static constexpr int kQuit = 0;
    // How long the trip's last message stays before the debriefing opens.
    static constexpr float kDebriefingDelay = 3.0f;

    static EndGameStates EndGameState;
    // The running trip end; empty until one has been started.
    engine::RoutineHandle endGame;
    int endCode = -1;  // the code of the trip end started, -1 before

    // The trip-end step of the registry's initialisation: the drive runs, no trip end yet, and the
    // trains' trip-end calls come here.
    void Initialise();
    // Ends the trip with an end code (the caller starts it and keeps it in endGame).
    engine::Routine EndGameRoutine(int code);
    // Starts a trip end unless one has been started; false when one was already under way.
    bool startEndGame(int code);

    static void reset();

    template <class V>
    void fields(V& v) {
        v("endCode", endCode);
    }
};
