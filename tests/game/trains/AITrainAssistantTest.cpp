// The stop planner's list rules: the cut at the first station whose route content is not on the
// device, the branch towards the drive's destination, and which stops lie off the player's route.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CityClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/RouteClass.h"
#include "game/core/Routeinfo.h"
#include "game/trains/AITrainAssistant.h"
#include "tests/support/Registries.h"

namespace {

// Fixture with four routes, the game data and a planner in one world. The routes and the game data
// are handed over through static members, which outlive a single test, so the registries are reset
// both before the set-up and after the test.
struct StopRules : ::testing::Test {
    engine::World world;
    Routeinfo* routes = nullptr;
    GameData* data = nullptr;
    AITrainAssistant* planner = nullptr;
    std::vector<CityClass*> cities;

    StopRules() {
        testsupport::resetAllRegistries();
        routes = world.createObject("Route Info")->addComponent<Routeinfo>();
        MainController::routeInfo.reset(routes);
        // Route 1 built in, route 2 a package that is not on the device, route 3 built in.
        for (int id = 0; id <= 3; ++id) {
            engine::Object* o = world.createObject("Route " + std::to_string(id));
            auto* r = o->addComponent<RouteClass>();
            auto* e = o->addComponent<AssetBundleClass>();
            e->downloadState = id == 2 ? DownloadState::not_downloaded : DownloadState::built_in;
            e->local_link = "nowhere/";
            e->asset_name = "route" + std::to_string(id);
            // Ids are appended from 0 upwards, so the place of a route in this list equals its id.
            routes->routeClass.emplace_back(r);
        }
        data = world.createObject("GameData")->addComponent<GameData>();
        Game::gameData.reset(data);
        planner = world.createObject("planner")->addComponent<AITrainAssistant>();
    }
    // The body runs before the members are destroyed, so the registries are reset while the world
    // still exists.
    ~StopRules() override { testsupport::resetAllRegistries(); }

    // Makes a station with the given id, served by the given routes; an empty list means it
    // belongs to no route.
    CityClass* city(int id, std::vector<int> routeIds) {
        auto* c = world.createObject("City " + std::to_string(id))->addComponent<CityClass>();
        c->stationid = id;
        c->route_id = std::move(routeIds);
        cities.push_back(c);
        return c;
    }
    static std::vector<int> ids(const std::vector<CityClass*>& list) {
        std::vector<int> out;
        for (const CityClass* c : list) out.push_back(c->stationid);
        return out;
    }
};

// The list is cut at the first station that has routes but none of them on the device. In a, b, c
// that is c, with route 2 only, which leaves 1, 2. When c comes first the whole list returns
// uncut, not just its first station. A station without routes does not end the list.
TEST_F(StopRules, TheListEndsBeforeTheFirstStationWithoutContentButIsNeverEmptied) {
    CityClass* a = city(1, {1});
    CityClass* b = city(2, {3, 1});
    CityClass* c = city(3, {2});
    CityClass* free = city(4, {});
    EXPECT_EQ(ids(planner->RemoveNonLocalCities({a, b, c})), (std::vector<int>{1, 2}));
    EXPECT_EQ(ids(planner->RemoveNonLocalCities({c, a, b})), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(ids(planner->RemoveNonLocalCities({a, free, b})), (std::vector<int>{1, 4, 2}));
    // A station with one route on the device among others counts as available.
    CityClass* mixed = city(5, {2, 3});
    EXPECT_EQ(ids(planner->RemoveNonLocalCities({a, mixed})), (std::vector<int>{1, 5}));
}

TEST_F(StopRules, TheBranchTowardsTheDestinationElseARandomOneElseNone) {
    CityClass* x = city(10, {1});
    CityClass* y = city(11, {1});
    CityClass* z = city(12, {1});
    CityClass* e = city(13, {1});
    data->ending_station = 13;
    const std::vector<RouteInfoMenu> routesXY_ZE{RouteInfoMenu({x, y}), RouteInfoMenu({z, e})};
    // Station 13 is in the second branch only, so the choice is fixed here and the result can be
    // dereferenced directly.
    EXPECT_EQ(ids(*planner->TryChooseRouteWithEndingStation(routesXY_ZE)), (std::vector<int>{12, 13}));
    // No branch holds station 99, so the pick is random and the test accepts either branch, but it
    // must be one of them whole.
    data->ending_station = 99;
    const auto any = planner->TryChooseRouteWithEndingStation(routesXY_ZE);
    ASSERT_TRUE(any.has_value());
    EXPECT_TRUE(ids(*any) == (std::vector<int>{10, 11}) || ids(*any) == (std::vector<int>{12, 13}));
    // With no branches to choose from the result is an empty optional, which callers must check
    // before use.
    EXPECT_FALSE(planner->TryChooseRouteWithEndingStation({}).has_value());
}

// With the player on route 7, station 20 (routes 3 and 7) shares the route: it is not skipped for
// want of a player, but an express marks it. Station 21 (route 5) is off the route and gets the
// opposite flags, so the express mark is not set on it even for an express.
TEST_F(StopRules, StopsOffThePlayersRouteAreSkippedAndExpressStopsMarked) {
    CityClass* both = city(20, {3, 7});
    CityClass* other = city(21, {5});
    data->route_id = 7;
    planner->AssignStopCriteria({both, other}, false, AITrainType::express);
    ASSERT_EQ(planner->stopInfos.size(), 2u);
    EXPECT_FALSE(planner->stopInfos[0].skipIfNoPlayer);
    EXPECT_TRUE(planner->stopInfos[0].expressSkip);
    EXPECT_TRUE(planner->stopInfos[1].skipIfNoPlayer);
    EXPECT_FALSE(planner->stopInfos[1].expressSkip);
    // With true as the second argument the result goes to the projected list, and the two entries
    // of the current list from the first call stay in place.
    planner->AssignStopCriteria({both}, true, AITrainType::local);
    ASSERT_TRUE(planner->stopInfos_projected.has_value());
    EXPECT_EQ(planner->stopInfos_projected->size(), 1u);
    EXPECT_EQ(planner->stopInfos.size(), 2u);
}

}  // namespace
