// A change of route at a stop, on two short routes of the test's own that share Hohenfeld: the trip
// Aldenbrück, Hohenfeld (change), Vilvaux starts on route 1; the stop at Hohenfeld keeps the tails
// of the stop list and the timetable from there, takes the route both stations lie on (2) and
// reloads the driving scene, whose ratings, stop count and penalty sum go on from before.
#include "ShortLineDrive.h"

namespace {
using drivetest::RouteFileDrive;

constexpr int kAldenbrueck = 1, kHohenfeld = 3, kVilvaux = 6;

struct ChangeOfRoute : RouteFileDrive {
    void SetUp() override {
        addRoute(1, drivetest::straightLine({kAldenbrueck, kHohenfeld}));
        addRoute(2, drivetest::straightLine({kHohenfeld, kVilvaux}));
        trip({kAldenbrueck, kHohenfeld, kVilvaux}, drivetest::kStarterElectric, drivetest::kPassengerCoaches,
             2);
        scenario->StationList.front().stopState = StopState::change;
        scenario->timerData = {{0, 30, 8.0f, 8.5f, kAldenbrueck},
                               {5, 30, 9.0f, 9.5f, kHohenfeld},
                               {5, 30, 10.0f, 10.5f, kVilvaux}};
        startDrive();
    }
    // Stands 3 short of the stop point at 900 (accuracy 90), 5.6 game minutes after the arrival
    // of the station's timetable entry (timeliness 90; the entry is read 0.5 s into the stop, after
    // a change has cut the timetable).
    void stopLate(int station) {
        ASSERT_TRUE(runTo(897.0f, 30.0f));
        ASSERT_EQ(supervisor->tStatus, PlayerTrainManager::TrainStoppingStatus::stopped);
        for (TimerData& entry : scenario->timerData)
            if (static_cast<int>(entry.id) == station) entry.arrivalData = scenario->timer - 2.8f / 30.0f;
        world.runFrames(60);  // the ratings at 0.5 and 0.7 s
    }
    ScoreData record(ScoreType t) const { return scenario->scoreRecords[static_cast<std::size_t>(t)]; }
};

}  // namespace

TEST_F(ChangeOfRoute, TheTripGoesOnOnTheOtherRouteWithItsScoresKept) {
    runAt(50.0f, 60);  // over the limit of 80 km/h: one Overspeed, 10
    runAt(30.0f, 60);
    ASSERT_EQ(penalties, std::vector<int>{static_cast<int>(PenaltyType::Overspeed)});
    stopLate(kHohenfeld);
    EXPECT_EQ(supervisor->stationStopController->state, TrainStoppage::MidStation);
    EXPECT_NEAR(record(ScoreType::accuracy).currentScore, 90.0f, 0.2f);
    EXPECT_NEAR(record(ScoreType::timeliness).currentScore, 90.0f, 0.5f);
    EXPECT_EQ(record(ScoreType::penalty).collectiveScore, 10.0f);

    // The reload: the tails from the reached stop on, route 2, then the new scene's drive.
    ASSERT_TRUE(awaitDrive(60 * 30));
    EXPECT_EQ(scenario->route_id, 2);
    EXPECT_EQ(scenario->stationid, (std::vector<int>{kHohenfeld, kVilvaux}));
    ASSERT_EQ(scenario->timerData.size(), 2u);
    EXPECT_EQ(scenario->timerData[0].id, kHohenfeld);
    EXPECT_EQ(scenario->StationList.size(), 1u);
    EXPECT_EQ(StationStopController::stationStoppedCount, 1);
    EXPECT_EQ(Game::inputController->scoreController->score(ScoreType::penalty).collectiveScore, 10.0f);

    stopLate(kVilvaux);
    EXPECT_EQ(supervisor->stationStopController->state, TrainStoppage::LastStation);
    EXPECT_EQ(StationStopController::stationStoppedCount, 2);
    EXPECT_NEAR(record(ScoreType::accuracy).currentScore, 90.0f, 0.2f);
    EXPECT_NEAR(record(ScoreType::accuracy).collectiveScore, 90.0f, 0.2f);
    EXPECT_NEAR(record(ScoreType::timeliness).collectiveScore, 90.0f, 0.5f);
    EXPECT_EQ(record(ScoreType::penalty).collectiveScore, 10.0f);
    world.runFrames(60);
    EXPECT_EQ(tripEnds, std::vector<int>{EndController::kCompleted});
}
