/*
 * Checks the route walks, the directions between neighbours and the terminus test of `Routeinfo`
 * on a graph of seven stations, where a junction joins 3, 4 and 6. A walk splits at the junction,
 * which leaves no id of its own in the expected routes. The trimmed and destination forms give
 * shorter or fewer routes from the same graph. Results are compared as nested id lists, so the
 * order of the routes counts as well as their stations.
 */
#include <gtest/gtest.h>

#include <vector>

#include "StationGraphFixture.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/Routeinfo.h"

using Ids = std::vector<int>;
using IdLists = std::vector<Ids>;

namespace {
// `g` is built inside `world`, so `world` must be declared first: members are made in this order
// and destroyed in reverse.
struct RouteinfoTest : ::testing::Test {
    engine::World world;
    StationGraph g = StationGraph::valley(world);
};
}  // namespace

TEST_F(RouteinfoTest, EnumeratesEveryRouteToALineEndThroughTheJunction) {
    struct Case {
        int root;
        bool forward;
        IdLists expected;
    };
    // A walk may turn round at the junction: from 5 backward it reaches 4 and goes on either to 3,
    // still backward, or to 6 and 7, which lie forward. A root already at the end in the asked
    // direction gives one route holding only itself.
    const std::vector<Case> cases = {
        {1, true, {{1, 2, 3, 4, 5}, {1, 2, 3, 6, 7}}},  // both branches entered forward from H
        {3, true, {{3, 4, 5}, {3, 6, 7}}},
        {5, false, {{5, 4, 3, 2, 1}, {5, 4, 6, 7}}},  // from M back through the junction
        {7, false, {{7, 6, 3, 2, 1}, {7, 6, 4, 5}}},
        {2, false, {{2, 1}}},
        {5, true, {{5}}},  // already at a line end
        {1, false, {{1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StationGraph::idLists(g.info->getAllPossibleRoutes(g[c.root], c.forward)), c.expected)
            << "from " << c.root << (c.forward ? " forward" : " backward");
    }
    EXPECT_TRUE(g.info->getAllPossibleRoutes(nullptr, true).empty());
}

TEST_F(RouteinfoTest, TrimmedRoutesDropTheRootAndStopAtTheFirstStationOffTheRoute) {
    struct Case {
        int root;
        bool forward;
        int route;
        IdLists expected;
    };
    // The first row cuts {1, 2, 3, 4, 5} to {2, 3, 4, 5}, and {1, 2, 3, 6, 7} to {2, 3}, since 6
    // is not on route 1. On route 2 both walks stop at once at 2 and are left empty, so removing
    // one must not skip the one after it.
    const std::vector<Case> cases = {
        {1, true, 1, {{2, 3, 4, 5}, {2, 3}}},
        {1, true, 2, {}},  // two removed routes in a row
        {7, false, 2, {{6, 3}, {6}}},
        {4, false, 1, {{3, 2, 1}}},  // the branch towards V is left empty and removed
        {5, true, 1, {}},            // a route of one station
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StationGraph::idLists(g.info->getAllPossibleRoutesTrimmed(g[c.root], c.forward, c.route)),
                  c.expected)
            << "from " << c.root << " on route " << c.route;
    }
}

TEST_F(RouteinfoTest, RoutesToADestinationEndThere) {
    struct Case {
        int root;
        bool forward;
        int dest;
        IdLists expected;
    };
    // Reaching the destination ends the walk, so 4 gives {1, 2, 3, 4} without 5. With 7 as the
    // destination, the branch that ends at 5 is left out.
    const std::vector<Case> cases = {
        {1, true, 7, {{1, 2, 3, 6, 7}}},
        {1, true, 4, {{1, 2, 3, 4}}},
        {5, false, 7, {{5, 4, 6, 7}}},
        {1, true, 1, {{1}}},
        {1, false, 5, {}},  // a line end without the destination is dropped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StationGraph::idLists(g.info->getAllPossibleRoutesDest(g[c.root], c.forward, g[c.dest])),
                  c.expected)
            << "from " << c.root << " to " << c.dest;
    }
}

