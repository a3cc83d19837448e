// The track registry: item registration, the next item ahead, platform choice and station data.
#include <gtest/gtest.h>

#include <set>

#include "TrackTestSupport.h"

// Looks up the neighbour of a position in both directions. The loco at 305 lies between the
// positions asked about and Signal001, so the rows at 300 and 301 going forward also show that
// trains in the track's list are passed over.
TEST(TrackManager, NextFixedItemStrictlyAhead) {
    BuiltNetwork net(RouteDescription::load(fixturePath("two_stations.json")));
    net.trainPoint("loco", "Line", 305);
    const engine::Spline* line = net.track("Line")->track.get();
    struct Case {
        float position;
        Direction d;
        const char* expected;  // "" none
    };
    for (const Case& c :
         std::vector<Case>{{300, Direction::forward, "Signal001"},  // not the item at 300
                           {300, Direction::backward, "West P1 B"},
                           {301, Direction::forward, "Signal001"},  // the train at 305 is skipped
                           {5, Direction::forward, "Board001"},
                           {10, Direction::backward, ""},
                           {2990, Direction::forward, ""},
                           {2800, Direction::backward, "East P1 B"}}) {
        TrackItem* next = net.registry->getNextItem(line, c.position, c.d);
        // A null result is turned into an empty name, so the rows past the first or last fixed
        // item compare like the others.
        EXPECT_EQ(next ? next->name() : "", c.expected) << c.position << " " << directionName(c.d);
    }
    // A null spline counts as a track without items and gives null.
    EXPECT_EQ(net.registry->getNextItem(nullptr, 0, Direction::forward), nullptr);
}

