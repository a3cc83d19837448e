// The platforms reachable from every stop point, computed when a route loads.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TrackTestSupport.h"

namespace {

// What one stop point is expected to reach. The targets name stop points and the ids name
// stations, so two targets at one station give a single id.
struct Row {
    std::vector<std::string> targets;  // possible_targets, in the order found
    std::vector<int> ids;              // possible_targets_ids
};
using Golden = std::map<std::string, Row>;

// Builds the route and compares each stop point with its row. The vectors are compared element by
// element, so a change in the order of the search fails here even when the same platforms are
// found.
void expectGolden(const std::string& label, const RouteDescription& route, const Golden& golden) {
    BuiltNetwork net(route);
    // The loop below only visits names in the table, so the equal count is what catches a stop
    // point the table leaves out. A failure here leaves this helper alone; the calling test goes
    // on to its next route.
    ASSERT_EQ(net.built.network.stopPoints.size(), golden.size()) << label;
    for (const auto& [stop, row] : golden) {
        PlatformController* p = net.stop(stop);
        // A name that is not found is skipped, because the checks below go through the pointer.
        if (!p) continue;
        // Expected for rows with empty lists too: a stop point at the end of the line has been
        // computed and simply reaches nothing.
        EXPECT_TRUE(p->IsPossible) << label << " " << stop;
        EXPECT_EQ(names(p->possible_targets), row.targets) << label << " " << stop;
        EXPECT_EQ(p->possible_targets_ids, row.ids) << label << " " << stop;
    }
}

}  // namespace

TEST(Reachability, GoldenTablesOfTheFixtures) {
    // The simplest table: a stop point finds only those that face the way it is searching. West P1
    // F passes East P1 B without listing it and ends at East P1 F.
    expectGolden("two stations", RouteDescription::load(fixturePath("two_stations.json")),
                 {{"West P1 B", {{}, {}}},
                  {"West P1 F", {{"East P1 F"}, {2}}},
                  {"East P1 B", {{"West P1 B"}, {1}}},
                  {"East P1 F", {{}, {}}}});
    // South P2 B lists two stop points, North P1 B over the crossover and North P2 B straight on,
    // but station 1 just once.
    expectGolden(
        "crossover", RouteDescription::load(fixturePath("crossover.json")),
        {{"North P1 B", {{}, {}}},
         {"North P1 F", {{"South P2 F", "South P1 F"}, {2}}},  // the diverging branch is searched first
         {"North P2 B", {{}, {}}},
         {"North P2 F", {{"South P2 F"}, {2}}},  // the crossover cannot be entered from this side
         {"South P1 B", {{"North P1 B"}, {1}}},
         {"South P1 F", {{}, {}}},
         {"South P2 B", {{"North P1 B", "North P2 B"}, {1}}},
         {"South P2 F", {{}, {}}}});
    expectGolden(
        "swapped switch", RouteDescription::load(fixturePath("swapped_switch.json")),
        {{"Alpha P1 B", {{}, {}}},
         {"Alpha P1 F", {{"Beta P1 B", "Gamma P1 F"}, {2, 3}}},  // across the switch the way reverses
         {"Beta P1 B", {{}, {}}},
         {"Beta P1 F", {{"Alpha P1 B"}, {1}}},
         {"Gamma P1 B", {{"Alpha P1 B"}, {1}}},
         {"Gamma P1 F", {{}, {}}}});
    // The branches come out with the farthest first, P4 down to P1, because at each switch the
    // diverging way is searched before the straight one. All four lie at station 2, hence the
    // single id.
    expectGolden("ladder", RouteDescription::load(fixturePath("crossover_ladder.json")),
                 {{"Yard P1 B", {{}, {}}},
                  {"Yard P1 F", {{"Depot P4 F", "Depot P3 F", "Depot P2 F", "Depot P1 F"}, {2}}},
                  {"Depot P1 B", {{"Yard P1 B"}, {1}}},
                  {"Depot P1 F", {{}, {}}},
                  {"Depot P2 B", {{"Yard P1 B"}, {1}}},
                  {"Depot P2 F", {{}, {}}},
                  {"Depot P3 B", {{"Yard P1 B"}, {1}}},
                  {"Depot P3 F", {{}, {}}},
                  {"Depot P4 B", {{"Yard P1 B"}, {1}}},
                  {"Depot P4 F", {{}, {}}}});
    // Both Endhaven platforms run into the one Midford track. Back from there the switch is met
    // from its other side, and again the diverging platform, P2, comes before P1.
    expectGolden("terminus", RouteDescription::load(fixturePath("terminus.json")),
                 {{"Endhaven P1 B", {{}, {}}},
                  {"Endhaven P1 F", {{"Midford P1 F"}, {2}}},
                  {"Endhaven P2 B", {{}, {}}},
                  {"Endhaven P2 F", {{"Midford P1 F"}, {2}}},
                  {"Midford P1 B", {{"Endhaven P2 B", "Endhaven P1 B"}, {1}}},
                  {"Midford P1 F", {{}, {}}}});
}

