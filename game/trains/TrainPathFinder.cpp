/*
 * Plans a train's way over the track, reserves the items on it and sets the signals ahead of the
 * train to match. A timer either refreshes the signals of the path in use or starts a planning
 * run, which searches, ranks the candidates, selects one and reserves its items. The search forks
 * at switches into routines that run across frames and share one candidate list, one branch
 * counter and one generation number, so a step that resumes after a wait first checks that its
 * search is still current. As vehicles pass items, the matching reservations are given back and
 * the items leave the path, and the manager is asked to refresh the trains. The remaining queries
 * read distances and next items from what is left of the path.
 */
#include "game/trains/TrainPathFinder.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/track/ConnectingTrack.h"
#include "game/track/PlayerStopList.h"
#include "game/track/SignalController.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/track/TrackType.h"
#include "game/trains/TrainController.h"

ENGINE_REGISTER_COMPONENT(TrainPathFinder)

namespace {

// The slot numbers index two parallel arrays of the train controller, is_item_exist and
// track_item, so the item kind's enum value has to match its place in both.
constexpr int kSlotTrackChange = static_cast<int>(TrackItemType::trackchange);
constexpr int kSlotStation = static_cast<int>(TrackItemType::station);
constexpr int kSlotSignal = static_cast<int>(TrackItemType::Signal);

// Used for log texts, so a missing item yields a word instead of a null access.
std::string nameOf(const TrackItem* item) {
    return item ? item->name() : std::string("none");
}

std::string parentNameOf(const TrackItem* item) {
    if (!item) return "none";
    const engine::Object* parent = item->object().parent();
    return parent ? parent->name : std::string("none");
}

// The spline of an item's parent object: for a switch end, its switch's connecting track.
const engine::Spline& parentSpline(const TrackItem& item) {
    // A missing parent and a parent without a spline end in the same exception. Distance queries
    // rely on it: they catch it and report 0, or for the station distance skip this one length.
    const engine::Object* parent = item.object().parent();
    const engine::Spline* spline = parent ? parent->getComponent<engine::Spline>() : nullptr;
    if (!spline) throw std::runtime_error("item " + item.name() + " has no spline on its parent object");
    return *spline;
}

SignalController* signalOf(const TrackItem* item) {
    return item ? item->getComponent<SignalController>() : nullptr;
}

// Null both for no train and for a train whose point carries no planner, so callers test one
// result.
TrainPathFinder* plannerOf(const TrainController* train) {
    return train ? train->getComponent<TrainPathFinder>() : nullptr;
}

// An ascending pass sort that moves an element only past a strictly greater neighbour: a bubble
// sort of count - 1 passes over adjacent pairs, hence stable.
template <class Key>
void stablePasses(std::vector<PathType>& list, Key key) {
    // With keys 2, 1, 1 the first pass moves the 2 to the end and leaves the two equal entries in
    // their old order. An empty list runs no pass, because the bound is written as pass + 1 < n
    // and cannot wrap below zero.
    const std::size_t n = list.size();
    for (std::size_t pass = 0; pass + 1 < n; ++pass)
        for (std::size_t j = 0; j + 1 < n; ++j)
            if (key(list[j + 1]) < key(list[j])) std::swap(list[j], list[j + 1]);
}

// Ahead of the locomotive point: forward and before the item, or backward and beyond it.
bool isAheadOf(const TrainController& train, const TrackItem& item) {
    // An item at exactly the train's position counts as not ahead in either direction, since both
    // comparisons are strict.
    return train.direction == Direction::forward ? train.current_position < item.track_position
                                                 : train.current_position > item.track_position;
}

// The first switch end of the path at which the train's reservation takes the connecting track, on
// the track of the train's track-change item and ahead of the train. With `seenOnly`, none while the
// train sees no track-change item. Throws engine::NullReference when that item is gone.
TrackItem* switchAhead(const PathType& path, const TrainController& tc, bool seenOnly) {
    // The train's own item identifies it in the switch's subscription queue, so a switch is
    // considered only if getSwitchState accepts this train.
    TrackItem* own = tc.ownItem();
    for (std::size_t i = 0; i < path.path.size(); ++i) {
        TrackItem* item = path.path[i].get();
        if (!item || item->trackItemType != TrackItemType::trackchange) continue;
        ConnectingTrack* sw = item->connectingTrack();
        if (!sw || !sw->getSwitchState(own)) continue;
        // Only the end the path turns onto the connecting track at: the end it comes off by is
        // already on the train's way (it lies a hair ahead as the train leaves the switch).
        if (i + 1 >= path.path.size() || sw->otherEnd(item) != path.path[i + 1].get()) continue;
        if (seenOnly && !tc.is_item_exist[kSlotTrackChange]) continue;
        // The dereference is the line that throws when the slot is empty, which is why both
        // callers wrap the call in a try block.
        const TrackItem& ahead = *tc.track_item[kSlotTrackChange];
        // Positions are comparable only on one track, so the track check has to come before the
        // isAheadOf test.
        if (ahead.connected_track.get() != item->connected_track.get()) continue;
        if (!isAheadOf(tc, *item)) continue;
        return item;
    }
    return nullptr;
}

// Whether the path turns onto a switch's connecting track at item i: item i is a switch end and
// the next item is the same switch's other end.
bool divergesAt(const PathType& path, int i) {
    // The last item of a path can't diverge, as there is no following item to compare with the
    // switch's other end.
    const TrackItem* item = path.itemAt(i);
    if (!item || item->trackItemType != TrackItemType::trackchange || i + 1 >= path.count()) return false;
    const ConnectingTrack* sw = item->connectingTrack();
    return sw && path.itemAt(i + 1) && sw->otherEnd(item) == path.itemAt(i + 1);
}

const PathDetails& detailsOf(const PathType& p) {
    // A static object, so the returned reference stays valid after the call for a candidate that
    // has no details yet.
    static const PathDetails none;
    return p.path_details ? *p.path_details : none;
}

}  // namespace

// Counts a search branch off when it ends, whichever way it ends (an exception or a stop too), as
// long as its search is still the current one. A branch of an older search counts nothing.
struct TrainPathFinder::BranchToken {
    // The planner can be destroyed while a branch waits for its next frame. The reference then
    // reads null, and the token neither counts nor reports itself current.
    engine::Ref<TrainPathFinder> owner;
    std::uint64_t generation;
    bool counted = true;

    // Captures the generation at the start of the branch. The token only subtracts from the
    // counter: the matching addition is made beforehand by startSearch or handleTrackChangeItem.
    explicit BranchToken(TrainPathFinder* planner) : owner(planner), generation(planner->searchGeneration_) {}
    BranchToken(const BranchToken&) = delete;
    BranchToken& operator=(const BranchToken&) = delete;
    ~BranchToken() { finish(); }

