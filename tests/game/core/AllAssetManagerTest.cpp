/*
 * Checks the catalogue lookups and the route queries of AllAssetManager on small hand-built
 * worlds. The manager finds everything through its Infos slots, one for each kind, and the station
 * graph hangs in slot 2, so a test has to fill that slot before it asks about stations. Most tests
 * are tables of cases run against one valley graph: stations 1 to 5 on route 1, and 3, 6 and 7 on
 * route 2, with a junction between 3, 4 and 6. The timetable query also reads and writes the
 * scenario in Game::gameData.
 */
#include <gtest/gtest.h>

#include <vector>

#include "StationGraphFixture.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/AllAssetManager.h"
#include "game/core/EngineClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/Routeinfo.h"
#include "tests/support/Registries.h"

using Ids = std::vector<int>;

namespace {
// Hangs a catalogue entry below the info object, since the lookup searches the children of each
// slot.
AssetBundleClass* item(engine::World& world, engine::Object* info, int id, AssetBundleType type) {
    auto* e = world.createObject("item" + std::to_string(id), info)->addComponent<AssetBundleClass>();
    e->id = id;
    e->assetType = type;
    return e;
}
}  // namespace

TEST(AllAssetManagerCatalogue, LookupByIdGoesThroughTheKindsInOrderThenTheChildren) {
    engine::World world;
    auto* manager = world.createObject("AllAssetManager")->addComponent<AllAssetManager>();
    EXPECT_TRUE(manager->serverLinks.empty());
    EXPECT_TRUE(manager->CityList_Route.empty());

    std::vector<engine::Object*> infos;
    for (int i = 0; i < kInfoKindCount; ++i) infos.push_back(world.createObject("info" + std::to_string(i)));
    manager->Infos.assign(infos.begin(), infos.end());
    AssetBundleClass* loco = item(world, infos[0], 10, AssetBundleType::engine);
    item(world, infos[0], 11, AssetBundleType::engine);
    world.createObject("cities", infos[2]);  // a child without an entry
    AssetBundleClass* route = item(world, infos[2], 30, AssetBundleType::route);
    AssetBundleClass* coach = item(world, infos[4], 50, AssetBundleType::coach);
    // Id 10 now exists in slots 0 and 4. The lookup goes through the slots from 0 upwards, so it
    // must return the engine.
    item(world, infos[4], 10, AssetBundleType::coach);  // a duplicate id: the lower kind wins
    manager->Infos[1] = nullptr;                        // an empty slot is passed over

    struct Case {
        int id;
        AssetBundleClass* expected;
    };
    for (const Case& c :
         std::vector<Case>{{10, loco}, {30, route}, {50, coach}, {99, nullptr}, {0, nullptr}}) {
        EXPECT_EQ(manager->GetAssetFromID(c.id), c.expected) << "id " << c.id;
    }
    // Only this entry gets an EngineClass. Of the two null results below, id 50 has an entry
    // without that record, and id 99 has no entry at all.
    loco->object().addComponent<EngineClass>()->formationType = FormationType::mixable;
    ASSERT_NE(manager->GetRecordFromID<EngineClass>(10), nullptr);
    EXPECT_EQ(manager->GetRecordFromID<EngineClass>(50), nullptr);
    EXPECT_EQ(manager->GetRecordFromID<EngineClass>(99), nullptr);
    EXPECT_EQ(EngineClass().coach_Permit, -1);
}

namespace {
// The world is declared before the graph because the graph is built inside it. SetUp() then
// connects the graph to a manager and puts an empty scenario in the global slot.
struct RouteQueries : ::testing::Test {
    engine::World world;
    StationGraph g = StationGraph::valley(world);
    AllAssetManager* manager = nullptr;
    GameData* scenario = nullptr;

    void SetUp() override {
        manager = world.createObject("AllAssetManager")->addComponent<AllAssetManager>();
        manager->Infos.resize(kInfoKindCount);
        // Slot 2 is the route kind; the station queries find the graph through it.
        manager->Infos[2] = g.root;
        scenario = world.createObject("GameData")->addComponent<GameData>();
        Game::gameData.reset(scenario);
    }
    // Clears the global registries while the world still exists, as members are destroyed only
    // after TearDown(). Otherwise Game::gameData would keep pointing at a scenario of a finished
    // test.
    void TearDown() override { testsupport::resetAllRegistries(); }