TEST(Reachability, GoldenTablesOfTheSampleRoutes) {
    // Targets end at the next station, while the ids follow the chain of targets onward, nearest
    // first. Kirchwald P1 F lists only stop points of Hohenfeld, station 3, yet its ids are 3, 4
    // and 5; Hohenfeld P1 B gives 2 and then 1.
    expectGolden("Valley Line", RouteDescription::load(routePath("valley_line.json")),
                 {{"Aldenbrück P1 B", {{}, {}}},
                  {"Aldenbrück P1 F", {{"Kirchwald P2 F", "Kirchwald P1 F"}, {2, 3, 4, 5}}},
                  {"Aldenbrück P2 B", {{}, {}}},
                  {"Aldenbrück P2 F", {{"Kirchwald P2 F", "Kirchwald P1 F"}, {2, 3, 4, 5}}},
                  {"Kirchwald P1 B", {{"Aldenbrück P2 B", "Aldenbrück P1 B"}, {1}}},
                  {"Kirchwald P1 F", {{"Hohenfeld P2 F", "Hohenfeld P1 F"}, {3, 4, 5}}},
                  {"Kirchwald P2 B", {{"Aldenbrück P2 B", "Aldenbrück P1 B"}, {1}}},
                  {"Kirchwald P2 F", {{"Hohenfeld P2 F", "Hohenfeld P1 F"}, {3, 4, 5}}},
                  {"Hohenfeld P1 B", {{"Kirchwald P2 B", "Kirchwald P1 B"}, {2, 1}}},
                  {"Hohenfeld P1 F", {{"Maranne P2 F", "Maranne P1 F"}, {4, 5}}},
                  {"Hohenfeld P2 B", {{"Kirchwald P2 B", "Kirchwald P1 B"}, {2, 1}}},
                  {"Hohenfeld P2 F", {{"Maranne P2 F", "Maranne P1 F"}, {4, 5}}},
                  {"Maranne P1 B", {{"Hohenfeld P2 B", "Hohenfeld P1 B"}, {3, 2, 1}}},
                  {"Maranne P1 F", {{"Belcourt P2 F", "Belcourt P1 F"}, {5}}},
                  {"Maranne P2 B", {{"Hohenfeld P2 B", "Hohenfeld P1 B"}, {3, 2, 1}}},
                  {"Maranne P2 F", {{"Belcourt P2 F", "Belcourt P1 F"}, {5}}},
                  {"Belcourt P1 B", {{"Maranne P2 B", "Maranne P1 B"}, {4, 3, 2, 1}}},
                  {"Belcourt P1 F", {{}, {}}},
                  {"Belcourt P2 B", {{"Maranne P2 B", "Maranne P1 B"}, {4, 3, 2, 1}}},
                  {"Belcourt P2 F", {{}, {}}}});
    // The ids are those of the stations, not places in the list: Hohenfeld is 3 here as on the
    // Valley Line, and the next two are 6 and 7.
    expectGolden("Ostermeer Branch", RouteDescription::load(routePath("ostermeer_branch.json")),
                 {{"Hohenfeld P1 B", {{}, {}}},
                  {"Hohenfeld P1 F", {{"Vilvaux P2 F", "Vilvaux P1 F"}, {6, 7}}},
                  {"Hohenfeld P2 B", {{}, {}}},
                  {"Hohenfeld P2 F", {{"Vilvaux P2 F", "Vilvaux P1 F"}, {6, 7}}},
                  {"Vilvaux P1 B", {{"Hohenfeld P2 B", "Hohenfeld P1 B"}, {3}}},
                  {"Vilvaux P1 F", {{"Ostermeer P2 F", "Ostermeer P1 F"}, {7}}},
                  {"Vilvaux P2 B", {{"Hohenfeld P2 B", "Hohenfeld P1 B"}, {3}}},
                  {"Vilvaux P2 F", {{"Ostermeer P2 F", "Ostermeer P1 F"}, {7}}},
                  {"Ostermeer P1 B", {{"Vilvaux P2 B", "Vilvaux P1 B"}, {6, 3}}},
                  {"Ostermeer P1 F", {{}, {}}},
                  {"Ostermeer P2 B", {{"Vilvaux P2 B", "Vilvaux P1 B"}, {6, 3}}},
                  {"Ostermeer P2 F", {{}, {}}}});
}