    // Branches call this after a wait and before they write to the shared candidate list, because
    // a newer search may have cleared that list and begun filling it again.
    bool current() const {
        TrainPathFinder* p = owner.get();
        return p && p->searchGeneration_ == generation;
    }
    // The flag is cleared first, so an explicit finish followed by the destructor subtracts one
    // and not two.
    void finish() {
        if (!counted) return;
        counted = false;
        if (current()) owner->pathFinder_threads -= 1;
    }
    // Gives the count up without subtracting, for a branch whose search has been replaced: the
    // counter by then belongs to the newer search.
    void drop() { counted = false; }
};

// ---------------------------------------------------------------- helpers

TrainController* TrainPathFinder::train() const {
    // Falls back to a lookup on the same object, so the planner also works before startSteps has
    // stored the reference or after that reference has gone.
    if (TrainController* t = trainController.get()) return t;
    return getComponent<TrainController>();
}

TrackItem* TrainPathFinder::trainItem() const {
    TrainController* t = train();
    return t ? t->ownItem() : nullptr;
}

bool TrainPathFinder::isLogging() const {
    TrainController* t = train();
    return t && t->isLog;
}

void TrainPathFinder::log(const std::string& text) const {
    if (isLogging()) engine::log::debug(text);
}

// Only the head of the queue matters. With the queue [other, own] the signal is held by another;
// with [own, other] or an empty queue it is not. The signal must not be null.
bool TrainPathFinder::heldByAnother(const TrackItem* signal) const {
    return signal->getSubscribedNumber() > 0 && signal->getSubscribedItem(0) != trainItem();
}

void TrainPathFinder::setAspect(SignalController* signal, SignalState state, const std::string& label) {
    if (signal) signal->changeSignalState(state, label);
}

// For code that can't go on without a train. The exception is caught by the public distance and
// switch queries, which turn it into 0 or null.
TrainController& TrainPathFinder::trainRef() const {
    TrainController* t = train();
    if (!t) throw engine::NullReference("planner " + trainName() + " has no train");
    return *t;
}

// The path is kept in travel order and track_item_crossed takes passed items out, so the first
// match is the nearest one still in the path.
TrackItem* TrainPathFinder::firstOfKind(TrackItemType kind) const {
    if (!selected_path) return nullptr;
    for (const auto& r : selected_path->path)
        if (TrackItem* item = r.get(); item && item->trackItemType == kind) return item;
    return nullptr;
}

// The refresh is called from routines that have to live on. Catching here keeps one failing item
// from ending the timer loop or leaving a planning run before it sets its status back to idle.
void TrainPathFinder::guardedRefreshPath() {
    try {
        refreshPath();
    } catch (const std::exception& e) {
        engine::log::error(std::string("refreshPath failed: ") + e.what());
    }
}

void TrainPathFinder::unsubscribeAll() {
    if (TrackManager* manager = TrackChangeTechController::trackManager.get())
        manager->unsubscribeAll(train());
}

// Returns an existing planner rather than adding a second one, as two on one point would each run
// their own timer and reserve for the same train.
void TrainPathFinder::registerPlanner() {
    TrainPlanner::setMaker([](engine::Object& point) -> engine::Component* {
        if (auto* existing = point.getComponent<TrainPathFinder>()) return existing;
        return point.addComponent<TrainPathFinder>();
    });
}

// ---------------------------------------------------------------- start and timer

void TrainPathFinder::start() {
    startRoutine(startSteps(), "TrainPathFinder.start");
}

// The states are set before the first wait, so other code sees defined values in the frames before
// the game is initialised. The timer starts only once it is.
engine::Routine TrainPathFinder::startSteps() {
    refreshState = RefreshState::recently_refreshed;
    train_state = TrainPathStatus::no_path;
    completion_state = PathCompletionState::no_path;
    trainController.reset(getComponent<TrainController>());
    co_await engine::nextFrame();
    while (!Game::isInitialised) co_await engine::nextFrame();
    startRoutine(refreshTimer(), "TrainPathFinder.refreshTimer");
}

engine::Routine TrainPathFinder::refreshTimer() {
    for (;;) {
        // startSteps leaves recently_refreshed behind, so the first pass skips this block and the
        // first planning comes only after the waits below.
        if (refreshState != RefreshState::recently_refreshed) {
            switch (completion_state) {
                case PathCompletionState::full_path:
                    guardedRefreshPath();
                    break;
                case PathCompletionState::half_path: {
                    guardedRefreshPath();
                    TrainController* t = train();
                    // A half path is extended early for a superfast train, otherwise only when it
                    // runs short: with 6 items left a search starts, with 7 the signals are merely
                    // refreshed.
                    const bool superfast = t && t->trainType == TrainType::superfast;
                    if (superfast || (selected_path && selected_path->count() <= 6))
                        startRoutine(findAllPaths(), "TrainPathFinder.findAllPaths");
                    break;
                }
                case PathCompletionState::no_path:
                    startRoutine(findAllPaths(), "TrainPathFinder.findAllPaths");
                    break;
            }
        }
        // Marks the start of a 4 second interval. Line by line the state then moves to
        // not_refreshed unless other code has changed it during the wait, in which case that
        // change is kept.
        refreshState = RefreshState::recently_refreshed;
        co_await engine::seconds(4.0f);
        if (refreshState == RefreshState::recently_refreshed) refreshState = RefreshState::not_refreshed;
        // A train without a path plans again after 2 s: nothing else may ever wake it (a train
        // waiting for a platform that trains standing still hold would otherwise wait for good).
        while (refreshState == RefreshState::not_refreshed) {
            if (selected_path) {
                // The random length keeps trains that were created together from refreshing in the
                // same frame again and again.
                co_await engine::seconds(engine::Random::range(1.1f, 2.2f));
                break;
            }
            co_await engine::seconds(2.0f);
        }
        co_await engine::nextFrame();
    }
}

// ---------------------------------------------------------------- planning run

