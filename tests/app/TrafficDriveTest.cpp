// Hours of the drive `velmora --headless --drive --seed N` starts, route 1, with the player's train
// standing at its start platform: in every game hour each computer train departs, or it stands in a
// wait it has named, and the holder it names really holds that item in the track registry at the
// hour's end. The seeds are the two whose trains once stood for hours without a word.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/core/Game.h"
#include "tests/app/TrafficLog.h"
#include "tests/support/ProgramDrive.h"

namespace {

struct StandingCase {
    std::uint32_t seed;
    int hours;
};

class TrafficSoakDrive : public ::testing::TestWithParam<StandingCase> {};

TEST_P(TrafficSoakDrive, EveryComputerTrainDepartsInEachHourOrNamesWhatHoldsIt) {
    const StandingCase c = GetParam();
    testsupport::ProgramDrive drive(false, {}, false, c.seed);
    ASSERT_TRUE(drive.world.runUntil([] { return Game::isInitialised; }, 60 * 60));
    std::vector<std::string> names;
    for (const auto& o : Game::AITrains)
        if (o) names.push_back(o->name);
    ASSERT_FALSE(names.empty());

    traffictest::TrafficLog traffic;
    std::vector<std::string> faults;
    int departures = 0;
    for (int hour = 0; hour < c.hours; ++hour) {
        std::map<std::string, int> before;
        for (const auto& name : names) before[name] = traffic.trains[name].departures;
        for (int minute = 0; minute < 60; ++minute) {
            drive.world.runFrames(60 * 60);
            traffic.read(drive.log);
        }
        for (const auto& name : names) {
            const traffictest::TrainRecord& t = traffic.trains[name];
            departures += t.departures - before[name];
            if (t.departures > before[name]) continue;
            const std::string at = "hour " + std::to_string(hour + 1) + ": " + name;
            if (!t.wait) {
                faults.push_back(at + " stood without saying what holds it");
                continue;
            }
            if (std::string why = traffictest::checkHold(*t.wait); !why.empty())
                faults.push_back(at + " waits at " + t.wait->item + " for " + t.wait->holder + ", but " +
                                 why);
        }
    }
    std::printf("  seed %u: %zu computer trains, %d departures in %d hours\n", c.seed, names.size(),
                departures, c.hours);
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_FALSE(drive.log.contains(engine::LogLevel::Error, "exception"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, TrafficSoakDrive, ::testing::Values(StandingCase{3, 4}, StandingCase{11, 2}),
                         [](const ::testing::TestParamInfo<StandingCase>& c) {
                             return "Seed" + std::to_string(c.param.seed);
                         });

}  // namespace