// A branch that comes back to a stretch it has searched, without a stop point facing its way, and
// chains of reachable stop points that form a loop: both end.
TEST(Reachability, LoopsEnd) {
    expectGolden("balloon without a platform on it",
                 RouteDescription::load(fixturePath("loop_without_platform.json")),
                 {{"Loopstead P1 B", {{}, {}}}, {"Loopstead P1 F", {{}, {}}}});
    // Ringfield P1 F has itself as its only target, so following targets of targets never runs out
    // of links. Its ids still hold 2 just once, which shows that a station already collected is
    // not followed again.
    expectGolden(
        "balloon with a platform on it", RouteDescription::load(fixturePath("loop_with_platform.json")),
        {{"Loopstead P1 B", {{}, {}}},
         {"Loopstead P1 F", {{"Ringfield P1 F"}, {2}}},
         {"Ringfield P1 B", {{"Ringfield P1 B", "Loopstead P1 B"}, {2, 1}}},  // round the loop to itself
         {"Ringfield P1 F", {{"Ringfield P1 F"}, {2}}}});

    BuiltNetwork net(RouteDescription::load(fixturePath("loop_without_platform.json")));
    TrackItem* from = net.item("Loopstead P1 F");
    // Neither search finds its goal, so each has to exhaust the loop and return false instead of
    // circling.
    EXPECT_FALSE(net.finder->FindIfPathExists(from, Direction::forward, 9));
    EXPECT_FALSE(net.finder->FindIfPathExists(from, Direction::forward, net.item("Loopstead P1 B")));
    // Once round the loop and back to the stem: the same item is reached again on the second lap.
    EXPECT_TRUE(net.finder->FindIfPathExists(from, Direction::forward, net.item("Board002")));
    EXPECT_EQ(net.finder->paths.size(), 2u) << "straight on, and once round the balloon first";
}