engine::Routine TrainPathFinder::findAllPaths() {
    // The run may belong to another component: it ends quietly once this planner is gone.
    engine::Ref<TrainPathFinder> self(this);
    // Fetched again after the waits below, since the controller may have gone in the meantime.
    TrainController* tc = train();
    // Reversing, or nowhere to go.
    if (!tc || tc->isReverse || tc->target_station == -1) co_return;

    if (status == PathFinderStatus::idle && completion_state != PathCompletionState::full_path) {
        status = PathFinderStatus::started;
        co_await engine::nextFrame();
        if (!self || !(tc = train())) co_return;
        if (selected_path && completion_state == PathCompletionState::full_path) unsubscribeAll();
    }

    if (status == PathFinderStatus::started) {
        if (completion_state == PathCompletionState::full_path) {
            // A full path needs no search; without a branch nothing would ever count the search off.
            status = PathFinderStatus::idle;
            log("search skipped: the path is full");
            co_await engine::nextFrame();
            co_return;
        }
        // The run keeps its own copy of the generation. Comparing it with the member each frame
        // tells the run whether a newer search has taken over.
        const std::uint64_t generation = startSearch(*tc);
        // Wait for the branches. The run ends when its search is given up (a passed item) or
        // replaced by a newer run's search.
        for (;;) {
            // The null test comes first, because the other two conditions read members of this
            // planner.
            if (!self || searchGeneration_ != generation || status != PathFinderStatus::started) co_return;
            // Zero means the straight branches and the ones forked at switches have ended, so the
            // candidate list is complete.
            if (pathFinder_threads < 1) break;
            co_await engine::nextFrame();
        }
        if (pathFinderRoutine) stopRoutine(pathFinderRoutine);
        pathFinderRoutine = {};
        log("path finding done");
        status = PathFinderStatus::possibilities_found;
        co_await engine::nextFrame();
    } else {
        co_await engine::nextFrame();
    }
    if (!self || !(tc = train())) co_return;

    // The status is read again after a wait: an item passed in the last frame sets it to idle, and
    // the candidates, which start from the old position, must not be used.
    if (status != PathFinderStatus::possibilities_found) {
        co_await engine::nextFrame();
        co_return;
    }
    // Ranking.
    shortListingPath = true;
    selected_path_temp.reset();
    startRoutine(shortListPaths(), "TrainPathFinder.shortListPaths");
    while (shortListingPath) {
        co_await engine::nextFrame();
        if (!self) co_return;
    }
    // The result points into the candidate list, which a new search clears. It is therefore handed
    // to takePath, which copies it, before the next wait.
    PathType* chosen = selectPath();
    if (!chosen) {
        // The status stays possibilities_found here, so the next run goes straight to ranking the
        // candidates still in the list, against the reservations of that moment.
        log("route not selected");
        setNextSignalToRed(false);
        co_await engine::nextFrame();
        co_return;
    }
    takePath(*tc, *chosen);
    co_await engine::nextFrame();
    if (!self) co_return;
    guardedRefreshPath();
    train_state = TrainPathStatus::running;
    if (selected_path) pathFoundEvent.raise();
    status = PathFinderStatus::idle;
    co_await engine::nextFrame();
}

// Prepares the shared search state and starts the first branch, returning the generation the
// caller has to watch. The old search must be abandoned before the list is cleared and the counter
// set, or its branches would add to the new results.
std::uint64_t TrainPathFinder::startSearch(TrainController& tc) {
    const int dest = tc.target_station;
    if (tc.isPlayer) {
        PlayerStopList stops{last_station_in_route, next_station};
        // The record is read into a copy, so a failed read leaves the stops known so far in place.
        if (PlayerStopList::read(stops)) {
            last_station_in_route = stops.last_station_in_route;
            next_station = stops.next_station;
        } else {
            engine::log::error("train" + trainName() + " has no scenario record for its stop list");
        }
    }
    // A new search: branches of any older one stop at their next step.
    abandonSearch();
    // Read after abandonSearch, so that this run and the branches it starts compare against the
    // same number.
    const std::uint64_t generation = searchGeneration_;
    paths.clear();
    pathFinderRoutine = {};
    // Counts the first branch. It is set before that branch starts, because a branch without a
    // track finishes within the starting call and would otherwise be counted off too early.
    pathFinder_threads = 1;
    // The first branch, from the train or from the end of its half path, in the direction recorded
    // there (a swapped-direction switch on the way has turned it).
    TrackItem* from = trainItem();
    Direction direction = tc.direction;
    // A half path ends at a platform, so the new part begins with the item after that platform and
    // the platform is not reserved twice.
    if (completion_state == PathCompletionState::half_path && selected_path && selected_path->count() > 0) {
        from = selected_path->lastItem();
        direction = selected_path->directionAt(selected_path->count() - 1);
    }
    pathFinderRoutine =
        startRoutine(FindPathInLoop(dest, PathType(), from, direction), "TrainPathFinder.FindPathInLoop");
    return generation;
}

// Copies the candidate, reserves it and only then joins it to the path in use. The steps run
// without a wait, so no other routine sees a path that is reserved in part.
void TrainPathFinder::takePath(TrainController& tc, PathType& chosen) {
    selected_path_temp = chosen;
    status = PathFinderStatus::selected_path;
    selected_path_temp->removeTrains();
    if (TrackItem* first = selected_path_temp->count() > 0 ? selected_path_temp->itemAt(0) : nullptr;
        first && first->trackItemType == TrackItemType::station) {
        // The comparison with the station the train sees ahead only produces log entries; the path
        // is taken either way.
        TrackItem* ahead = tc.is_item_exist[kSlotStation] ? tc.track_item[kSlotStation].get() : nullptr;
        if (!ahead) {
            engine::log::error("train" + trainName() + "station not found " + first->name());
        } else if (ahead != first) {
            engine::log::error("train" + trainName() + "station not the same " + first->name());
        }
    }
    // Works on the new part alone. For a half path of 5 items extended by 4, only the 4 new ones
    // are subscribed, as the train already stands in the queues of the others.
    getPermissionForPath(*selected_path_temp);
    // A half path grows by the new part; otherwise the new path replaces the old.
    if (completion_state == PathCompletionState::half_path && selected_path) {
        // Items and directions are parallel lists, so they have to grow together: directionAt(i)
        // belongs to itemAt(i).
        for (int i = 0; i < selected_path_temp->count(); ++i) {
            selected_path->path.push_back(selected_path_temp->path[static_cast<std::size_t>(i)]);
            selected_path->directions.push_back(selected_path_temp->directions[static_cast<std::size_t>(i)]);
        }
    } else {
        selected_path = *selected_path_temp;
    }
    // Taken from the new part, whose end is now the end of the whole path. A half path thus
    // becomes full once an extension reaches the destination.
    completion_state =
        selected_path_temp->isFullyFound ? PathCompletionState::full_path : PathCompletionState::half_path;
}

// ---------------------------------------------------------------- search

