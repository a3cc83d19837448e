// The computer-train driver's speed table: the thresholds that start a signal stop and an approach,
// the target of each state and band, and the braking rate with its floor on the divisor.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/trains/AITrainManager.h"

namespace {

struct SpeedCase {
    const char* name;
    AIState state;
    float speed;
    float dStation;
    float dSignal;
    bool near;
    const char* expected;  // "stop? approach? target factor"
};

std::string outcome(const SpeedCase& c) {
    const SpeedChoice s = chooseSpeed(c.state, c.speed, c.dStation, c.dSignal, c.near);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s %s %d %.3g",
                  AITrainManager::signalStopAhead(c.dSignal) ? "stop" : "-",
                  AITrainManager::approachAhead(c.dStation) ? "approach" : "-", s.target_speed,
                  static_cast<double>(s.braking_factor));
    return buffer;
}

class SpeedTable : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedTable, TargetAndBraking) {
    EXPECT_EQ(outcome(GetParam()), std::string(GetParam().expected));
}

using S = AIState;
INSTANTIATE_TEST_SUITE_P(
    Driver, SpeedTable,
    ::testing::Values(
        // Cruising: 95 near the camera, 100 out of sight.
        SpeedCase{"RunNear", S::run, 50, 1000, 1000, true, "- - 95 2"},
        SpeedCase{"RunFar", S::run, 50, 1000, 1000, false, "- - 100 2"},
        // A Red signal exactly 200 ahead does not stop the train; 199.9 does.
        SpeedCase{"SignalAt200", S::run, 50, 1000, 200, true, "- - 95 2"},
        SpeedCase{"SignalAt199_9", S::run, 50, 1000, 199.9f, true, "stop - 95 2"},
        // Signal stop: 10 until 30 ahead, then 0; rates speed x 12 / (trunc(d) - 30 or - 15).
        SpeedCase{"SignalStop130", S::signalStop, 50, 1000, 130, true, "stop - 10 6"},
        SpeedCase{"SignalStop30", S::signalStop, 50, 1000, 30, true, "stop - 0 40"},
        SpeedCase{"SignalStop20", S::signalStop, 50, 1000, 20, true, "stop - 0 120"},
        SpeedCase{"SignalStopFloor", S::signalStop, 50, 1000, 16.9f, true, "stop - 0 300"},
        SpeedCase{"SignalStopPastFloor", S::signalStop, 50, 1000, 3, true, "stop - 0 300"},
        // A target platform exactly 350 ahead does not start the approach; 349.9 does; 0 never.
        SpeedCase{"PlatformAt350", S::run, 50, 350, 1000, true, "- - 95 2"},
        SpeedCase{"PlatformAt349_9", S::run, 50, 349.9f, 1000, true, "- approach 95 2"},
        SpeedCase{"PlatformAt0", S::run, 50, 0, 1000, true, "- - 95 2"},
        // The approach bands, their upper edges inclusive.
        SpeedCase{"Approach300", S::approachingStation, 60, 300, 1000, true, "- approach 80 7.2"},
        SpeedCase{"Approach201", S::approachingStation, 60, 201, 1000, true, "- approach 80 360"},
        SpeedCase{"Approach200", S::approachingStation, 60, 200, 1000, true, "- approach 65 7.2"},
        SpeedCase{"Approach100", S::approachingStation, 60, 100, 1000, true, "- approach 40 10.3"},
        SpeedCase{"Approach60", S::approachingStation, 60, 60, 1000, true, "- approach 25 16"},
        SpeedCase{"Approach15", S::approachingStation, 60, 15, 1000, true, "- approach 0 72"},
        SpeedCase{"Approach6Floor", S::approachingStation, 60, 6, 1000, true, "- approach 0 360"},
        // Held: the stop distance less 10, floored at 2 (no path: 0 gives speed x 6).
        SpeedCase{"StationStop110", S::station_stop, 40, 110, 1000, true, "- approach 0 4.8"},
        SpeedCase{"StationStopNoPath", S::station_stop, 40, 0, 0, true, "stop - 0 240"},
        // Switches, and the passing state that keeps its target.
        SpeedCase{"ApproachingSwitch", S::approchingTrackchanger, 50, 1000, 1000, true, "- - 40 2"},
        SpeedCase{"InSwitch", S::inTrackchanger, 50, 1000, 1000, true, "- - 30 2"},
        SpeedCase{"ReadyToDepart", S::ready_to_depart, 0, 1000, 1000, true, "- - -1 2"}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

}  // namespace