TEST(Reachability, SearchesToStationsAndItemsAndDistances) {
    BuiltNetwork net(RouteDescription::load(fixturePath("crossover.json")));
    PathFinder& f = *net.finder;
    TrackItem* north1 = net.item("North P1 F");

    // To a station: one path per way there, each from the start item to the stop point.
    EXPECT_TRUE(f.FindIfPathExists(north1, Direction::forward, 2));
    ASSERT_EQ(f.paths.size(), 2u);
    // The first path takes the crossover, as the diverging way is tried first. It holds both
    // switch ends and also South P2 B, which is at station 2 but faces the other way; the path
    // ends only at South P2 F.
    std::vector<std::string> first;
    for (int i = 0; i < f.paths[0].count(); ++i)
        first.push_back(TrackNetwork::itemName(f.paths[0].itemAt(i)));
    EXPECT_EQ(first, (std::vector<std::string>{"North P1 F", "Signal001", "Signal002", "Crossover/CP0000",
                                               "Crossover/CP0003", "Signal003", "South P2 B", "South P2 F"}));
    EXPECT_EQ(f.paths[1].lastItem()->name(), "South P1 F");
    // The direction decides the result: station 2 lies ahead of North P1 F and is not found
    // backward, just as station 1 is not found forward from North P2 F.
    EXPECT_FALSE(f.FindIfPathExists(north1, Direction::backward, 2));
    EXPECT_FALSE(f.FindIfPathExists(net.item("North P2 F"), Direction::forward, 1));

    // To an item, following the neighbour links.
    EXPECT_TRUE(f.FindIfPathExists(north1, Direction::forward, net.item("South P2 F")));
    // The crossover leads from North P1 over to South P2 but cannot be entered forward from the
    // other track, so this pair has no path.
    EXPECT_FALSE(f.FindIfPathExists(net.item("North P2 F"), Direction::forward, net.item("South P1 F")));

    // Distances: along one track either way, and across the connecting track.
    struct Case {
        const char* a;
        const char* b;
        float expected;
        float tol;
    };
    // Taken from the built spline, since the connecting track is a curve and its length is not a
    // round number in the fixture.
    const float connector = net.switchNamed("Crossover")->spline->length();
    // The switch ends lie at 1000 and 1060, so 700 before the first puts North P1 F at 300, and
    // 840 after the second puts South P2 F at 1900. South P1 F is at 300 + 1600 = 1900 as well,
    // and 1800 back from it is North P1 B at 100.
    for (const Case& c :
         std::vector<Case>{{"North P1 F", "South P1 F", 1600.0f, 1e-3f},
                           {"South P1 F", "North P1 B", 1800.0f, 1e-3f},  // behind: walks backward
                           {"North P1 F", "South P2 F", 700.0f + connector + 840.0f, 1e-2f},
                           {"North P2 F", "South P1 F", 0.0f, 0.0f}}) {  // no way there
        // A tolerance of zero asks for exactly 0, the answer when no path exists. The way over the
        // crossover gets a wider tolerance because it adds a measured curve length.
        EXPECT_NEAR(f.FindDistanceBetween(net.item(c.a), net.item(c.b)), c.expected, c.tol)
            << c.a << " to " << c.b;
    }
}

TEST(Reachability, SwitchEndsMetAgainstTheirEntryDirectionAddNothing) {
    BuiltNetwork net(RouteDescription::load(fixturePath("crossover.json")));
    // The handler is called directly here, so that the entry direction of a single switch end is
    // tested without a search leading up to it.
    TrackItem* end = net.item("Crossover/CP0003");  // entered backward only
    PathType path;
    // Empties the result list, so the counts below cover these direct calls alone.
    net.finder->paths.clear();
    net.finder->handleTrackChangeItem(nullptr, &path, end, Direction::forward, 1, 1);
    EXPECT_TRUE(net.finder->paths.empty());
    net.finder->handleTrackChangeItem(nullptr, &path, end, Direction::backward, 1, 1);
    ASSERT_EQ(net.finder->paths.size(), 1u);
    // The recorded path begins with the opposite end: the handler crosses the switch and goes on
    // from CP0000. The end it was given is not added by this call.
    EXPECT_EQ(TrackNetwork::itemName(net.finder->paths[0].itemAt(0)), "Crossover/CP0000");
    EXPECT_EQ(net.finder->paths[0].lastItem()->name(), "North P1 B");
}