engine::Routine TrainPathFinder::FindPathInLoop(int dest, PathType path, TrackItem* current_node,
                                                Direction direction) {
    // Created before anything else, so that a branch with no start item or no track is counted off
    // as well.
    BranchToken token(this);
    engine::Ref<TrackItem> node(current_node);
    TrainController* tc = train();
    engine::Ref<TrackType> track(node ? TrackType::of(node->connected_track.get()) : nullptr);
    const bool isPlayer = tc && tc->isPlayer;
    bool firstScan = true;

    // One pass scans the current track up to the next switch end, and the following pass continues
    // behind it on the same track. The connecting track is left to a branch of its own.
    while (node && track) {
        bool met = false;
        bool atSwitch = false;
        bool ended = false;
        // The reference to the item list is taken anew in each pass and is not used after the wait
        // below, so items added between frames cause no stale access.
        const auto& items = track->track_items;
        const int n = static_cast<int>(items.size());
        for (int k = 0; k < n && !ended && !atSwitch; ++k) {
            // Walks the list in the direction of travel. With 5 items, backward travel maps k = 0,
            // 1, 2 to the indices 4, 3, 2.
            const int index = direction == Direction::forward ? k : n - 1 - k;
            TrackItem* item = items[static_cast<std::size_t>(index)].get();
            if (!met) {
                // Skips what lies behind the start item. If the start item isn't on this track,
                // the scan adds nothing and the branch ends.
                if (!item || item != node.get()) continue;
                met = true;
                // A branch that starts at a switch end takes the end itself as its first item.
                const bool takeStart = firstScan && item->trackItemType == TrackItemType::trackchange;
                firstScan = false;
                if (!takeStart) continue;
            }
            // Vehicles are track items too, but they move, so they never become part of a path.
            if (!item || item->isTrainPoint()) continue;
            if (TrackItem* last = path.lastItem(); last == item) {
                engine::log::error("same item added again" + trainName() + " i value " +
                                   std::to_string(index) + "\nitem1:" + nameOf(last) +
                                   " parent:" + parentNameOf(last) + "\n item2:" + nameOf(item) +
                                   " parent:" + parentNameOf(last));
            }
            path.Add(item, direction);

            if (item->trackItemType == TrackItemType::station) {
                PlatformController* platform = item->getComponent<PlatformController>();
                // A platform for the opposite direction stays in the path as an item passed, but
                // it can neither complete the path nor end the branch.
                if (!platform || platform->direction != direction) continue;
                if (platform->station_id == dest) {
                    // A player's path that misses the stops of the route is not stored, yet the
                    // branch still ends below, as the destination has been reached.
                    if ((!isPlayer || checkStationConditions(platform, dest)) && token.current()) {
                        path.isFullyFound = true;
                        paths.emplace_back(path);
                    }
                    ended = true;
                } else if (!isPlayer || checkStationConditions(platform, dest)) {
                    // From here the destination can't be reached, so the branch gives up without
                    // storing a path. For the player this is judged only at platforms that satisfy
                    // the stop list; others are simply passed.
                    if (!platform->reaches(dest)) {
                        ended = true;
                    } else if (path.count() >= kMinHalfPathItems) {
                        if (token.current()) {
                            path.isFullyFound = false;
                            paths.emplace_back(path);
                        }
                        ended = true;
                    }
                }
            } else if (item->trackItemType == TrackItemType::trackchange) {
                // The fork gets a copy of the path that already includes this switch end, so what
                // it adds doesn't show in the branch going straight on.
                startRoutine(handleTrackChangeItem(dest, PathType(path), item, direction),
                             "TrainPathFinder.handleTrackChangeItem");
                // Makes the next scan resume right behind this switch end.
                node.reset(item);
                atSwitch = true;
            }
        }
        if (!atSwitch) break;
        // Carry on straight past the switch from the next frame on.
        co_await engine::nextFrame();
        // This test must come directly after the wait, since it also covers the planner having
        // been destroyed. Nothing that touches members may run before it.
        if (!token.current()) {
            token.drop();
            co_return;
        }
    }
    // Counts the branch off in this frame; left to the destructor, it would happen only after the
    // wait that follows.
    token.finish();
    co_await engine::nextFrame();
}

engine::Routine TrainPathFinder::handleTrackChangeItem(int dest, PathType path, TrackItem* current_node,
                                                       Direction direction) {
    try {
        if (!current_node) throw std::runtime_error("no switch end");
        ConnectingTrack* sw = current_node->connectingTrack();
        if (!sw) throw std::runtime_error("switch end " + current_node->name() + " has no switch");
        // The two ends of a switch have the indices 0 and 1, so 1 - own below is the opposite end.
        const int own = ConnectingTrack::endIndex(current_node);
        // An end can be entered in one direction of travel only. Coming the other way, the train
        // passes straight over it and no branch is started.
        if (direction == sw->directionCompatible[static_cast<std::size_t>(own)]) {
            // On a switch with swapped direction a train that enters travelling forward comes off
            // travelling backward, so the new branch has to scan the next track the other way
            // round.
            const Direction onward = sw->isSwappedDirection ? opposite(direction) : direction;
            TrackItem* otherEnd = sw->connectedTrackItems[static_cast<std::size_t>(1 - own)].get();
            // Limits the depth of the search, and with it loops over the same switches: a path
            // that has already taken kMaxTrackChanges connecting tracks forks no further.
            if (path.track_changes <= kMaxTrackChanges - 1) {
                path.track_changes += 1;
                // Raised before the branch starts. The branch subtracts one when it ends, perhaps
                // within the starting call, and the counter must not reach zero while the search
                // goes on.
                pathFinder_threads += 1;
                pathFinderRoutine = startRoutine(FindPathInLoop(dest, PathType(path), otherEnd, onward),
                                                 "TrainPathFinder.FindPathInLoop");
            }
        }
    } catch (const std::exception& e) {
        // An unusable switch costs only the diverging way. The branch that met it carries on
        // straight past.
        engine::log::error("trach changer handling error" + nameOf(current_node) + "\n" + e.what());
    }
    co_await engine::nextFrame();
}

// Decides whether a platform fits the player's stop list. With last stop 9 and next stop 4, a
// search for 4 accepts platforms that reach 9. A search for 9 skips that test but needs 4 among
// the platform's possible targets.
bool TrainPathFinder::checkStationConditions(PlatformController* platform, int destination) const {
    if (!platform) return false;
    if (!platform->reaches(last_station_in_route) && destination != last_station_in_route) return false;
    if (destination == next_station) return true;
    TrackManager* manager = TrackChangeTechController::trackManager.get();
    if (!manager) return false;
    const std::vector<int> targets =
        manager->getAllPossibleTargets(platform->station_id, platform->platform_id);
    return std::find(targets.begin(), targets.end(), next_station) != targets.end();
}

// ---------------------------------------------------------------- ranking and selection

void TrainPathFinder::setPathState(PathSelectState state, int i) {
    PathType& p = paths[static_cast<std::size_t>(i)];
    if (!p.path_details) p.path_details = std::make_unique<PathDetails>();
    // The state can only rise in enum order, so a finding at a later item doesn't weaken one made
    // earlier in the same path.
    if (static_cast<int>(state) > static_cast<int>(p.path_details->path_state))
        p.path_details->path_state = state;
}