TEST_F(RouteinfoTest, MapDirectionBetweenNeighbours) {
    const auto F = Direction::forward;
    const auto B = Direction::backward;
    struct Case {
        int current, next;
        MapDirection expected;
    };
    // Between 4 and 6 a train leaves backward and arrives forward, whichever way it goes, because
    // both lie on the same side of the junction. Pairs that are not neighbours get {B, B}, the
    // same as a real backward move, so the answer does not tell whether the two are linked.
    const std::vector<Case> cases = {
        {1, 2, {F, F}},
        {2, 1, {B, B}},
        {3, 4, {F, F}},
        {4, 3, {B, B}},
        {3, 6, {F, F}},
        {6, 3, {B, B}},
        {4, 6, {B, F}},
        {6, 4, {B, F}},
        {4, 5, {F, F}},
        {7, 6, {B, B}},
        {3, 3, {F, B}},   // the junction's link back to the station
                          // itself counts too
        {1, 3, {B, B}},   // not neighbours
        {99, 1, {B, B}},  // unknown station
    };
    for (const auto& c : cases) {
        MapDirection d = g.info->getMapDirection(c.current, c.next);
        EXPECT_EQ(d.leave_Direction, c.expected.leave_Direction) << c.current << " -> " << c.next;
        EXPECT_EQ(d.reach_Direction, c.expected.reach_Direction) << c.current << " -> " << c.next;
    }
}

TEST_F(RouteinfoTest, TerminusTest) {
    struct Case {
        int id;
        bool end;
    };
    // Station 3 is no terminus, although the trimmed routes above show that route 2 stops there:
    // it has neighbours on both sides.
    for (const Case& c : std::vector<Case>{
             {1, true}, {2, false}, {3, false}, {4, false}, {5, true}, {6, false}, {7, true}, {99, false}}) {
        EXPECT_EQ(g.info->checkIfEndStation(c.id), c.end) << "station " << c.id;
    }
    // A station whose next neighbour lies on another route ends its own route.
    CityClass* x = g.station(20, "X", {3});
    CityClass* y = g.station(21, "Y", {4});
    // Linked only after the table has run, because this gives 5 a next neighbour. X then has one
    // too, but it is on route 3 and Y on route 4.
    StationGraph::link(g[5], x, 1.0f, 100.0f);
    StationGraph::link(x, y, 1.0f, 100.0f);
    EXPECT_TRUE(g.info->checkIfEndStation(20));
}

TEST(RouteinfoCycles, AWalkThatComesBackToANodeEndsThatBranch) {
    engine::World world;
    StationGraph g(world);
    // A ring of three stations, and two junctions that (wrongly) list each other.
    CityClass* a = g.station(1, "A", {1});
    CityClass* b = g.station(2, "B", {1});
    CityClass* c = g.station(3, "C", {1});
    StationGraph::link(a, b, 1, 1);
    StationGraph::link(b, c, 1, 1);
    StationGraph::link(c, a, 1, 1);
    engine::LogCapture log;
    // From A the walk goes to B, C and back to A. Its only branch is dropped, so the result is
    // empty. Z is linked to nothing, so the search for it has to stop in the same way.
    EXPECT_TRUE(g.info->getAllPossibleRoutes(a, true).empty());
    EXPECT_TRUE(g.info->getAllPossibleRoutesDest(a, true, g.station(9, "Z", {1})).empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "came back"));

    StationGraph h(world);
    CityClass* s = h.station(5, "S", {1});
    CityClass* j1 = h.station(-1, "J1", {1, 1});
    CityClass* j2 = h.station(-1, "J2", {1, 1});
    // From S the walk can meet only J1, J2 and S itself, as the junctions list nothing else.
    // Unless it stops at a node it has already passed, it would go on for ever.
    s->next_cities.push_back({engine::Ref<CityClass>(j1), 1, 1});
    StationGraph::junctionLinks(j1, {{s, 1.0f}, {j2, 1.0f}});
    StationGraph::junctionLinks(j2, {{j1, 1.0f}, {s, 1.0f}});
    EXPECT_TRUE(h.info->getAllPossibleRoutes(s, true).empty());
}

TEST_F(RouteinfoTest, DeveloperKeysWorkOnlyWithTheDeveloperSetting) {
    engine::LogCapture log;
    engine::Input& input = engine::Input::of(world);
    input.pressKey(engine::Key::G);
    world.runFrame();
    EXPECT_FALSE(log.contains("routeInfoMenu.Count"));
    // The key is let go and a frame runs, so that the next press counts as a new one and only the
    // setting differs.
    input.releaseKey(engine::Key::G);
    world.runFrame();

    world.setDeveloper(true);
    input.pressKey(engine::Key::G);
    world.runFrame();
    world.runFrame();
    EXPECT_TRUE(log.contains("routeInfoMenu.Count\t2"));
    EXPECT_TRUE(log.contains("routeInfoMenu\t0\tA"));
}