    // Makes a stop list from station ids. States may be left out or be shorter than the ids; the
    // stops without one get none.
    std::vector<StationListClass> stops(const Ids& ids, const std::vector<StopState>& states = {}) {
        std::vector<StationListClass> out;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            StationListClass s;
            s.city.reset(g[ids[i]]);
            s.stopState = i < states.size() ? states[i] : StopState::none;
            out.push_back(s);
        }
        return out;
    }
    static std::vector<StopState> states(const std::vector<StationListClass>& list) {
        std::vector<StopState> out;
        for (const auto& s : list) out.push_back(s.stopState);
        return out;
    }
};
}  // namespace

TEST_F(RouteQueries, NeighboursFollowTheFirstConnectionAndPassJunctions) {
    struct Case {
        int node;
        Ids next, previous;
    };
    // Each case gives a station, the stations after it and those before it. A junction is replaced
    // by the stations behind it, so 3 is followed by both 4 and 6, and 4 and 6 each count the
    // other among their previous stations.
    const std::vector<Case> cases = {
        {1, {2}, {}}, {2, {3}, {1}}, {3, {4, 6}, {2}}, {4, {5}, {3, 6}}, {6, {7}, {3, 4}}, {5, {}, {4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StationGraph::ids(manager->GetNextCities(g[c.node])), c.next) << "next of " << c.node;
        EXPECT_EQ(StationGraph::ids(manager->GetPreviousCities(g[c.node])), c.previous)
            << "previous of " << c.node;
    }
    // Only the first connection of a station counts.
    StationGraph::link(g[1], g[3], 1.0f, 1.0f);
    // Station 1 now has a second connection, to 3, but the answer is still only 2.
    EXPECT_EQ(StationGraph::ids(manager->GetNextCities(g[1])), (Ids{2}));
    EXPECT_EQ(manager->GetCityClassFromID(4), g[4]);
    // Junctions carry negative ids and can be found by id like stations.
    EXPECT_EQ(manager->GetCityClassFromID(-1), g[-1]);
    EXPECT_EQ(manager->GetCityClassFromID(42), nullptr);
}

TEST_F(RouteQueries, StationsBetweenTwoStationsBothEndsIncluded) {
    struct Case {
        int from, to;
        Ids expected;
    };
    // The result runs in travel direction, from the first argument to the second. From 1 to 7 the
    // way leaves the main line after 3, so 4 and 5 do not appear.
    const std::vector<Case> cases = {
        {1, 5, {1, 2, 3, 4, 5}},
        {5, 1, {5, 4, 3, 2, 1}},  // found by the backward pass
        {1, 7, {1, 2, 3, 6, 7}},
        {7, 1, {7, 6, 3, 2, 1}},
        {4, 6, {4, 6}},  // back through the junction onto the branch
        {2, 2, {2}},
        {1, 99, {}},  // unknown station: nothing, and no failure
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StationGraph::ids(manager->GetInBetweenCityClass(c.from, c.to)), c.expected)
            << c.from << " -> " << c.to;
        // The id version must agree with the node version, including the empty answer for the
        // unknown station 99.
        EXPECT_EQ(manager->GetInBetweenCityClassId(c.from, c.to), c.expected) << c.from << " -> " << c.to;
    }
    // The search resets the scratch stop state of every node it visits.
    g[3]->_stopState = StopState::rotate;
    // Station 7 is not on the way from 1 to 5, so its reset shows that the search clears the nodes
    // of dead ends too.
    g[7]->_stopState = StopState::skip;
    manager->ToandFrom(1, 5);
    EXPECT_EQ(g[3]->_stopState, StopState::none);
    EXPECT_EQ(g[7]->_stopState, StopState::none);  // visited on the branch that misses the destination
    ASSERT_EQ(manager->CityList_Route.size(), 1u);
}