// Needs path_details, which shortListCandidate creates first. An item queued for by 2 trains and
// another by 1 give a total_subscription of 2, as items are counted, but 3 names in the train
// list.
void TrainPathFinder::noteReservation(TrackItem& item, int i) {
    // A switch end or signal reserved by n trains.
    const int n = item.getSubscribedNumber();
    if (n <= 0) return;
    PathDetails& details = *paths[static_cast<std::size_t>(i)].path_details;
    details.setMaxSubs(n);
    details.total_subscription += 1;
    setPathState(PathSelectState::subscription, i);
    for (int k = 0; k < n; ++k)
        if (TrackItem* holder = item.getSubscribedItem(k)) details.trains.push_back(holder->name());
    // Each further reserved item overwrites the note, so after ranking it names the holder met
    // last.
    if (TrackItem* head = item.getSubscribedItem(0)) waitFor(head->getTrainController(), &item);
}

// Rules a candidate out for the moment, either because its platform is reserved or because another
// train stands beside it. The reason is also recorded through waitFor.
bool TrainPathFinder::stationBlocked(TrackItem& item, int i, const std::string& platform) {
    if (!item.subscribed.empty()) {
        setPathState(PathSelectState::no_way, i);
        log(std::to_string(i) + "not selected, station subscribed by train" +
            nameOf(item.subscribed.front().get()) + "   platform:" + platform);
        // The train waits for whoever holds the platform, as it would at a reserved signal.
        if (TrackItem* holder = item.subscribed.front().get()) waitFor(holder->getTrainController(), &item);
        return true;
    }
    // A train standing next to the platform: the item after it, then the one before.
    TrainController* tc = train();
    // Both neighbours are tested, since a train standing on either side may occupy the platform.
    for (int side : {1, 0}) {
        try {
            TrackItem* neighbour = item.adjacent_track_items[static_cast<std::size_t>(side)].get();
            if (!neighbour || !neighbour->isTrainPoint()) continue;
            TrainController* other = neighbour->getTrainController();
            // The train's own vehicles next to the platform don't block it.
            if (other == tc) continue;
            setPathState(PathSelectState::no_way, i);
            log(std::to_string(i) + "not selected due to Station with train nearby" +
                (other ? other->object().name : std::string("none")) + "   platform:" + platform);
            waitFor(other, &item);
            return true;
        } catch (const std::exception& e) {
            // An exception on one side is logged and the other side is still examined; without a
            // finding the platform counts as not blocked.
            if (side == 1) {
                engine::log::error(e.what());
            } else {
                engine::log::error("Exception at" + item.name() + "  train:" + trainName() + "\n" + e.what());
            }
        }
    }
    return false;
}

// Rebuilds the details from nothing, so candidates kept from an earlier run are judged by the
// present reservations and not by old counts.
void TrainPathFinder::shortListCandidate(int i) {
    PathType& candidate = paths[static_cast<std::size_t>(i)];
    candidate.stations.clear();
    candidate.path_details = std::make_unique<PathDetails>();
    TrackItem* lastItem = candidate.lastItem();
    // Serves the log text only: it names the platform the candidate leads to, not the one that
    // blocks it.
    PlatformController* lastPlatform = lastItem ? lastItem->getComponent<PlatformController>() : nullptr;
    for (int j = 0; j < candidate.count(); ++j) {
        TrackItem* item = candidate.itemAt(j);
        if (!item) continue;
        switch (item->trackItemType) {
            case TrackItemType::trackchange: {
                noteReservation(*item, i);
                TrackItem* before = j > 0 ? candidate.itemAt(j - 1) : nullptr;
                // A switch counts as taken only when both of its ends follow each other in the
                // path. Ends A0, A1, a signal and then B0 alone give 1, because B is passed
                // straight.
                if (before && before->trackItemType == TrackItemType::trackchange &&
                    before->object().parent() == item->object().parent())
                    candidate.path_details->track_changes += 1;
                break;
            }
            case TrackItemType::Signal:
                noteReservation(*item, i);
                break;
            case TrackItemType::station:
                // Stops at the first blocked platform. The counts stay incomplete, which does no
                // harm to the choice, as selectPath doesn't return a candidate in the no_way
                // state.
                if (stationBlocked(
                        *item, i,
                        lastPlatform ? std::to_string(lastPlatform->platform_id) : std::string("none")))
                    return;
                break;
            default:
                break;
        }
    }
}

// Lowers the flag only after the sort and without a wait before it, so the planning run that
// watches the flag finds the list in its final order.
engine::Routine TrainPathFinder::shortListPaths() {
    shortListingPath = true;
    for (int i = 0; i < static_cast<int>(paths.size()); ++i) shortListCandidate(i);
    log("number of paths shortlisted:" + std::to_string(paths.size()));
    rankCandidates(paths);
    shortListingPath = false;
    co_await engine::nextFrame();
}

// The sorts are stable, so the last one is the strongest criterion: full paths first, then fewer
// max_subscriptions, then fewer track changes, then fewer reserved items. Changing the order of
// the calls changes the ranking.
void TrainPathFinder::rankCandidates(std::vector<PathType>& candidates) {
    stablePasses(candidates, [](const PathType& p) { return detailsOf(p).total_subscription; });
    stablePasses(candidates, [](const PathType& p) { return detailsOf(p).track_changes; });
    stablePasses(candidates, [](const PathType& p) { return detailsOf(p).max_subscriptions; });
    stablePasses(candidates, [](const PathType& p) { return p.isFullyFound ? 0 : 1; });
}

// Returns a pointer into the candidate list, or null when each remaining candidate is ruled out.
// The list must be ranked already, because the first match is taken as the best.
PathType* TrainPathFinder::selectPath() {
    TrainController* tc = train();
    const PlatformType trainKind = tc ? tc->platformType : PlatformType::passenger;
    // Full candidates ending at a platform for the other kind of train are dropped for good.
    std::erase_if(paths, [&](const PathType& p) {
        // Half paths are kept whatever platform they end at, since that platform is only a stop on
        // the way.
        if (!p.isFullyFound) return false;
        TrackItem* last = p.lastItem();
        PlatformController* platform = last && last->trackItemType == TrackItemType::station
                                           ? last->getComponent<PlatformController>()
                                           : nullptr;
        return platform && platform->platformType != PlatformType::both &&
               platform->platformType != trainKind;
    });
    // The first free candidate.
    for (PathType& p : paths) {
        // The whole list is searched for a free candidate before a reserved one is considered. A
        // free half path therefore wins over a reserved full path, although the full one ranks
        // higher.
        if (detailsOf(p).path_state == PathSelectState::free) {
            waitFor(nullptr, nullptr);
            return &p;
        }
    }
    // The first reserved one held by fewer than 100 distinct trains.
    for (PathType& p : paths) {
        if (!p.path_details || p.path_details->path_state != PathSelectState::subscription) continue;
        // The names are reduced to distinct ones before counting, as a train that holds several
        // items of the path was noted once for each.
        p.path_details->makeDisticnt();
        if (static_cast<int>(p.path_details->trains.size()) < kMaxSubscribedTrains) return &p;
    }
    return nullptr;
}

