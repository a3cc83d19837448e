// The deadlock check and the trains counted at a station: one table of stations, trains, their
// departure phases and directions, checked against the answer and the line the check logs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TrafficTestSupport.h"

namespace {

constexpr Direction kF = Direction::forward;
constexpr Direction kB = Direction::backward;

// Another train of the station: standing at a platform (`standsAt` the track of the platform it
// stands at) or only bound for it, with its phase and the directions of its move.
struct Other {
    StationState phase = StationState::cruising;
    bool boundForStation = true;  // target_station is the checked station
    Direction leave = kF;
    Direction reach = kF;
    std::string standsAt;  // "" : not on the track
    bool computer = true;
};

Other other(StationState phase = StationState::cruising, bool bound = true, Direction leave = kF,
            Direction reach = kF, std::string standsAt = "", bool computer = true) {
    return Other{phase, bound, leave, reach, std::move(standsAt), computer};
}

struct DeadlockCase {
    const char* name;
    int platforms;
    int station;  // 2 is a through station, 3 a terminus; the train comes from 1 (reach forward)
    std::vector<Other> others;
    bool expected;
    const char* logLine;  // the stop planner's last line; "" for none
};

class DeadlockTable : public ::testing::TestWithParam<DeadlockCase> {};

TEST_P(DeadlockTable, DecidesByFreePlatformsTerminusAndDirections) {
    const DeadlockCase& c = GetParam();
    BuiltNetwork net(parallelStations(c.platforms));
    LineGraph graph;
    int k = 0;
    for (const Other& o : c.others) {
        const std::string name = "other" + std::to_string(k++);
        const float at = c.station == 2 ? 1195.0f : 2795.0f;  // just behind the forward stop point
        TrainController* t = addTrafficTrain(net, name, o.computer, o.standsAt, at);
        t->target_station = o.boundForStation ? c.station : 99;
        t->mapDirection = MapDirection(o.leave, o.reach);
        if (auto* a = t->getComponent<AITrainAssistant>()) a->stationState = o.phase;
    }
    TrainController* train = addTrafficTrain(net, "checked", true);
    train->target_station = 1;  // the station it is placed at
    train->mapDirection = MapDirection(kF, kF);

    EXPECT_EQ(net.registry->checkDeadLock(train, c.station), c.expected);
    const auto& lines = train->getComponent<AITrainAssistant>()->logLines();
    EXPECT_EQ(lines.empty() ? std::string() : lines.back(), std::string(c.logLine));
}

const Other standingReached = other(StationState::reached_station, false, kB, kF, "T1");

INSTANTIATE_TEST_SUITE_P(
    Stations, DeadlockTable,
    ::testing::Values(
        DeadlockCase{"ThreePlatformsOneTrain", 3, 2, {other()}, true, "DEADLOCK: more than 1 platform free"},
        DeadlockCase{"TwoPlatformsEmpty", 2, 2, {}, true, "DEADLOCK: more than 1 platform free"},
        DeadlockCase{"OneFreeAtTerminus", 2, 3, {other()}, true, "DEADLOCK: to end station"},
        DeadlockCase{"OneFreeSameReach", 2, 2, {other(StationState::cruising, true, kB, kF)}, false, ""},
        DeadlockCase{"OneFreeOppositeReach",
                     2,
                     2,
                     {other(StationState::cruising, true, kF, kB)},
                     true,
                     "DEADLOCK: opposite direction :other0"},
        // From path_found on, a train bound elsewhere counts by its leave direction.
        DeadlockCase{"PathFoundElsewhereLeavesOpposite",
                     2,
                     2,
                     {other(StationState::path_found, false, kB, kF, "T1")},
                     true,
                     "DEADLOCK: opposite direction :other0"},
        DeadlockCase{"PathFoundElsewhereLeavesSame",
                     2,
                     2,
                     {other(StationState::path_found, false, kF, kB, "T1")},
                     false,
                     ""},
        // target_assigned: the leave direction, even when bound for the station.
        DeadlockCase{"TargetAssignedLeavesOpposite",
                     2,
                     2,
                     {other(StationState::target_assigned, true, kB, kF)},
                     true,
                     "DEADLOCK: opposite direction :other0"},
        DeadlockCase{"TargetAssignedLeavesSame",
                     2,
                     2,
                     {other(StationState::target_assigned, true, kF, kB)},
                     false,
                     ""},
        // Earlier phases: the reach direction (a train standing there, bound elsewhere).
        DeadlockCase{"ReachedStationReachSame", 2, 2, {standingReached}, false, ""},
        DeadlockCase{"ReachedStationReachOpposite",
                     2,
                     2,
                     {other(StationState::reached_station, false, kF, kB, "T1")},
                     true,
                     "DEADLOCK: opposite direction :other0"},
        DeadlockCase{"OnePlatformEmptyThroughStation", 1, 2, {}, false, ""},
        DeadlockCase{
            "FullStationWhateverDirections",
            2,
            2,
            {other(StationState::cruising, true, kF, kB), other(StationState::cruising, true, kB, kB)},
            false,
            ""},
        DeadlockCase{"FullTerminus", 2, 3, {other(), other()}, false, ""},
        // The player's train at a platform is not one of the station's trains.
        DeadlockCase{"PlayerStandingNotCounted",
                     2,
                     2,
                     {other(StationState::cruising, false, kF, kB, "T1", false)},
                     true,
                     "DEADLOCK: more than 1 platform free"},
        // A computer train held at its platform and another bound for it fill both platforms.
        DeadlockCase{"StandingAndBoundFill",
                     2,
                     2,
                     {standingReached, other(StationState::path_found, true, kF, kF)},
                     false,
                     ""}),
    [](const ::testing::TestParamInfo<DeadlockCase>& c) { return std::string(c.param.name); });

TEST(TrainsInStation, StandingReservingAndBoundTrainsOnceEach) {
    BuiltNetwork net(parallelStations(3));
    LineGraph graph;
    // Standing at platform 1 (behind its forward stop), bound for the station and standing at
    // platform 2 (counted once), reserving platform 3 from beyond the station, bound only, and one
    // bound but still settling its stop list (not counted).
    TrainController* standing = addTrafficTrain(net, "standing", true, "T1", 1195.0f);
    standing->target_station = 3;
    TrainController* both = addTrafficTrain(net, "both", true, "T2", 1195.0f);
    both->target_station = 2;
    both->getComponent<AITrainAssistant>()->stationState = StationState::path_found;
    TrainController* reserving = addTrafficTrain(net, "reserving", true, "T3", 2000.0f);
    reserving->target_station = 2;
    reserving->getComponent<AITrainAssistant>()->stationState = StationState::no_deadlock;
    for (TrackItem* i : net.registry->stationItems(2))
        if (i->getComponent<PlatformController>()->platform_id == 3 &&
            i->getComponent<PlatformController>()->direction == kF)
            i->AddItem(reserving->ownItem());
    TrainController* bound = addTrafficTrain(net, "bound", true);
    bound->target_station = 2;
    bound->getComponent<AITrainAssistant>()->stationState = StationState::target_assigned;
    TrainController* settling = addTrafficTrain(net, "settling", true);
    settling->target_station = 2;
    settling->getComponent<AITrainAssistant>()->stationState = StationState::no_deadlock;

    std::vector<std::string> got;
    for (TrainController* t : net.registry->getAllTrainsInStation(2)) got.push_back(t->object().name);
    EXPECT_EQ(got, (std::vector<std::string>{"standing", "both", "reserving", "bound"}));
}

}  // namespace
