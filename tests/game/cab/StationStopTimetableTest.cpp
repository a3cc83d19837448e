#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/cab/StationStopController.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "tests/support/Registries.h"

namespace {

struct StopTimetable : ::testing::Test {
    engine::World world;
    GameData* scenario = nullptr;

    StopTimetable() {
        testsupport::resetAllRegistries();
        scenario = world.createObject("GameData")->addComponent<GameData>();
        Game::gameData = scenario;
    }
    ~StopTimetable() override { testsupport::resetAllRegistries(); }

    void timetable(const std::vector<int>& ids) {
        scenario->timerData.clear();
        for (std::size_t i = 0; i < ids.size(); ++i)
            scenario->timerData.push_back(
                {0, 30, 8.0f + 0.1f * static_cast<float>(i), 0, static_cast<float>(ids[i])});
    }
};

}  // namespace

// Each stop is rated against the entry of its own station after the previous stop's, so a station
// passed without stopping (still in the timetable) and a station met twice on a round trip take
// their own entries; a station with no entry ahead is logged and not rated.
TEST_F(StopTimetable, AStopFindsItsOwnEntryAfterThePreviousStops) {
    // A round trip A K H K A, with H passed without stopping: the stops are K, K, A.
    timetable({1, 2, 3, 2, 1});
    StationStopController::timetableEntry = 0;
    std::vector<int> entries;
    for (int stop : {2, 2, 1}) {
        const int entry = StationStopController::timetableEntryOf(stop);
        entries.push_back(entry);
        if (entry >= 0) StationStopController::timetableEntry = entry;
    }
    EXPECT_EQ(entries, (std::vector<int>{1, 3, 4}));

    engine::LogCapture log;
    EXPECT_EQ(StationStopController::timetableEntryOf(5), -1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no entry for station 5"));
}