// ---------------------------------------------------------------- reservation and aspects

void TrainPathFinder::getPermissionForPath(PathType& current_path) {
    TrackItem* own = trainItem();
    bool firstSignal = true;
    const int n = current_path.count();
    for (int i = 0; i < n; ++i) {
        TrackItem* item = current_path.itemAt(i);
        if (!item) continue;
        switch (item->trackItemType) {
            case TrackItemType::trackchange:
                // The next item is passed along so that the switch can tell a path that turns onto
                // its connecting track from one that goes straight. The same pair is needed again
                // for the release.
                item->subscribe(own, i + 1 < n ? current_path.itemAt(i + 1) : nullptr);
                break;
            case TrackItemType::station:
                if (item->getSubscribedNumber() > 0)
                    engine::log::error(trainName() + "Train path finder:Station Already subscribed");
                item->AddItem(own);
                break;
            case TrackItemType::Signal:
                if (firstSignal) {
                    // Closes the first signal until refreshPath has examined the path. A signal
                    // headed by another train is left alone, as its aspect belongs to that train.
                    if (!heldByAnother(item)) setAspect(signalOf(item), SignalState::Red, "");
                    firstSignal = false;
                }
                item->AddItem(own);
                break;
            default:
                break;
        }
    }
}

// Walks the path from the train onwards and opens signals as far as the way is clear. The first
// signal is closed beforehand, so if the walk ends at a block before any signal, it stays red.
void TrainPathFinder::refreshPath() {
    log("Refresh Called");
    setNextSignalToRed(false);
    if (!selected_path) return;
    setNextSignalToRed(true);

    TrainController* tc = train();
    TrackItem* own = trainItem();
    // The path's signals up to the first item the train must wait at, in the order it meets them.
    std::vector<SignalController*> collected;
    const int n = selected_path->count();
    for (int i = 0; i < n; ++i) {
        TrackItem* item = selected_path->itemAt(i);
        if (!item) continue;
        // Tested before the item itself is collected, so a signal that is held by another train
        // isn't touched. For S1, S2 and then a reserved platform, S1 turns yellow and S2 red.
        if (blockedByTrainBeside(i, tc, own, collected.size()) || blockedByHolder(*item, own)) {
            showPathBlocked(collected);
            return;
        }
        if (item->trackItemType == TrackItemType::Signal)
            if (SignalController* signal = signalOf(item)) collected.push_back(signal);
        if (blockedAtSwitch(*item, own)) {
            showPathBlocked(collected);
            return;
        }
        // Reaching the last item without a block is the only way to the clear aspects.
        if (i == n - 1) {
            showPathClear(collected);
            return;
        }
    }
}

bool TrainPathFinder::blockedByTrainBeside(int i, TrainController* tc, TrackItem* own,
                                           std::size_t signalsBefore) {
    TrackItem* item = selected_path->itemAt(i);
    const Direction d = selected_path->directionAt(i);
    // A vehicle of another train next to the item in the direction of travel. Where the path turns
    // onto a switch's connecting track here (the next item is the switch's other end), the item's
    // neighbour lies on the track the path leaves, so a train standing there (at the next platform
    // of a terminus, say) does not block it.
    TrackItem* neighbour = item->adjacent_track_items[static_cast<std::size_t>(slotOf(d))].get();
    // Drops the neighbour only where the path leaves this track; for a path going straight over
    // the switch end, a train standing there still blocks.
    if (neighbour && divergesAt(*selected_path, i)) neighbour = nullptr;
    if (!neighbour || !neighbour->isTrainPoint()) return false;
    TrainController* other = neighbour->getTrainController();
    if (!other || other == tc) return false;
    // Only a block close ahead stops the train: with 2 signals collected before it the state
    // becomes train_stop, with 3 it is left as it was.
    if (signalsBefore < 3) train_state = TrainPathStatus::train_stop;
    waitFor(other, item);
    // The checks in this block affect the log only. The item counts as blocked whichever way they
    // turn out.
    if (neighbour->getDirection() == static_cast<int>(d)) {
        TrainPathFinder* otherPlanner = plannerOf(other);
        if (otherPlanner && otherPlanner->selected_path) {
            if (checkIfSubscribedBefore(own, other->ownItem(), otherPlanner->getFirstSubscribedItem()))
                engine::log::debug(trainName() + "- Refresh : tried to clear path while running");
        } else {
            engine::log::debug(trainName() + "-Refresh : tried to clear path while running");
        }
    }
    return true;
}

// Covers signals and platforms, where the queue's head alone may pass. Switches have a looser rule
// and are handled in blockedAtSwitch.
bool TrainPathFinder::blockedByHolder(TrackItem& item, const TrackItem* own) {
    if (item.trackItemType != TrackItemType::Signal && item.trackItemType != TrackItemType::station)
        return false;
    TrackItem* first = item.getSubscribedNumber() >= 1 ? item.getSubscribedItem(0) : nullptr;
    if (!first || first == own) return false;
    waitFor(first->getTrainController(), &item);
    log(trainName() + "- Refresh: Signal/Station Wait" + item.name());
    return true;
}

bool TrainPathFinder::blockedAtSwitch(TrackItem& item, TrackItem* own) {
    if (item.trackItemType != TrackItemType::trackchange) return false;
    // Unlike a signal, a switch may also be passed by a train that isn't first in its queue,
    // provided compareWithFirstElement accepts its entry beside the first one.
    ConnectingTrack* sw = item.connectingTrack();
    if (!sw || sw->subscription.empty() || sw->subscription.front().train.get() == own ||
        sw->compareWithFirstElement(own, &item))
        return false;
    TrackItem* head = sw->subscription.front().train.get();
    waitFor(head ? head->getTrainController() : nullptr, &item);
    log(trainName() + "- Refresh: Track Changer Wait" + sw->name());
    return true;
}

void TrainPathFinder::showPathClear(const std::vector<SignalController*>& signals) {
    log(trainName() + "- Refresh: Full Free/all green");
    for (std::size_t k = 0; k < signals.size(); ++k) {
        // The last signal before the end of the path shows yellow, as the way beyond it isn't
        // reserved. Three signals give green, green, yellow; a single one gives yellow.
        const SignalState s = k + 1 == signals.size() ? SignalState::Yellow : SignalState::Green;
        setAspect(signals[k], s, trainName() + ":" + signals[k]->object().name);
    }
    waitFor(nullptr, nullptr);
}

