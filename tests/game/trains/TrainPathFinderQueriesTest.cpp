// What drivers read of the reserved path: the next items of each kind and the distances to them,
// on the main track and on a switch's connecting track, and the skip support.
#include "TrainPathFinderTestSupport.h"

namespace {

struct QueryNetwork : PlannerNetwork {
    PlannerTrain a;
    float crossoverLength = 0.0f;
    // With `diverge`, a train standing past South P1 F makes A take the crossover.
    QueryNetwork(bool diverge, int coaches)
        : PlannerNetwork(RouteDescription::load(fixturePath("crossover.json"))) {
        a = addTrain("A", "Up", 305, Direction::forward, 2, coaches);
        if (diverge) addTrain("B", "Up", 1950, Direction::forward, -1);
        world.runFrames(2);
        plan(a);
        look(a);
        crossoverLength = switchNamed("Crossover")->spline->length();
    }
    TrainPathFinder& p() const { return *a.planner; }
    // The locomotive point part-way along the connecting track, running `direction`, entered at its
    // first end (`entered` forward) or its other end.
    void ontoConnectingTrack(float position, Direction direction = Direction::forward,
                             Direction entered = Direction::forward) {
        TrainController& t = *a.loco;
        t.is_connecting_spline = true;
        t.direction = direction;
        t.connecting_spline_direction = entered;
        t.current_track = switchNamed("Crossover")->spline;
        t.current_position = position;
    }
};

TEST(TrainPathFinderQueries, NextItemsOfTheReservedPath) {
    QueryNetwork net(true, 0);
    TrainPathFinder& p = net.p();
    EXPECT_EQ(p.getNextSignalItem(), net.item("Signal001"));
    EXPECT_EQ(p.getNextSpeedLimitItem(), nullptr) << "the path holds no board";
    EXPECT_EQ(p.getNextStationItem(), net.item("South P2 F"));
    EXPECT_EQ(p.getNextTrackChangeItem(), net.item("Crossover/CP0000"));
    EXPECT_EQ(p.getNextItem(net.item("Crossover/CP0000")), net.item("Crossover/end1"));
    EXPECT_EQ(p.getNextItem(net.item("South P2 F")), nullptr);
    EXPECT_EQ(p.getNextItem(net.item("South P1 F")), nullptr) << "not on the path";
    EXPECT_TRUE(p.checkIfinPath(net.item("Signal003")));
    EXPECT_FALSE(p.checkIfinPath(net.item("South P1 F")));
    EXPECT_FALSE(TrainPathFinder::FindIfPathExists(net.item("South P2 F"), Direction::forward));

    // Without a path every query answers none or 0.
    p.unsubscribeAll();
    EXPECT_EQ(p.getNextSignalItem(), nullptr);
    EXPECT_EQ(p.getNextStationItem(), nullptr);
    EXPECT_EQ(p.getNextTrackChangeItem(), nullptr);
    EXPECT_EQ(p.getDistanceToSignal(), 0.0f);
    EXPECT_EQ(p.getDistanceToStation(), 0.0f);
    EXPECT_EQ(p.getDistanceToTrackChangeItem(), 0.0f);
}

TEST(TrainPathFinderQueries, TheNextSwitchIsOneTheReservationTakes) {
    QueryNetwork straight(false, 0);
    EXPECT_EQ(straight.p().getNextTrackChangeItem(), nullptr) << "the straight reservation does not take it";
    EXPECT_EQ(straight.p().getDistanceToTrackChangeItem(), 0.0f);

    QueryNetwork diverging(true, 0);
    EXPECT_FLOAT_EQ(diverging.p().getDistanceToTrackChangeItem(), 1000.0f - 305.0f);
    // Without a nearest switch end ahead of the locomotive, the switch is not reported; the
    // distance query meets the empty slot, logs it and answers 0.
    diverging.a.loco->FlushNextTrackItems();
    engine::LogCapture log;
    EXPECT_EQ(diverging.p().getNextTrackChangeItem(), nullptr);
    EXPECT_EQ(diverging.p().getDistanceToTrackChangeItem(), 0.0f);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
}

TEST(TrainPathFinderQueries, DistancesAlongThePathOnTheMainTrack) {
    QueryNetwork net(true, 0);
    TrainPathFinder& p = net.p();
    EXPECT_FLOAT_EQ(p.getDistanceToSignal(), 5.0f);
    // 5 + 590 to Signal002, 100 to the crossover, its whole connecting track, then 630 + 10 + 200
    // along Down.
    EXPECT_FLOAT_EQ(p.getDistanceToStation(), 1535.0f + net.crossoverLength);
    EXPECT_FLOAT_EQ(p.getDistanceToTrackChangeItem(net.item("Crossover/end1")), 695.0f + net.crossoverLength);
    EXPECT_FLOAT_EQ(p.getDistanceToTrackChangeItem(net.item("South P1 F")), 0.0f) << "not on the path";
    EXPECT_FLOAT_EQ(p.getDistanceToSpeedLimitItem(), 0.0f);
}

// On a connecting track only what is left of it counts, from the end the train entered at, whichever
// way its own direction reads (the direction keeps its main-track value there).
TEST(TrainPathFinderQueries, DistancesFromAConnectingTrack) {
    struct Case {
        const char* name;
        Direction direction;
        Direction entered;  // connecting_spline_direction: forward when entered at the first end
        bool leftFirstEnd;  // the remaining part is length - 10, else 10
    };
    const std::vector<Case> cases = {
        {"end 0, running forward", Direction::forward, Direction::forward, true},
        {"end 0, running backward", Direction::backward, Direction::forward, true},
        {"end 1, running forward", Direction::forward, Direction::backward, false},
        {"end 1, running backward", Direction::backward, Direction::backward, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // A lone locomotive has released the first end: the path starts at the far end.
            QueryNetwork net(true, 0);
            net.p().track_item_crossed(net.item("Signal001"), net.a.item(), false);
            net.p().track_item_crossed(net.item("Signal002"), net.a.item(), false);
            net.p().track_item_crossed(net.item("Crossover/CP0000"), net.a.item(), false);
            net.ontoConnectingTrack(10.0f, c.direction, c.entered);
            ASSERT_EQ(describePath(net.p()), "Crossover/CP0003, Signal003, South P2 B, South P2 F");
            const float left = c.leftFirstEnd ? net.crossoverLength - 10.0f : 10.0f;
            EXPECT_FLOAT_EQ(net.p().getDistanceToSignal(), left + 630.0f);
            EXPECT_FLOAT_EQ(net.p().getDistanceToStation(), left + 630.0f + 10.0f + 200.0f);
        }
        {
            // With coaches the first end stays on the path marked crossed.
            QueryNetwork net(true, 3);
            net.p().track_item_crossed(net.item("Signal001"), net.a.item(), false);
            net.p().track_item_crossed(net.item("Signal002"), net.a.item(), false);
            net.p().itemCrossed(net.item("Crossover/CP0000"));
            net.ontoConnectingTrack(10.0f, c.direction, c.entered);
            ASSERT_EQ(describePath(net.p()),
                      "Crossover/CP0000*, Crossover/CP0003, Signal003, South P2 B, South P2 F");
            const float left = c.leftFirstEnd ? net.crossoverLength - 10.0f : 10.0f;
            EXPECT_FLOAT_EQ(net.p().getDistanceToTrackChangeItem(net.item("Crossover/end1")), left);
            EXPECT_FLOAT_EQ(net.p().getDistanceToTrackChangeItem(net.item("Signal003")), left + 630.0f);
        }
    }
}

TEST(TrainPathFinderQueries, SkippingKeepsOnlyTheLastItem) {
    QueryNetwork net(false, 0);
    TrainPathFinder& p = net.p();
    while (p.selectedCount() > 3) p.selected_path->removeAt(0);
    p.skipPathCalled();
    EXPECT_EQ(describePath(p), "South P1 F");
    EXPECT_EQ(net.item("South P1 B")->getSubscribedItem(0), net.a.item()) << "reservations are not touched";
    engine::LogCapture log;
    p.skipPathCalled();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Skip called when too near to station"));
    EXPECT_EQ(describePath(p), "South P1 F");
}

}  // namespace
