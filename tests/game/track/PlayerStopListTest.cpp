// What the planner of the player's train reads of the scenario's stop list.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CityClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/track/PlayerStopList.h"
#include "tests/support/Registries.h"

namespace {

// A world with one GameData on route 1, published through Game::gameData, and an asset manager
// beside it. The registries are cleared on both sides, and the destructor body runs before the
// world member is destroyed, so they are emptied while their objects still exist.
struct StopListWorld {
    engine::World world;
    GameData* data = nullptr;

    StopListWorld() {
        testsupport::resetAllRegistries();
        data = engine::createObject("GameData")->addComponent<GameData>();
        data->route_id = 1;
        Game::gameData.reset(data);
        MainController::allAssetManager.reset(
            engine::createObject("AllAssetManager")->addComponent<AllAssetManager>());
    }
    ~StopListWorld() { testsupport::resetAllRegistries(); }
    // A stop at a station of route 1 (another route when `onRoute` is false).
    void stop(int station, StopState state = StopState::none, bool onRoute = true) {
        auto* city = engine::createObject("city " + std::to_string(station))->addComponent<CityClass>();
        city->stationid = station;
        // The scenario record above has route_id 1, so a city with 1 in its list belongs to the
        // route and one with 2 does not.
        city->route_id = {onRoute ? 1 : 2};
        StationListClass entry;
        entry.city.reset(city);
        entry.stopState = state;
        data->StationList.push_back(entry);
    }
};

TEST(PlayerStopList, TheLastStationOfTheRouteAndTheNextStop) {
    struct Row {
        const char* name;
        std::vector<std::pair<int, StopState>> stops;
        int last;
        int next;
    };
    // With plain stops the last entry ends the route and the second is next: 1, 2, 3 gives 3 and
    // 2. A change at the start or a rotate at the second stop cuts the list there, so stop 3 of
    // the last row is not reached.
    const std::vector<Row> rows = {
        {"three stops", {{1, StopState::none}, {2, StopState::none}, {3, StopState::none}}, 3, 2},
        {"one stop: the next is the start itself", {{4, StopState::none}}, 4, 4},
        {"the start changes route: the next is the start",
         {{1, StopState::change}, {2, StopState::none}},
         1,
         1},
        {"a turn at the second stop ends the route there",
         {{1, StopState::none}, {2, StopState::rotate}, {3, StopState::none}},
         2,
         2},
    };
    for (const Row& row : rows) {
        // A new world for each row starts with an empty StationList, so stops of earlier rows
        // cannot leak in.
        StopListWorld w;
        for (const auto& [station, state] : row.stops) w.stop(station, state);
        PlayerStopList out;
        ASSERT_TRUE(PlayerStopList::read(out)) << row.name;
        EXPECT_EQ(out.last_station_in_route, row.last) << row.name;
        EXPECT_EQ(out.next_station, row.next) << row.name;
    }
}

TEST(PlayerStopList, NothingIsReadWithoutAScenarioRecord) {
    StopListWorld w;
    Game::gameData.reset();
    // Values that no empty result would give, so the checks below show that a failed read leaves
    // the caller's record untouched.
    PlayerStopList out{7, 8};
    EXPECT_FALSE(PlayerStopList::read(out));
    EXPECT_EQ(out.last_station_in_route, 7);
    EXPECT_EQ(out.next_station, 8);
}

}  // namespace