void TrainPathFinder::showPathBlocked(const std::vector<SignalController*>& signals) {
    // Without a signal before the block there is nothing to set, and the aspect chosen by
    // setNextSignalToRed remains.
    if (signals.empty()) return;
    const std::size_t last = signals.size() - 1;
    setAspect(signals[last], SignalState::Red, "");
    if (last >= 1) setAspect(signals[last - 1], SignalState::Yellow, "");
    // Four signals give green, green, yellow, red. With one or two signals this loop doesn't run,
    // because k + 1 < last fails at once.
    for (std::size_t k = 0; k + 1 < last; ++k) setAspect(signals[k], SignalState::Green, trainName());
}

// The flag picks the source of the signal: true takes the first signal of the path, false the
// signal the train sees ahead, and the latter only while there is no path. refreshPath can thus
// call both in turn.
void TrainPathFinder::setNextSignalToRed(bool isSelected) {
    if (isSelected) {
        if (selected_path)
            if (TrackItem* signal = firstOfKind(TrackItemType::Signal); signal && !heldByAnother(signal))
                setAspect(signalOf(signal), SignalState::Red, trainName());
        return;
    }
    TrainController* tc = train();
    if (selected_path || !tc || !tc->is_item_exist[kSlotSignal]) return;
    if (TrackItem* signal = tc->track_item[kSlotSignal].get(); signal && !heldByAnother(signal))
        setAspect(signalOf(signal), SignalState::Red, trainName());
}

// Looks for the kinds that getPermissionForPath subscribes to; speed limits and other items are
// skipped, having no reservation.
TrackItem* TrainPathFinder::getFirstSubscribedItem() const {
    if (!selected_path) return nullptr;
    for (const auto& r : selected_path->path) {
        TrackItem* item = r.get();
        if (item &&
            (item->trackItemType == TrackItemType::trackchange ||
             item->trackItemType == TrackItemType::Signal || item->trackItemType == TrackItemType::station))
            return item;
    }
    return nullptr;
}

// Answers which of two trains comes first in the item's queue. For [train2, train1] the result is
// false, and it is also false when neither is queued.
bool TrainPathFinder::checkIfSubscribedBefore(TrackItem* train1, TrackItem* train2, TrackItem* item) {
    if (!item) return false;
    const int n = item->getSubscribedNumber();
    for (int k = 0; k < n; ++k) {
        TrackItem* holder = item->getSubscribedItem(k);
        if (holder == train1) return true;
        if (holder == train2) return false;
    }
    return false;
}

void TrainPathFinder::waitFor(TrainController* holder, TrackItem* at) {
    dependantTrain.reset(holder);
    // The item is kept only together with a holder, so the two notes are either both set or both
    // cleared by a call without a holder.
    dependantItem.reset(holder ? at : nullptr);
}

// ---------------------------------------------------------------- passages

void TrainPathFinder::track_item_crossed(TrackItem* item, TrackItem* _train, bool isCompartemnt) {
    // A search in progress is given up, its branches with it.
    if (status != PathFinderStatus::idle) {
        abandonSearch();
        if (pathFinderRoutine) stopRoutine(pathFinderRoutine);
        pathFinderRoutine = {};
        status = PathFinderStatus::idle;
    }
    // Release an item of the reserved path.
    if (item && selected_path && selected_path->count() > 0) {
        log("next in path:" + nameOf(selected_path->itemAt(0)));
        auto indexOf = [&]() {
            for (int i = 0; i < selected_path->count(); ++i)
                if (selected_path->itemAt(i) == item) return i;
            return -1;
        };
        // An item outside the path skips the release entirely and leads only to the event at the
        // end.
        if (int index = indexOf(); index >= 0) {
            trackItemCrossedInPath.raise(item);
            // A handler may have changed the path.
            index = selected_path ? indexOf() : -1;
            if (index >= 0) {
                if (item->trackItemType != TrackItemType::trackchange) {
                    // A wrong order is only logged. The release goes on, since keeping the
                    // reservation of a passed item would hold up other trains.
                    if (item->getSubscribedNumber() > 0 && item->getSubscribedItem(0) != _train)
                        engine::log::error(
                            "train" + nameOf(_train) +
                            "not the first to subscribe, yet crossed first  item_name:" + item->name());
                    TrackItem* first = selected_path->itemAt(0);
                    if (first && first->name() != item->name() &&
                        first->trackItemType != TrackItemType::trackchange)
                        engine::log::error("train" + nameOf(_train) + "not the first item in the list: " +
                                           first->name() + "  item_name:" + item->name());
                    item->removeSubscription(_train, nullptr);
                } else {
                    log("try unsubscribing track change" + item->name() + " index:" + std::to_string(index) +
                        "  item at index:" + nameOf(selected_path->itemAt(index)));
                    // Read before the item is removed below. It has to be the same neighbour that
                    // was given on subscribing, so that the switch finds the matching entry.
                    TrackItem* next =
                        index + 1 < selected_path->count() ? selected_path->itemAt(index + 1) : nullptr;
                    item->removeSubscription(_train, next);
                }
                selected_path->removeAt(index);
                // Runs after the release and the removal, so trains waiting for this item see it
                // free when they refresh.
                if (TrackManager* manager = TrackChangeTechController::trackManager.get())
                    manager->refreshAllTrains(nullptr);
            }
        }
    }
    // Raised for the locomotive only, so that listeners don't hear of the same item again for each
    // coach. It comes also for an item that isn't in the path.
    if (!isCompartemnt) trackItemCrossed.raise(item);
}

// Marks the item as passed but leaves it in the path and in its queue. The distance to a given
// item starts counting from the first unmarked entry.
void TrainPathFinder::itemCrossed(TrackItem* item) {
    if (!selected_path) return;
    for (int i = 0; i < selected_path->count(); ++i)
        if (selected_path->itemAt(i) == item)
            selected_path->directions[static_cast<std::size_t>(i)]->isCrossed = true;
}

// ---------------------------------------------------------------- path queries

TrackItem* TrainPathFinder::getNextItem(TrackItem* from) const {
    // Null when the item is the last one as well as when it isn't in the path.
    if (!selected_path) return nullptr;
    for (int i = 0; i + 1 < selected_path->count(); ++i)
        if (selected_path->itemAt(i) == from) return selected_path->itemAt(i + 1);
    return nullptr;
}

bool TrainPathFinder::checkIfinPath(TrackItem* item) const {
    if (!selected_path) return false;
    for (const auto& r : selected_path->path)
        if (r.get() == item) return true;
    return false;
}

