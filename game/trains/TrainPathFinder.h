#pragma once
// The path planner on every train's locomotive point. It plans the train's route one stretch at a
// time: it searches the track network from the train (or from the end of its reserved path) toward
// the train's target station, ranks the candidates against the reservations of the moment, selects
// one, reserves its switches, platforms and signals and sets the signal aspects that follow. As the
// train passes the items of its path it releases them; drivers read the path through the queries.
// It drives a TrainController and implements the trains' TrainPlanner, so it is built with them.
//
//   startRoutine(planner->findAllPaths());          // one planning run, on any component
//   planner->pathFoundEvent.subscribe(this, [] { ... });
//   TrackItem* signal = planner->getNextSignalItem();
//
// A search spreads over frames: each branch walks one main track and waits a frame at every switch
// it can enter, while the switch opens a branch of its own onto the other track. Every search has a
// generation; branches of a search that has been given up or started anew stop at their next step
// without adding candidates or counting themselves off.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/EnumNames.h"
#include "game/track/PathType.h"
#include "game/track/PlatformController.h"
#include "game/track/SignalController.h"
#include "game/track/TrackItem.h"
#include "game/trains/TrainPlanner.h"

class TrainController;

// How far the selected path reaches.
ENGINE_ENUM(PathCompletionState, no_path = 0, half_path = 1, full_path = 2);
// The phase of a planning run.
ENGINE_ENUM(PathFinderStatus, idle = 0, started = 1, possibilities_found = 2, selected_path = 3);
// The re-planning timer's state; the re-planning pass writes it too.
ENGINE_ENUM(RefreshState, needs_refresh = 0, recently_refreshed = 1, not_refreshed = 2);
// Whether the train may run. Only no_path, running and train_stop are ever assigned.
ENGINE_ENUM(TrainPathStatus, no_path = 0, running = 1, subscription_stop = 2, train_stop = 3,
            track_change_stop = 4);

class TrainPathFinder : public engine::Component, public TrainPlanner {
    ENGINE_COMPONENT(TrainPathFinder)
  public:
    // A path takes at most this many diverging moves: a switch opens a branch while the path's
    // track_changes is at most kMaxTrackChanges - 1.
    static constexpr int kMaxTrackChanges = 5;
    // A half candidate is recorded only once its path holds this many items.
    static constexpr int kMinHalfPathItems = 3;
    // A candidate whose reservations are held by this many distinct trains is never selected.
    static constexpr int kMaxSubscribedTrains = 100;

    engine::Ref<TrainController> trainController;
    RefreshState refreshState = RefreshState::needs_refresh;
    PathCompletionState completion_state = PathCompletionState::no_path;
    std::vector<PathType> paths;                 // the candidates of the latest search
    std::optional<PathType> selected_path;       // reserved; items leave it as the train passes them
    std::optional<PathType> selected_path_temp;  // the candidate chosen by the latest selection
    TrainPathStatus train_state = TrainPathStatus::no_path;
    engine::Ref<TrainController> dependantTrain;  // the train this train waits for
    engine::Ref<TrackItem> dependantItem;         // the item dependantTrain holds (or stands at)
    engine::Event<> pathFoundEvent;
    std::int32_t pathFinder_threads = 0;     // search branches still running in the current search
    std::int32_t last_station_in_route = 0;  // player's train: last station of the planned route
    std::int32_t next_station = 0;           // player's train: next station of the stop list
    PathFinderStatus status = PathFinderStatus::idle;
    engine::Event<TrackItem*> trackItemCrossed;
    engine::Event<TrackItem*> trackItemCrossedInPath;
    bool shortListingPath = false;
    engine::RoutineHandle pathFinderRoutine;  // the most recently started search branch

    // The start routine: takes the train, waits for the drive to be initialised, starts the timer.
    void start() override;

    // --- planning run and search
    engine::Routine findAllPaths();
    // The search set-up of a planning run: starts the first branch and returns the search's generation.
    std::uint64_t startSearch(TrainController& tc);
    // Takes the chosen candidate: reserves it and makes it (or adds it to) the selected path.
    void takePath(TrainController& tc, PathType& chosen);
    engine::Routine FindPathInLoop(int dest, PathType path, TrackItem* current_node, Direction direction);
    engine::Routine handleTrackChangeItem(int dest, PathType path, TrackItem* current_node,
                                          Direction direction);
    bool checkStationConditions(PlatformController* platform, int destination) const;

    // --- ranking and selection
    engine::Routine shortListPaths();
    // One candidate's details from its items; stops at the first station that blocks it.
    void shortListCandidate(int i);
    void noteReservation(TrackItem& item, int i);
    // True (and the candidate marked no_way, logged with `platform`) when another train holds the
    // station or stands next to it.
    bool stationBlocked(TrackItem& item, int i, const std::string& platform);
    void setPathState(PathSelectState state, int i);
    // The ranking order: full paths first, then fewer max_subscriptions, fewer diverging moves,
    // fewer reserved switch ends and signals, then the order of recording. Four stable passes.
    static void rankCandidates(std::vector<PathType>& candidates);
    // The selected candidate (an element of `paths`), or null.
    PathType* selectPath();

