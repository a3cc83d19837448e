// The registry's network-wide duties on the frame clock: the staggered re-planning pass, the release
// of one train's reservations, the proximity switch and the skip of a waiting train.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrafficTestSupport.h"
#include "TrainPathFinderTestSupport.h"
#include "engine/render/Camera.h"

namespace {

// The two-station network with its planners, plus a count of the reservations a train holds.
struct RefreshNet : PlannerNetwork {
    RefreshNet() : PlannerNetwork(RouteDescription::load(fixturePath("two_stations.json"))) {}
    // Lets the trains' start steps register them with the registry.
    void settle() { world.runFrames(2); }
    // Counts entries, not items: a train listed twice on one item adds 2. Entries are matched by
    // pointer against the train's own item, across the items of every registered track.
    int reservations(const TrainController* train) const {
        int n = 0;
        for (const auto& t : registry->tracks)
            for (const auto& r : t->track_items)
                for (const auto& s : r->subscribed)
                    if (s.get() == train->ownItem()) ++n;
        return n;
    }
};

// With no trains registered the pass still takes frames: it is running after two and over after
// the third. A request made meanwhile keeps the running routine, which the unchanged handle shows.
TEST(TrackManagerRefresh, OnePassAtATimeAndAnEmptyPassEndsOnItsThirdFrame) {
    RefreshNet net;
    net.settle();
    ASSERT_TRUE(net.registry->train_list.empty());
    net.registry->refreshAllTrains(nullptr);
    const engine::RoutineHandle first = net.registry->refresh;
    net.registry->refreshAllTrains(nullptr);  // dropped
    EXPECT_EQ(net.registry->refresh, first);
    EXPECT_TRUE(net.registry->isRefreshing);
    net.world.runFrames(2);
    EXPECT_TRUE(net.registry->isRefreshing);
    net.world.runFrames(1);
    EXPECT_FALSE(net.registry->isRefreshing);
    EXPECT_FALSE(net.registry->refresh);
    // Once a pass has ended, a new request must be accepted, and the different handle proves that
    // another routine was started.
    net.registry->refreshAllTrains(nullptr);
    EXPECT_TRUE(net.registry->isRefreshing);
    EXPECT_NE(net.registry->refresh, first);
}

// Follows one pass over three trains in the order they were added, so the frame counts below
// depend on both the number of trains and their order.
TEST(TrackManagerRefresh, SearchesOnlyTrainsWithoutAPathThatHaveNotSearchedLately) {
    RefreshNet net;
    PlannerTrain stale = net.addTrain("stale", "Line", 320, Direction::forward, 2);
    PlannerTrain recent = net.addTrain("recent", "Line", 1000, Direction::forward, 2);
    PlannerTrain excepted = net.addTrain("excepted", "Line", 1200, Direction::forward, 2);
    net.settle();
    ASSERT_EQ(net.registry->train_list.size(), 3u);
    // Set by hand so that the pass meets one train due for a search, one that searched lately, and
    // one that is just as due but is passed as the exception.
    stale.planner->refreshState = RefreshState::not_refreshed;
    recent.planner->refreshState = RefreshState::recently_refreshed;
    excepted.planner->refreshState = RefreshState::not_refreshed;

    net.registry->refreshAllTrains(excepted.item());
    // Two frames, one per train for the aspects, one more: no search has started yet.
    net.world.runFrames(5);
    EXPECT_EQ(stale.planner->status, PathFinderStatus::idle);
    // The sixth frame: 2 to begin, 3 for the three trains, 1 more. Another train in the list would
    // move this moment.
    net.world.runFrames(1);
    EXPECT_EQ(stale.planner->refreshState, RefreshState::recently_refreshed);
    EXPECT_NE(stale.planner->status, PathFinderStatus::idle);
    // The second train's turn comes 0.3 s later.
    EXPECT_EQ(recent.planner->refreshState, RefreshState::recently_refreshed);
    // 18 frames at 1/60 s make up the 0.3 s between two turns.
    net.world.runFrames(18);
    // The turn of a train that searched lately only moves its state on. Its planner stays idle, so
    // no search was started for it.
    EXPECT_EQ(recent.planner->refreshState, RefreshState::needs_refresh);
    EXPECT_EQ(recent.planner->status, PathFinderStatus::idle);
    net.world.runUntil([&] { return !net.registry->isRefreshing; }, 200);
    EXPECT_EQ(excepted.planner->refreshState, RefreshState::not_refreshed);
    EXPECT_EQ(excepted.planner->status, PathFinderStatus::idle);
    EXPECT_TRUE(stale.planner->selected_path.has_value());
}

// Contrasts the two releases: the first also drops the path, resets the planner and starts a
// refresh pass, while the second clears the reservations but leaves the path and starts no pass.
TEST(TrackManagerRefresh, ReleasingATrainWithAndWithoutItsPathState) {
    RefreshNet net;
    PlannerTrain a = net.addTrain("A", "Line", 320, Direction::forward, 2);
    net.settle();
    net.plan(a);
    ASSERT_TRUE(a.planner->selected_path.has_value());
    // Without reservations to begin with, the zero expected after the release would prove nothing.
    ASSERT_GT(net.reservations(a.loco), 0);

    net.registry->unsubscribeAll(a.loco);
    EXPECT_EQ(net.reservations(a.loco), 0);
    EXPECT_FALSE(a.planner->selected_path.has_value());
    EXPECT_EQ(a.planner->completion_state, PathCompletionState::no_path);
    EXPECT_EQ(a.planner->status, PathFinderStatus::idle);
    EXPECT_TRUE(net.registry->isRefreshing);
    // The pass started by the release has to end first, or the final check that no pass is running
    // would see this one.
    net.world.runUntil([&] { return !net.registry->isRefreshing; }, 200);

    net.plan(a);
    ASSERT_GT(net.reservations(a.loco), 0);
    net.registry->unsubscribeAllButLast(a.loco);
    EXPECT_EQ(net.reservations(a.loco), 0);
    EXPECT_TRUE(a.planner->selected_path.has_value());
    EXPECT_FALSE(net.registry->isRefreshing);
}

// Checks both sides of the 350 limit: above it sound goes off, below it sound comes on, and at
// exactly 350 either setting stays as it was.
TEST(TrackManagerProximity, SwitchesFarTrainsOffAndNearOnWithExactly350Kept) {
    RefreshNet net;
    // The camera keeps its default position and the trains are placed along the x axis, so a row's
    // distance is the train's x coordinate.
    engine::Object* cameraObject = engine::createObject("Main Camera");
    cameraObject->addComponent<engine::Camera>();
    struct Row {
        float distance;
        bool before;
        bool after;
    };
    const std::vector<Row> rows = {{351, true, false}, {350, true, true}, {350, false, false},
                                   {349, false, true}, {100, true, true}, {1000, false, false}};
    std::vector<AITrainManager*> drivers;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        TrainController* t = addTrafficTrain(net, "ai" + std::to_string(k), true);
        t->transform().setPosition(glm::vec3(rows[k].distance, 0, 0));
        auto* driver = t->object().addComponent<AITrainManager>();
        driver->soundManager.reset(
            engine::createObject("sound " + std::to_string(k))->addComponent<TrainSoundManager>());
        // Only the flag is preset; the sound object itself stays active. So the row at 1000,
        // already off, still expects an active object, while the row at 351 expects an inactive
        // one.
        driver->soundActive = rows[k].before;
        drivers.push_back(driver);
    }
    net.registry->checkProximityImmediate();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(drivers[k]->soundActive, rows[k].after) << "at " << rows[k].distance;
        // Only a switch-off touches the sound object here (a switch-on finds it active already).
        EXPECT_EQ(drivers[k]->soundManager->object().activeSelf(), !(rows[k].before && !rows[k].after))
            << "sound object at " << rows[k].distance;
    }
}

}  // namespace