TEST_F(RouteQueries, ReachableStationsPassOnlyAvailableNodes) {
    struct Case {
        int root;
        // The id of the node to close, or 0 for none; -1 closes the junction.
        int unavailable;
        Ids expected;
    };
    // The expected order is the order of the walk, with the root not necessarily first: from 1,
    // station 1 comes last. With 4 closed, 4 is still listed, but 5 behind it is missing.
    const std::vector<Case> cases = {
        {3, 0, {3, 4, 5, 6, 7, 2, 1}},
        {1, 0, {2, 3, 4, 5, 6, 7, 1}},
        {3, 4, {3, 4, 6, 7, 2, 1}},  // listed, not passed through
        {3, -1, {2, 3, 1}},          // a closed junction cuts the branches off
    };
    for (const auto& c : cases) {
        // Opens all nodes again first, because the case before may have closed one and the graph
        // is shared by the whole table.
        for (auto& [id, node] : g.byId) node->isAvailable = true;
        g[-1]->isAvailable = true;
        if (c.unavailable != 0) g[c.unavailable]->isAvailable = false;
        std::vector<CityClass*> list;
        manager->Traverse(g[c.root], list);
        EXPECT_EQ(StationGraph::ids(list), c.expected) << "from " << c.root << " without " << c.unavailable;
    }
}

TEST_F(RouteQueries, StopStatesOfAStopList) {
    using S = StopState;
    struct Case {
        const char* name;
        Ids ids;
        // The states the list starts with; empty means none for each stop. The next two fields are
        // the separate results of the route change and the rotate update on that same input.
        std::vector<S> before;
        std::vector<S> routeChange;
        std::vector<S> rotate;
    };
    // A change is marked at the last stop before the other route begins, 3 in {2, 3, 6, 7}. A
    // rotate is marked where the train turns back, 2 in {1, 2, 1}. Where skips are cleared, the
    // last stop keeps its skip, and a list of one stop is left as it is.
    const std::vector<Case> cases = {
        {"along route 1",
         {1, 2, 3, 4},
         {},
         {S::none, S::none, S::none, S::none},
         {S::none, S::none, S::none, S::none}},
        {"onto the branch at H",
         {2, 3, 6, 7},
         {},
         {S::none, S::change, S::none, S::none},
         {S::none, S::change, S::none, S::none}},
        {"there and back", {1, 2, 1}, {}, {S::none, S::none, S::none}, {S::none, S::rotate, S::none}},
        {"back at M", {3, 4, 3}, {}, {S::none, S::none, S::none}, {S::none, S::rotate, S::none}},
        {"skips are cleared",
         {1, 2, 3},
         {S::skip, S::skip, S::skip},
         {S::none, S::none, S::skip},
         {S::none, S::none, S::skip}},
        {"first two share no route", {1, 6}, {S::skip, S::skip}, {S::skip, S::skip}, {S::rotate, S::skip}},
        {"one stop", {4}, {S::rotate}, {S::rotate}, {S::rotate}},
    };
    for (const auto& c : cases) {
        auto list = stops(c.ids, c.before);
        EXPECT_EQ(states(manager->UpdateCityStateRouteChange(list)), c.routeChange) << c.name;
        // Built anew because the first update works on the list it is given; the second must start
        // from the same states.
        auto again = stops(c.ids, c.before);
        EXPECT_EQ(states(manager->UpdateCityStateRotate(again)), c.rotate) << c.name;
    }
}

