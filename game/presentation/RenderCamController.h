#pragma once
// The waiting-train overlay: while the player's train stands at a red signal because another train
// holds the path ahead, a card for each train waited for (name, destination, locomotive picture,
// distance to its next station) is drawn over the drive, and the other driving panels hide
// (renderCamEvent, isRenderCamActive).
//
// Watches start the overlay: a path watch after each path search of the player's train, and a
// red-signal watch each time the heads-up lamp turns red. A watch that finds the train standing at
// a red signal with a blocking train starts the card routine for that signal, at most one per
// signal at a time; it adds a card per pass and closes the overlay once the signal is no longer red
// or the player has missed the station or passed a red signal.
//
// What it reads of the player's supervisor (its path status and distance to the next signal) and of
// the doors (whether the stop's door work is done) comes through `playerPathStatus`,
// `signalDistance` and `doorTaskHandled`, which the registry fills.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "game/presentation/TrainWaitCardData.h"
#include "game/track/TrackItem.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainPathFinder.h"

class RenderCamController : public engine::Component {
    ENGINE_COMPONENT(RenderCamController)
  public:
    using RenderCamDelegate = engine::Event<bool>;

    static constexpr float kPollSeconds = 0.5f;
    static constexpr float kSignalRange = 200.0f;      // the red-signal watch acts this close
    static constexpr float kHiddenDistance = 5000.0f;  // a card this far from its station hides
    static constexpr float kCardWidth = 296.0f;
    static constexpr float kCardGap = 14.0f;
    // The supervisor's path statuses that end the overlay (missed the station, passed a red signal).
    static constexpr int kStationMissed = 2;
    static constexpr int kSignalMissed = 3;

    engine::Ref<engine::Canvas> container;
    engine::Ref<engine::Object> grid;
    std::vector<engine::Ref<engine::Object>> dependantTrainsList;
    RenderCamDelegate renderCamEvent;
    bool isRenderCamActive = false;
    engine::RoutineHandle distance;  // the running card-distance pass
    engine::Ref<TrainWaitCardData> activeCard;
    engine::Ref<engine::Object> currentTarget;
    std::vector<engine::Ref<TrainWaitCardData>> allCards;
    std::vector<engine::Ref<TrainWaitCardData>> trainwaitCard;  // the pool
    engine::Ref<TrainWaitCardData> temp;

    // Filled by the registry; unset: path status 1 (on its path), no signal near, doors handled.
    std::function<int()> playerPathStatus;
    std::function<float()> signalDistance;
    std::function<bool()> doorTaskHandled;

    // Lays the overlay out in code (canvas, title, a pool of `cards` cards) on a new child of `parent`.
    static RenderCamController* build(engine::Object* parent, int cards = 4);

    void Inititalize();
    void RenderCamNoPathFunc(TrainPathFinder* pathFinder);
    engine::Routine RenderCamNoPathRoutine(engine::Ref<TrainPathFinder> pathFinder);
    void SignalRendercamConditionFunc(TrainPathFinder* pathFinder, TrackItem* signal);
    engine::Routine SignalRendercamConditionRoutine(engine::Ref<TrainPathFinder> pathFinder,
                                                    engine::Ref<TrackItem> signal);
    void RenderCamSignalFunc(TrainPathFinder* pathFinder, TrackItem* signal);
    engine::Routine DependentTrainDisplayRoutine(engine::Ref<TrackItem> signal);
    void StoreDependentTrain();
    void AddCards();
    engine::Routine SetActiveCard();
    void TrainWaitOff();
    void ObjectDestory();
    void PauseEventFired(bool isPause);

    // Card routines running now (one per signal at most).
    int cardRoutines() const { return static_cast<int>(cardSignals_.size()); }

    template <class V>
    void fields(V& v) {
        v("container", container);
        v("grid", grid);
        v("isRenderCamActive", isRenderCamActive);
        v("trainwaitCard", trainwaitCard);
    }

  private:
    TrainPathFinder* planner() const;
    TrainController* blockingTrain() const;
    bool standing() const;
    int pathStatus() const { return playerPathStatus ? playerPathStatus() : 1; }
    // The signals whose card routine runs.
    std::vector<const TrackItem*> cardSignals_;
    engine::Ref<TrainPathFinder> planner_;
};
