// The sample timetable can be kept: a player who waits at the start platform for the departure the
// timetable gives and then drives at the limits the display shows reaches the next stop on time or
// early, on a plain leg and on one through the junction.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "game/cab/StationStopController.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"

namespace {

// The lateness of the rated stop, in game minutes, from its log line ("stop timeliness: R at M game
// minutes late"); nothing when no stop was rated.
std::optional<float> minutesLate(const engine::LogCapture& log) {
    for (const auto& line : log.lines()) {
        const std::string& t = line.text;
        if (t.rfind("stop timeliness: ", 0) != 0) continue;
        const auto at = t.find(" at ");
        if (at != std::string::npos) return std::strtof(t.c_str() + at + 4, nullptr);
    }
    return std::nullopt;
}

}  // namespace

TEST(TimetableDrive, AtTheLimitsFromTheTimetablesDepartureTheTrainArrivesOnTime) {
    struct Leg {
        const char* name;
        int from, to;
    };
    const Leg legs[] = {{"Aldenbrück to Kirchwald", 1, 2},
                        {"Hohenfeld to Maranne, through the junction", 3, 4}};
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.name);
        engine::LogCapture log;
        testsupport::ProgramDrive program(false, [&](app::DriveOptions& drive) {
            drive.from = leg.from;
            drive.to = leg.to;
        });
        engine::World& world = program.world;
        testsupport::KeyDriver driver(world);
        driver.topSpeed = 1000.0f;  // the display's limits only
        driver.mayDepart = [] {
            const GameData* data = Game::gameData.get();
            return data && !data->timerData.empty() && data->timer >= data->timerData[0].depatureData;
        };
        ASSERT_TRUE(world.runUntil(
            [&] {
                driver.step();
                return minutesLate(log).has_value() || MainController::endResult != 0;
            },
            60 * 60 * 15));
        EXPECT_EQ(StationStopController::stationStoppedCount, 1);
        const float late = minutesLate(log).value_or(99.0f);
        EXPECT_LE(late, 0.0f) << "game minutes late at the first stop";
    }
}