    // --- reservation and aspects
    void getPermissionForPath(PathType& current_path);
    void refreshPath();
    void setNextSignalToRed(bool isSelected);
    TrackItem* getFirstSubscribedItem() const;
    static bool checkIfSubscribedBefore(TrackItem* train1, TrackItem* train2, TrackItem* item);

    // Sets dependantTrain and the item at which it holds this train; none clears both.
    void waitFor(TrainController* holder, TrackItem* at);

    // --- timer and passages
    engine::Routine refreshTimer();
    void track_item_crossed(TrackItem* item, TrackItem* _train, bool isCompartemnt) override;
    void itemCrossed(TrackItem* item) override;
    void ItemCrossedEvent(TrackItem* item) { trackItemCrossed.raise(item); }
    engine::Event<TrackItem*>& trackItemCrossedEvent() override { return trackItemCrossed; }
    TrainPathFinder* asPathFinder() override { return this; }

    // --- path queries (none changes anything)
    TrackItem* getNextItem(TrackItem* from) const;
    bool checkIfinPath(TrackItem* item) const;
    static bool FindIfPathExists(TrackItem* /*station*/, Direction /*direction*/) { return false; }
    TrackItem* getNextSignalItem() const;
    TrackItem* getNextSpeedLimitItem() const;
    TrackItem* getNextStationItem() const;
    TrackItem* getNextTrackChangeItem() const;
    // The query above for an item kind (switch end, board, station, signal); none for other kinds.
    TrackItem* getNextItemOfKind(TrackItemType type) const;
    float getDistanceToTrackChangeItem() const;
    float getDistanceToTrackChangeItem(TrackItem* item) const;
    float getDistanceToSignal() const;
    float getDistanceToStation() const;
    float getDistanceToSpeedLimitItem() const;
    // Keeps only the last item of the path (the destination stop point); reservations stay.
    void skipPathCalled();

    // --- helpers
    // The train's locomotive point (trainController, or the one on this object before the start).
    TrainController* train() const;
    // The locomotive point's own track item.
    TrackItem* trainItem() const;
    const std::string& trainName() const { return object().name; }
    bool hasSelectedPath() const { return selected_path.has_value(); }
    int selectedCount() const { return selected_path ? selected_path->count() : 0; }
    // The generation of the current (or latest) search.
    std::uint64_t searchGeneration() const { return searchGeneration_; }
    // Releases every reservation the train holds, sets its next signal Red, forgets its path and
    // starts a re-planning pass (TrackManager::unsubscribeAll).
    void unsubscribeAll();
    // Attaches a TrainPathFinder to every new locomotive point (TrainPlanner::setMaker) and registers
    // the component for prefab data.
    static void registerPlanner();

    template <class V>
    void fields(V& v) {
        v("trainController", trainController);
        v("refreshState", refreshState);
        v("completion_state", completion_state);
        v("train_state", train_state);
        v("dependantTrain", dependantTrain);
        v("pathFinder_threads", pathFinder_threads);
        v("last_station_in_route", last_station_in_route);
        v("next_station", next_station);
        v("status", status);
        v("shortListingPath", shortListingPath);
    }

  private:
    struct BranchToken;
    enum class Sought { signal, speedlimit, station, item };

    engine::Routine startSteps();
    void log(const std::string& text) const;
    bool isLogging() const;
    void guardedRefreshPath();
    // Starts a new search generation: older branches stop at their next step.
    void abandonSearch() { ++searchGeneration_; }
    void setAspect(SignalController* signal, SignalState state, const std::string& label);
    // The checks of a refresh at path item i, each naming the train waited for when it blocks: a
    // vehicle of another train beside the item (the train stops if fewer than three signals lie
    // before it), a signal or platform another train holds first, a switch another train holds
    // that this one may not follow through.
    bool blockedByTrainBeside(int i, TrainController* tc, TrackItem* own, std::size_t signalsBefore);
    bool blockedByHolder(TrackItem& item, const TrackItem* own);
    bool blockedAtSwitch(TrackItem& item, TrackItem* own);
    // The aspects a refresh gives the signals met: all clear (the last Yellow, the rest Green), or
    // held short of the item waited at (the last Red, the one before Yellow, the rest Green).
    void showPathClear(const std::vector<SignalController*>& signals);
    void showPathBlocked(const std::vector<SignalController*>& signals);
    // Another train holds the signal's earliest reservation, so its aspect is that train's to set
    // (on single track, a train coming the other way).
    bool heldByAnother(const TrackItem* signal) const;
    // The locomotive point; throws engine::NullReference when there is none.
    TrainController& trainRef() const;
    TrackItem* firstOfKind(TrackItemType kind) const;
    float distanceAlongPath(Sought sought, const TrackItem* target) const;
    float guardedDistance(const char* query, Sought sought, const TrackItem* target) const;

    std::uint64_t searchGeneration_ = 0;
};
