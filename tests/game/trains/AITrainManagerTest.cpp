// The computer-train driver's speed table: the thresholds that start a signal stop and an approach,
// the target of each state and band, and the braking rate with its floor on the divisor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    [](const ::testing::TestParamInfo<SpeedCase>& c) { return std::string(c.param.name); });

}  // namespace

// ---------------------------------------------------------------- coach re-spacing

#include "tests/game/trains/TrainPathFinderTestSupport.h"

namespace {

struct Respacing : ::testing::Test {
    PlannerNetwork net{RouteDescription::load(fixturePath("crossover.json"))};

    AITrainManager* driverOf(const PlannerTrain& t) {
        auto* d = t.loco->object().addComponent<AITrainManager>();
        d->trainController.reset(t.loco);
        d->RetakingAITrainPosition(t.item());
        return d;
    }
    static float at(const CompartmentController* c) { return c->mysplinewalkerdistance->position(); }
};

TEST_F(Respacing, EachCoachReturnsToItsRecordedGapBehindThePointInFront) {
    PlannerTrain a = net.addTrain("A", "Up", 1000, Direction::forward, 2, 3, 20.0f);
    AITrainManager* d = driverOf(a);
    ASSERT_EQ(d->Realignning_pos, (std::vector<float>{20, 20, 20}));
    a.coaches[0]->mysplinewalkerdistance->setPosition(983);
    a.coaches[2]->mysplinewalkerdistance->setPosition(945);
    EXPECT_EQ(d->ReassigningPosition(a.item()), a.coaches[2]->ownItem());
    EXPECT_FLOAT_EQ(at(a.coaches[0]), 980);
    EXPECT_FLOAT_EQ(at(a.coaches[1]), 960);
    EXPECT_FLOAT_EQ(at(a.coaches[2]), 940);
    EXPECT_FLOAT_EQ(a.coaches[2]->current_position, 940);

    // Running backward the coaches lie at higher positions.
    PlannerTrain b = net.addTrain("B", "Down", 500, Direction::backward, 2, 2, 25.0f);
    AITrainManager* e = driverOf(b);
    b.coaches[1]->mysplinewalkerdistance->setPosition(560);
    e->ReassigningPosition(b.item());
    EXPECT_FLOAT_EQ(at(b.coaches[1]), 550);
}

TEST_F(Respacing, ACoachOnAnotherTrackThanThePointInFrontKeepsItsPlace) {
    PlannerTrain a = net.addTrain("A", "Up", 1000, Direction::forward, 2, 3, 20.0f);
    AITrainManager* d = driverOf(a);
    // The second coach is still on the other track (as when the train has just crossed over).
    TrackType* other = net.track("Down");
    a.coaches[1]->mysplinewalkerdistance->setSpline(other->track.get());
    a.coaches[1]->current_track = other->track;
    a.coaches[1]->mysplinewalkerdistance->setPosition(400);
    a.coaches[0]->mysplinewalkerdistance->setPosition(990);
    d->ReassigningPosition(a.item());
    EXPECT_FLOAT_EQ(at(a.coaches[0]), 980);
    EXPECT_FLOAT_EQ(at(a.coaches[1]), 400);
    EXPECT_FLOAT_EQ(at(a.coaches[2]), 940);  // behind a coach on another track: untouched
}

TEST_F(Respacing, APassThatEndsEarlyLeavesTheNextTrainsPassCorrect) {
    PlannerTrain a = net.addTrain("A", "Up", 1000, Direction::forward, 2, 3, 20.0f);
    PlannerTrain b = net.addTrain("B", "Down", 1000, Direction::forward, 2, 3, 30.0f);
    AITrainManager* da = driverOf(a);
    AITrainManager* db = driverOf(b);
    // A's chain runs into an item that is no train point after its first coach: the pass ends there.
    a.coaches[0]->connected_items[1].reset(net.item("Crossover/CP0000"));
    EXPECT_EQ(da->ReassigningPosition(a.item()), nullptr);
    db->Realignning_pos = {30, 31, 32};
    db->ReassigningPosition(b.item());
    EXPECT_FLOAT_EQ(at(b.coaches[0]), 970);
    EXPECT_FLOAT_EQ(at(b.coaches[1]), 939);
    EXPECT_FLOAT_EQ(at(b.coaches[2]), 907);
}

}  // namespace

// ---------------------------------------------------------------- a run to the target platform

namespace {

TEST(DriverRun, CruisesThenApproachesAndStopsWithinFiftyOfItsTargetPlatform) {
    PlannerNetwork net(RouteDescription::load(fixturePath("two_stations.json")));
    PlannerTrain a = net.addTrain("A", "Line", 320, Direction::forward, 2);
    auto* driver = a.loco->object().addComponent<AITrainManager>();
    auto* assistant = a.loco->object().addComponent<AITrainAssistant>();
    driver->trainController.reset(a.loco);
    driver->aiTrainAssistant.reset(assistant);
    assistant->aitrainmanager.reset(driver);
    assistant->trainController.reset(a.loco);
    assistant->stopInfos = {StopInfo{1, false, false}};
    net.world.runFrames(2);
    net.plan(a);
    ASSERT_EQ(a.planner->completion_state, PathCompletionState::full_path);
    TrackItem* platform = a.planner->selected_path->lastItem();
    driver->state = AIState::run;
    std::vector<AIState> events;
    // With no signal left ahead the state is raised every frame: keep the changes.
    driver->stateChangedEvent().subscribe([&](AIState s) {
        if (s != AIState::run && (events.empty() || events.back() != s)) events.push_back(s);
    });
    float topSpeed = 0;
    ASSERT_TRUE(net.world.runUntil(
        [&] {
            topSpeed = std::max(topSpeed, driver->speed);
            return driver->state == AIState::station_stop;
        },
        60 * 600));
    EXPECT_LE(topSpeed, 95.0f + 0.1f);
    EXPECT_GT(topSpeed, 80.0f);
    EXPECT_EQ(driver->speed, 0.0f);
    EXPECT_LT(std::fabs(platform->track_position - a.loco->current_position), 50.0f);
    EXPECT_EQ(events, (std::vector<AIState>{AIState::approachingStation, AIState::station_stop}));
    // The re-routing begins at once: the stop is taken off the list and the departure handling waits.
    EXPECT_EQ(assistant->stationState, StationState::reached_station);
    EXPECT_EQ(assistant->lastTrackItem.get(), platform);
    ASSERT_TRUE(assistant->currentStopInfo.has_value());
    EXPECT_EQ(assistant->currentStopInfo->stopId, 1);
}

}  // namespace