// Follows one coach through three states: on a spline the registry keeps no list for, on a
// registered track but not yet in its list, and properly registered. Only the last can be removed
// without an error.
TEST(TrackManager, ItemsOfUnregisteredSplinesJoinNoListAndFailedRemovalsAreLogged) {
    BuiltNetwork net(RouteDescription::load(fixturePath("crossover.json")));
    ConnectingTrack* sw = net.switchNamed("Crossover");
    engine::Object* o = engine::createObject("coach");
    auto* item = o->addComponent<TrackItem>();
    item->trackItemType = TrackItemType::Compartment;
    // The connecting track's spline belongs to neither Up nor Down, so AddTrackItem has no list to
    // put the coach in and leaves both as they were.
    item->connected_track = sw->spline;  // on the connecting track
    net.registry->AddTrackItem(item);
    EXPECT_EQ(net.track("Up")->indexOf(item), -1);
    EXPECT_EQ(net.track("Down")->indexOf(item), -1);

    // The link is changed by hand without registering the coach, so the removal below looks in
    // Up's list and doesn't find it. The log then names the coach and the item passed as second
    // argument.
    item->connected_track = net.track("Up")->track;
    engine::LogCapture capture;
    net.registry->removeTrackItem(item, net.item("Signal002"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "TrackItem Not Removed:coach"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Item tried to cross:Signal002"));
    net.registry->AddTrackItem(item);
    EXPECT_GE(net.track("Up")->indexOf(item), 0);
    // The second argument may be null; the removal works without it.
    net.registry->removeTrackItem(item, nullptr);
    EXPECT_EQ(net.track("Up")->indexOf(item), -1);
}

// Asks for a platform many times over and compares the set of answers with the set allowed. This
// checks both sides: no unsuitable platform is ever returned, and each suitable one does turn up.
TEST(TrackManager, ChoosingAFreeSuitablePlatformAtRandom) {
    struct Case {
        const char* label;
        const char* fixture;
        int station;
        int destination;
        PlatformType type;
        std::vector<std::pair<std::string, float>> trains;  // train items placed on "Up"/"Stem"
        std::set<std::string> expected;
    };
    // Station and destination may be the same. On the crossover no platform of station 2 leads
    // back to station 2, so there is no answer, while on the loop the line returns to its start
    // and a stop point is found.
    std::vector<Case> cases = {
        {"both platforms lead there",
         "crossover.json",
         2,
         1,
         PlatformType::passenger,
         {},
         {"South P1 B", "South P2 B"}},
        {"a locomotive beside a stop point takes it out",
         "crossover.json",
         2,
         1,
         PlatformType::passenger,
         {{"Up", 1690.0f}},
         {"South P2 B"}},
        {"a coach on the other side as well",
         "crossover.json",
         2,
         1,
         PlatformType::passenger,
         {{"Up", 1710.0f}},
         {"South P2 B"}},
        {"no platform leads there", "crossover.json", 2, 2, PlatformType::passenger, {}, {}},
        {"a platform of kind both takes goods",
         "terminus.json",
         2,
         1,
         PlatformType::goods,
         {},
         {"Midford P1 B"}},
        {"a passenger platform never takes goods", "crossover.json", 2, 1, PlatformType::goods, {}, {}},
        {"the other stop point of an occupied platform",
         "loop_with_platform.json",
         2,
         2,
         PlatformType::passenger,
         {{"Stem", 390.0f}},
         {"Ringfield P1 F"}},
    };
    for (const auto& c : cases) {
        // A new network for each row keeps the trains of one row from occupying platforms in the
        // next.
        BuiltNetwork net(RouteDescription::load(fixturePath(c.fixture)));
        int n = 0;
        for (const auto& [track, position] : c.trains) {
            net.trainPoint("train" + std::to_string(n), track, position,
                           n % 2 ? TrackItemType::Compartment : TrackItemType::Train);
            ++n;
        }
        engine::LogCapture capture;
        std::set<std::string> seen;
        // With two free platforms that are equally likely, the chance that 40 draws miss one of
        // them is 2 * 0.5^40, so a random failure is not a practical concern.
        for (int i = 0; i < 40; ++i) {
            TrackItem* item = net.registry->getStation(c.station, c.destination, c.type);
            seen.insert(item ? item->name() : "");
        }
        // Without a suitable platform getStation returns null, entered here as an empty name, and
        // logs "No Route". The set must hold nothing else, so one stray answer in 40 fails the
        // row.
        if (c.expected.empty()) {
            EXPECT_EQ(seen, std::set<std::string>{""}) << c.label;
            EXPECT_TRUE(capture.contains("No Route")) << c.label;
        } else {
            EXPECT_EQ(seen, c.expected) << c.label;
        }
    }
}

TEST(TrackManager, PlatformByNumberTargetsAndPlatformNumbers) {
    BuiltNetwork net(RouteDescription::load(fixturePath("crossover.json")));
    net.trainPoint("loco", "Down", 310);  // occupancy is not looked at here
    // With a number as third argument getStation picks that very platform instead of drawing one,
    // and a train standing there doesn't rule it out.
    TrackItem* p = net.registry->getStation(1, 2, 2);
    EXPECT_EQ(p ? p->name() : "", "North P2 F");
    // Null comes back both for a platform number the station lacks and, on the next line, for a
    // destination the platform doesn't lead to.
    EXPECT_EQ(net.registry->getStation(1, 2, 3), nullptr);
    EXPECT_EQ(net.registry->getStation(1, 1, 1), nullptr);
    // The list has an entry for each stop point, not for each platform, so two platforms with two
    // stop points each give 1, 1, 2, 2.
    EXPECT_EQ(net.registry->getPlatformIDs(2), (std::vector<int>{1, 1, 2, 2}));

    BuiltNetwork valley(RouteDescription::load(routePath("valley_line.json")));
    // The vectors are compared whole, so the order of the targets is part of what is checked, not
    // just which stations are reached.
    EXPECT_EQ(valley.registry->getAllPossibleTargets(3, 1), (std::vector<int>{2, 1, 4, 5}));
    EXPECT_EQ(valley.registry->getAllPossibleTargets(5, 2), (std::vector<int>{4, 3, 2, 1}));
    // Where there are no targets the result is an empty list, not an error.
    EXPECT_EQ(valley.registry->getAllPossibleTargets(9, 1), (std::vector<int>{}));
}

// A platform counts as available only if none of its stop points is reserved and no train stands
// beside one. In the second row the reservation takes out one of three platforms and the coach
// another, leaving 1. In the third, both reservations fall on the same platform, so it is taken
// off once and 2 remain.
TEST(TrackManager, StationDataCountsWhollyFreePlatforms) {
    RouteDescription three = RouteDescription::load(fixturePath("crossover_ladder.json"));
    three.platforms.pop_back();  // Depot keeps platforms 1 to 3
    struct Case {
        const char* label;
        std::vector<std::string> reserved;
        std::vector<std::pair<std::string, float>> coaches;
        int total;
        int available;
    };
    std::vector<Case> cases = {
        {"all free", {}, {}, 3, 3},
        {"a reservation on one stop point, a coach beside another", {"Depot P1 B"}, {{"T2", 1810.0f}}, 3, 1},
        {"both stop points of one platform reserved", {"Depot P3 B", "Depot P3 F"}, {}, 3, 2},
    };
    for (const auto& c : cases) {
        BuiltNetwork net(three);
        // This train exists to hold the reservations. It stands at 20 on T1, clear of the
        // platforms, as the first row shows by counting all three as free.
        TrackItem* train = net.trainPoint("A", "T1", 20);
        for (const auto& name : c.reserved) net.item(name)->subscribe(train, nullptr);
        for (const auto& [track, position] : c.coaches)
            net.trainPoint("coach", track, position, TrackItemType::Compartment);
        StationStatusData data = net.registry->getStationData(2);
        EXPECT_EQ(data.total_platforms, c.total) << c.label;
        EXPECT_EQ(data.available_platforms, c.available) << c.label;
    }
    // Halving is done in whole numbers: 5 becomes 2, rounded down, and the 2 stays as it is.
    StationStatusData d{5, 2};
    d.half();
    EXPECT_EQ(d.ToString(), "Total Platforms :2  available platforms:2");
}

TEST(TrackManager, PlatformsAreReadyOnlyWhenEveryRegisteredOneIs) {
    // Passing false leaves out the connecting step, so the registry is still empty. An empty
    // registry must answer no; otherwise a caller waiting for the platforms would go on before any
    // had registered.
    BuiltNetwork net(RouteDescription::load(fixturePath("two_stations.json")), false);
    EXPECT_FALSE(net.registry->checkIfAllPlatformsInitialized()) << "no platform registered yet";
    RouteBuilder::connect(net.built.network, net.registry, *net.finder);
    EXPECT_TRUE(net.registry->checkIfAllPlatformsInitialized());
    // One stop point that is not possible is enough to make the whole answer false again.
    net.stop("East P1 F")->IsPossible = false;
    EXPECT_FALSE(net.registry->checkIfAllPlatformsInitialized());
}

// Moves a chain of three coaches from Up to Down in one call. On Down they run backward, so behind
// the given position means higher positions: from 500 they come to lie at 505, 510 and 515.
TEST(TrackManager, LayingCoachesBehindAPosition) {
    BuiltNetwork net(RouteDescription::load(fixturePath("crossover.json")));
    std::vector<TrackItem*> coaches;
    for (int i = 0; i < 3; ++i)
        coaches.push_back(net.trainPoint("coach" + std::to_string(i), "Up", 700.0f - 20.0f * i,
                                         TrackItemType::Compartment,
                                         i == 2 ? Direction::backward : Direction::forward));
    // The chain is what the call follows: it is given only the first coach and reaches the others
    // through next, which the last coach leaves unset.
    for (int i = 0; i < 2; ++i) coaches[i]->getComponent<FakeTrainPoint>()->next.reset(coaches[i + 1]);
    TrackType* down = net.track("Down");
    net.registry->SetCompartmentPosition(coaches[0]->getComponent<FakeTrainPoint>(), 500.0f,
                                         down->track.get(), Direction::backward);
    // A coach's place is held by its track item, its train point and its spline controller,
    // besides the registry's lists for each track. All must agree after the move, or lookups would
    // find the coach on one track while it runs on another.
    for (int i = 0; i < 3; ++i) {
        auto* point = coaches[i]->getComponent<FakeTrainPoint>();
        EXPECT_FLOAT_EQ(coaches[i]->track_position, 505.0f + 5.0f * i);
        EXPECT_EQ(coaches[i]->connected_track.get(), down->track.get());
        EXPECT_EQ(point->track.get(), down->track.get());
        auto* ctl = coaches[i]->getComponent<engine::SplineController>();
        EXPECT_EQ(ctl->spline(), down->track.get());
        EXPECT_FLOAT_EQ(ctl->position(), 505.0f + 5.0f * i);
        EXPECT_EQ(net.track("Up")->indexOf(coaches[i]), -1);
        EXPECT_GE(down->indexOf(coaches[i]), 0);
        EXPECT_EQ(point->direction, Direction::backward);
        // The last coach already ran backward, so it isn't turned; the first two ran forward and
        // are turned exactly once each.
        EXPECT_EQ(point->dynamicFlips, i == 2 ? 0 : 1) << "only points running the other way turn";
    }
}