namespace {

// The planned path must be long enough to skip. Afterwards only its last item remains, and the
// train stands just past the item before it, running again.
TEST(TrackManagerSkip, AWaitingTrainJumpsToJustPastTheSecondToLastItemOfItsPath) {
    PlannerNetwork net(stationLine(4));
    PlannerTrain a = net.addTrain("A", "Line", 320, Direction::forward, 4);
    auto* driver = a.loco->object().addComponent<AITrainManager>();
    auto* assistant = a.loco->object().addComponent<AITrainAssistant>();
    driver->trainController.reset(a.loco);
    net.world.runFrames(2);
    // Half paths are extended run by run up to the target.
    for (int run = 0; run < 6 && a.planner->completion_state != PathCompletionState::full_path; ++run)
        net.plan(a);
    ASSERT_TRUE(a.planner->selected_path.has_value());
    const int n = a.planner->selected_path->count();
    ASSERT_GE(n, 6);
    // With n = 6 this is index 4: items 0 to 4 leave the path and item 5 stays as its only entry.
    TrackItem* q = a.planner->selected_path->itemAt(n - 2);
    TrackItem* last = a.planner->selected_path->itemAt(n - 1);

    // The skip does its work as it starts.
    net.registry->SkipTrackItemForSingleTrain(a.loco);
    EXPECT_EQ(a.planner->selected_path->count(), 1);
    EXPECT_EQ(a.planner->selected_path->itemAt(0), last);
    // The tolerance accepts a landing point from 1 to 3 units beyond the item.
    EXPECT_NEAR(a.item()->track_position, q->track_position + 2.0f, 1.0f);
    EXPECT_EQ(a.item()->connected_track.get(), q->connected_track.get());
    EXPECT_EQ(assistant->logLines().back(), "skip");
    EXPECT_EQ(assistant->stationState, StationState::cruising);
    EXPECT_EQ(driver->state, AIState::run);
    // The train keeps no reservation on what it jumped over.
    for (const auto& r : net.track("Line")->track_items) {
        // The train runs forward, so smaller positions lie behind the landing point. It is the
        // only train here, so a signal it released has no subscribers at all.
        if (r->trackItemType == TrackItemType::Signal && r->track_position < q->track_position) {
            EXPECT_EQ(r->getSubscribedNumber(), 0) << r->name();
        }
    }
}

// The refusal side of the limit: with five items left, neither the path nor the train's position
// may change.
TEST(TrackManagerSkip, APathOfFiveItemsIsTooNearToSkip) {
    PlannerNetwork net(stationLine(4));
    PlannerTrain a = net.addTrain("A", "Line", 320, Direction::forward, 4);
    a.loco->object().addComponent<AITrainManager>()->trainController.reset(a.loco);
    a.loco->object().addComponent<AITrainAssistant>();
    a.loco->isLog = true;
    net.world.runFrames(2);
    for (int run = 0; run < 6 && a.planner->completion_state != PathCompletionState::full_path; ++run)
        net.plan(a);
    ASSERT_TRUE(a.planner->selected_path.has_value());
    while (a.planner->selected_path->count() > 5) a.planner->selected_path->removeAt(0);
    // Capturing starts after planning and before the skip, so the message found below comes from
    // the skip or the frame after it.
    engine::LogCapture log;
    net.registry->SkipTrackItemForSingleTrain(a.loco);
    // One frame is run so that a jump put off until the next frame would also show in the checks.
    net.world.runFrames(1);
    EXPECT_TRUE(log.contains("too near to skip"));
    EXPECT_EQ(a.planner->selected_path->count(), 5);
    EXPECT_FLOAT_EQ(a.item()->track_position, 320.0f);
}

}  // namespace