TEST_F(RouteQueries, LastStationOnARoute) {
    struct Case {
        Ids ids;
        int route;
        // The two overloads are expected to differ: the one for ids looks only at route
        // membership, while the one for nodes also stops where the direction turns.
        int byIds, byNodes;
    };
    // In {1, 2, 3, 6} the answer for route 1 is 3, as 6 lies only on route 2. If the first stop is
    // not on the route, or there is none, the answer is -1.
    const std::vector<Case> cases = {
        {{1, 2, 3, 6}, 1, 3, 3}, {{3, 2, 3}, 1, 3, 2},  // the train would reverse at 2
        {{6, 7}, 1, -1, -1},     {{3, 6, 7}, 2, 7, 7}, {{4}, 1, 4, 4}, {{}, 1, -1, -1},
    };
    for (const auto& c : cases) {
        std::vector<CityClass*> nodes;
        for (int id : c.ids) nodes.push_back(g[id]);
        EXPECT_EQ(manager->getLastStationIDinRoute(c.ids, c.route), c.byIds);
        EXPECT_EQ(manager->getLastStationIDinRoute(nodes, c.route), c.byNodes);
    }
    // The unknown id 99 ends the search, so the result is 1 although 3 is on the route as well.
    EXPECT_EQ(manager->getLastStationIDinRoute(Ids{1, 99, 3}, 1), 1);

    using S = StopState;
    // This variant reads the stop states: a rotate at 2 or a change at 3 ends the stretch at that
    // stop. Without either, it ends at the last stop on the route, and -1 again means that the
    // first stop is not on it.
    EXPECT_EQ(manager->getLastStationIDinRouteNew(stops({1, 2, 3}, {S::none, S::rotate, S::none}), 1), 2);
    EXPECT_EQ(manager->getLastStationIDinRouteNew(stops({2, 3, 6}, {S::none, S::none, S::none}), 1), 3);
    EXPECT_EQ(manager->getLastStationIDinRouteNew(stops({3, 6}, {S::change, S::none}), 1), 3);
    EXPECT_EQ(manager->getLastStationIDinRouteNew(stops({6, 7}), 1), -1);
}

TEST_F(RouteQueries, StationsOfARoute) {
    EXPECT_EQ(StationGraph::ids(manager->GetCityClassesFromRouteId(1, false)), (Ids{1, 2, 3, 4, 5}));
    // Station 3 belongs to both routes, so it appears in this answer and in the one above.
    EXPECT_EQ(StationGraph::ids(manager->GetCityClassesFromRouteId(2, false)), (Ids{3, 6, 7}));
    EXPECT_TRUE(manager->GetCityClassesFromRouteId(9, false).empty());
    // With the flag set, only stations that allow AI spawning are returned, which leaves the two
    // ends of route 1.
    for (int id : {2, 3, 4}) g[id]->isAISpawn = false;
    EXPECT_EQ(StationGraph::ids(manager->GetCityClassesFromRouteId(1, true)), (Ids{1, 5}));

    // Route descriptors by route id, each on an item with its catalogue entry.
    g.info->routeClass.resize(3);
    // Descriptors are stored at the index of their route id, so three slots are needed for ids 1
    // and 2, and slot 0 stays empty.
    for (int r : {1, 2}) {
        engine::Object* o = world.createObject("route" + std::to_string(r), g.root);
        o->addComponent<AssetBundleClass>()->id = 500 + r;
        g.info->routeClass[static_cast<std::size_t>(r)].reset(o->addComponent<RouteClass>());
    }
    // Asset 502 carries the descriptor of route 2, so the names are those of stations 3, 6 and 7
    // in that order.
    std::vector<std::string> names;
    for (engine::Object* o : manager->GetCityClassesFromAssetId(502)) names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"H", "V", "O"}));
    EXPECT_TRUE(manager->GetCityClassesFromAssetId(999).empty());
}

TEST_F(RouteQueries, TimetableGivesEachStopTheMinutesFromThePreviousPlannedStop) {
    using S = StopState;
    struct Case {
        const char* name;
        Ids ids;
        std::vector<S> states;
        std::vector<float> minutes;
    };
    // The legs from 1 to 4 take 3, 4 and 5 minutes. A skipped stop gets 0 and its leg is carried
    // over to the next planned stop: skipping 2 gives 3 + 4 = 7 at station 3, and skipping 2 and 3
    // gives 12 at station 4.
    const std::vector<Case> cases = {
        {"three stops", {1, 2, 3}, {}, {0, 3, 4}},
        {"one skipped", {1, 2, 3}, {S::none, S::skip, S::none}, {0, 0, 7}},
        {"two skipped in a row", {1, 2, 3, 4}, {S::none, S::skip, S::skip, S::none}, {0, 0, 0, 12}},
        {"through the junction", {3, 4}, {}, {0, 5}},
        {"backward through the junction", {4, 3, 2}, {}, {0, 5, 4}},
        {"from the branch", {6, 3}, {}, {0, 4.5f}},
        {"not neighbours: an entry all the same", {1, 4}, {}, {0, 0}},
        {"no stops", {}, {}, {}},
    };
    for (const auto& c : cases) {
        scenario->StationList = stops(c.ids, c.states);
        // Starts with three leftover entries, so a method that only appended would fail, most
        // plainly in the case without stops, where the result must be empty.
        scenario->timerData.assign(3, TimerData{});
        manager->TraverseTimeTravelCity();
        std::vector<float> minutes;
        for (const auto& t : scenario->timerData) minutes.push_back(t.timerData);
        EXPECT_EQ(minutes, c.minutes) << c.name;
    }
}