TrackItem* TrainPathFinder::getNextSignalItem() const {
    try {
        return firstOfKind(TrackItemType::Signal);
    } catch (const std::exception&) {
        return nullptr;
    }
}

TrackItem* TrainPathFinder::getNextSpeedLimitItem() const {
    try {
        return firstOfKind(TrackItemType::speedlimit);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Takes the last item without checking its kind, relying on the search, which stores paths only
// when they end at a platform.
TrackItem* TrainPathFinder::getNextStationItem() const {
    return selected_path ? selected_path->lastItem() : nullptr;
}

TrackItem* TrainPathFinder::getNextTrackChangeItem() const {
    try {
        if (!selected_path) return nullptr;
        return switchAhead(*selected_path, trainRef(), true);
    } catch (const std::exception& e) {
        FeatureManager::handleException(e.what());
    }
    return nullptr;
}

// The switch found only decides whether there is a distance at all; the measure goes to the
// train's own track-change item on the same track. A result of 0 can also mean that no such switch
// lies ahead.
float TrainPathFinder::getDistanceToTrackChangeItem() const {
    try {
        if (!selected_path) return 0.0f;
        const TrainController& tc = trainRef();
        if (switchAhead(*selected_path, tc, false))
            return std::fabs(tc.track_item[kSlotTrackChange]->track_position - tc.current_position);
    } catch (const std::exception& e) {
        engine::log::error(std::string("getDistanceToTrackChangeItem: ") + e.what());
    }
    return 0.0f;
}

// The distance along the reserved path from the locomotive point to the sought item, included.
float TrainPathFinder::distanceAlongPath(Sought sought, const TrackItem* target) const {
    if (!selected_path || selected_path->count() == 0) return 0.0f;
    const TrainController& tc = trainRef();
    const PathType& p = *selected_path;
    const int n = p.count();
    auto isSought = [&](const TrackItem* item, int index) {
        switch (sought) {
            case Sought::signal:
                return item->trackItemType == TrackItemType::Signal;
            case Sought::speedlimit:
                return item->trackItemType == TrackItemType::speedlimit;
            case Sought::station:
                return index == n - 1;
            case Sought::item:
                return item == target;
        }
        return false;
    };

    int begin = 0;
    if (sought == Sought::item) {
        // Items marked as passed may still be in the path, so the walk to a given item starts
        // behind them. If everything is marked, there is nothing ahead and the result is 0.
        begin = -1;
        for (int i = 0; i < n; ++i)
            if (!p.directions[static_cast<std::size_t>(i)]->isCrossed) {
                begin = i;
                break;
            }
        if (begin < 0) return 0.0f;
    }
    float distance = 0.0f;
    const engine::Spline* refTrack = tc.current_track.get();
    float refPosition = tc.current_position;
    // On a connecting track the position counts along that track, so it can't be compared with the
    // items' positions. The rest of the track is added first and the walk continues from the end
    // ahead. With length 40 and position 10 that is 30, or 10 when entered at the far end.
    if (tc.is_connecting_spline) {
        // What is left of the connecting track ahead: counted from the end the train entered at
        // (its first control point when connecting_spline_direction is forward), whichever way the
        // train's own direction reads.
        const float length = tc.current_track->length();
        const bool enteredAtFirstEnd = tc.connecting_spline_direction == Direction::forward;
        const TrackItem& startItem = *p.itemAt(begin);
        distance = enteredAtFirstEnd ? std::fabs(length - tc.current_position) : tc.current_position;
        // For a given item the start item isn't skipped: the loop visits it again, adds a distance
        // of 0 and checks whether it is the one sought.
        if (sought != Sought::item) {
            if (isSought(&startItem, begin)) return distance;
            begin += 1;
        }
        refTrack = startItem.connected_track.get();
        refPosition = startItem.track_position;
    }
    for (int i = begin; i < n; ++i) {
        const TrackItem* item = p.itemAt(i);
        if (!item) continue;
        // Positions can be subtracted only on one track. An item on another track is reached over
        // a connecting track, whose length is added instead.
        if (item->connected_track.get() == refTrack) {
            distance += std::fabs(refPosition - item->track_position);
        } else if (sought == Sought::station) {
            // Here a missing spline costs only its own length, and the station distance is still
            // returned. For the other kinds the exception leaves the walk and the query gives 0.
            try {
                distance += parentSpline(*item).length();
            } catch (const std::exception& e) {
                engine::log::error(std::string("getDistanceToStation: ") + e.what());
            }
            refTrack = item->connected_track.get();
        } else {
            distance += parentSpline(*item).length();
            refTrack = item->connected_track.get();
        }
        refPosition = item->track_position;
        if (isSought(item, i)) return distance;
    }
    return sought == Sought::station ? distance : 0.0f;
}

// distanceAlongPath for a public query: a failure is logged under the query's name and gives 0.
float TrainPathFinder::guardedDistance(const char* query, Sought sought, const TrackItem* target) const {
    try {
        return distanceAlongPath(sought, target);
    } catch (const std::exception& e) {
        engine::log::error(std::string(query) + ": " + e.what());
        return 0.0f;
    }
}

TrackItem* TrainPathFinder::getNextItemOfKind(TrackItemType type) const {
    switch (type) {
        case TrackItemType::trackchange:
            return getNextTrackChangeItem();
        case TrackItemType::speedlimit:
            return getNextSpeedLimitItem();
        case TrackItemType::station:
            return getNextStationItem();
        case TrackItemType::Signal:
            return getNextSignalItem();
        default:
            return nullptr;
    }
}

float TrainPathFinder::getDistanceToTrackChangeItem(TrackItem* item) const {
    return guardedDistance("getDistanceToTrackChangeItem", Sought::item, item);
}

float TrainPathFinder::getDistanceToSignal() const {
    return guardedDistance("getDistanceToSignal", Sought::signal, nullptr);
}

float TrainPathFinder::getDistanceToStation() const {
    return guardedDistance("getDistanceToStation", Sought::station, nullptr);
}

float TrainPathFinder::getDistanceToSpeedLimitItem() const {
    return guardedDistance("getDistanceToSpeedLimitItem", Sought::speedlimit, nullptr);
}

void TrainPathFinder::skipPathCalled() {
    // At least three items are required, so that something remains to be skipped before the final
    // platform.
    if (!selected_path || selected_path->count() < 3) {
        engine::log::error("Skip called when too near to station");
        return;
    }
    // Runs from the back so that a removal doesn't shift the indices still to come. Of 5 items, 3
    // down to 0 are removed and only the last, the destination, stays.
    for (int i = selected_path->count() - 2; i >= 0; --i) selected_path->removeAt(i);
}