TEST_F(RouteQueries, TripDistance) {
    struct Case {
        Ids ids;
        float distance;  // 0: drawn from 970 to 1499
    };
    // The leg from 1 to 2 is 3600 and from 2 to 3 it is 4800, together 8400 in either direction.
    // Trips for which no leg is found get a random distance instead.
    const std::vector<Case> cases = {
        {{1, 2, 3}, 8400.0f}, {{3, 2, 1}, 8400.0f},
        {{1, 2, 1}, 3600.0f},  // once a leg is found forward, backward legs are no longer looked for
        {{3, 4}, 0.0f},        // junctions are not passed
        {{1}, 0.0f},
    };
    // A fixed seed makes the drawn distances the same in each run.
    world.random().seed(7);
    for (const auto& c : cases) {
        std::vector<CityClass*> nodes;
        for (int id : c.ids) nodes.push_back(g[id]);
        float d = manager->TraverseTimeTravelCity(nodes);
        if (c.distance > 0.0f) {
            EXPECT_EQ(d, c.distance);
        } else {
            EXPECT_GE(d, 970.0f);
            EXPECT_LE(d, 1499.0f);
            // A drawn distance has to be a whole number; the cast to int and back would change any
            // other value.
            EXPECT_EQ(d, static_cast<float>(static_cast<int>(d)));
        }
    }
}

// The links form a ring, A to B to J1 to J2 and back to A, on which a walk without a memory of
// visited nodes would never end. It uses its own graph, as the valley has no ring.
TEST(AllAssetManagerCycles, RouteSearchAndReachabilityEndOnACycle) {
    engine::World world;
    StationGraph g(world);
    CityClass* a = g.station(1, "A", {1});
    CityClass* b = g.station(2, "B", {1});
    // Both junctions have the id -1, so the id alone cannot tell them apart during the walk.
    CityClass* j1 = g.station(-1, "J1", {1, 1});
    CityClass* j2 = g.station(-1, "J2", {1, 1});
    StationGraph::link(a, b, 1, 1);
    b->next_cities.push_back({engine::Ref<CityClass>(j1), 1, 1});
    StationGraph::junctionLinks(j1, {{b, 1.0f}, {j2, 1.0f}});
    StationGraph::junctionLinks(j2, {{j1, 1.0f}, {a, 1.0f}});
    // Reachability passes only available nodes; with the junctions closed, the walk would not go
    // round the ring and the test would prove nothing.
    j1->isAvailable = j2->isAvailable = true;
    auto* manager = world.createObject("AllAssetManager")->addComponent<AllAssetManager>();
    manager->Infos.resize(kInfoKindCount);
    manager->Infos[2] = g.root;

    engine::LogCapture log;
    // Station 9 does not exist, so the search has to exhaust the ring and come back empty instead
    // of stopping at a hit.
    EXPECT_TRUE(manager->GetInBetweenCityClass(1, 9).empty());
    manager->ToandFrom(1, 2);
    // Going round the ring again must not add a second route to the same destination.
    EXPECT_EQ(manager->CityList_Route.size(), 1u);
    std::vector<CityClass*> list;
    manager->Traverse(a, list);
    // Each station is listed once, and the start comes last, when the walk comes back to it.
    EXPECT_EQ(StationGraph::ids(list), (Ids{2, 1}));
}
