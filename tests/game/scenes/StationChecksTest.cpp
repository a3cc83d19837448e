// The supervisor's checks on a short line, the train run by its speed: the station approach and
// stop (where standing starts a stop, a pass at speed is one miss, backing in still stops), the
// signal and switch readouts against the distances, and overspeed against the board's limit.
#include "ShortLineDrive.h"

namespace {
using drivetest::ShortLineDrive;
using Status = PlayerTrainManager::TrainStoppingStatus;
constexpr int kStationMissed = static_cast<int>(PenaltyType::StationMissed);
constexpr int kOverspeed = static_cast<int>(PenaltyType::Overspeed);
}  // namespace

// Standing 31 short of East's stop point starts nothing; creeping on to 29 and standing starts the
// stop, with the distance it stood at.
TEST_F(ShortLineDrive, StandingStartsAStopOnlyWithinThirtyOfTheStopPoint) {
    ASSERT_TRUE(runTo(1000.0f - 31.0f));
    world.runFrames(60);
    EXPECT_NEAR(toStop(), 31.0f, 0.02f);
    EXPECT_EQ(supervisor->tStatus, Status::approachingRange);
    EXPECT_EQ(supervisor->stationStopController->state, TrainStoppage::FirstStation);
    EXPECT_TRUE(supervisor->StationChangeActivitiesCheck);

    ASSERT_TRUE(runTo(1000.0f - 29.0f, 5.0f));
    EXPECT_EQ(supervisor->tStatus, Status::stopped);
    EXPECT_EQ(supervisor->stationStopController->state, TrainStoppage::LastStation);
    EXPECT_NEAR(supervisor->stationStopController->stoppingDistance, 29.0f, 0.02f);
    EXPECT_FALSE(supervisor->StationChangeActivitiesCheck);
    EXPECT_EQ(supervisor->playerPathStatus, PlayerPathStatus::no_path);
    EXPECT_TRUE(penalties.empty()) << penalties.front();
}

// Through the range at speed: one StationMissed; backing into the range and standing there takes
// the missed card off and starts the stop, beyond the stop point (a negative distance).
TEST_F(ShortLineDrive, APassAtSpeedIsOneMissAndBackingInStillStops) {
    ASSERT_TRUE(runTo(1060.0f, 30.0f));
    world.runFrames(60);
    EXPECT_EQ(penalties, std::vector<int>{kStationMissed});
    EXPECT_EQ(supervisor->tStatus, Status::approachingRange);
    EXPECT_EQ(supervisor->playerPathStatus, PlayerPathStatus::station_missed);
    EXPECT_EQ(supervisor->stationStopController->state, TrainStoppage::FirstStation);

    reverse();
    ASSERT_TRUE(runTo(1010.0f, 10.0f));
    EXPECT_EQ(supervisor->tStatus, Status::stopped);
    EXPECT_EQ(supervisor->stationStopController->state, TrainStoppage::LastStation);
    EXPECT_NEAR(supervisor->stationStopController->stoppingDistance, -10.0f, 0.02f);
    EXPECT_EQ(count(cardsTaken, 8), 1);
    EXPECT_EQ(penalties, std::vector<int>{kStationMissed});
}

// The signal readout shows for 3 < d < 300 as trunc(d) - 3, the switch readout below 300 as
// trunc(d), with the switch card once when it comes while running; both go once the item is
// passed (a signal 2.5 ahead is hidden already).
TEST_F(ShortLineDrive, TheSignalAndSwitchReadoutsFollowTheDistancesAhead) {
    struct Row {
        float at;
        const char* signal;  // the readout's value, or "" when hidden
        const char* sw;
    };
    const Row rows[] = {
        // (the train stands a hair beyond each position)
        {306.5f, "0", ""},       // the first signal 3.5 ahead; the switch end 343.5 ahead
        {308.5f, "", ""},        // the first signal 1.5 ahead
        {311.5f, "285", ""},     // the next signal 288.5 ahead
        {350.5f, "246", "299"},  // the switch end 299.5 ahead
        {496.1f, "100", "153"},  // the signal 103.9 ahead
        {597.5f, "", "52"},      // the signal 2.5 ahead
        {720.5f, "", ""},        // both passed, on the other track
    };
    int switchCards = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.at);
        ASSERT_TRUE(runTo(r.at, 20.0f));
        const bool signalShown = hud()->isShown(TextTypes::upcomingSignal);
        EXPECT_EQ(signalShown ? hud()->valueOf(TextTypes::upcomingSignal) : "", r.signal);
        const bool switchShown = hud()->isShown(TextTypes::upcomingSwitch);
        EXPECT_EQ(switchShown ? hud()->valueOf(TextTypes::upcomingSwitch) : "", r.sw);
        if (std::string(r.sw) == "299") switchCards = count(cards, 27);
    }
    EXPECT_EQ(switchCards, 1);
    EXPECT_EQ(count(cards, 27), 1);
}

// The limit ahead is 120 km/h: running exactly at it starts no overspeed, above it one penalty and
// the speed readout turns red; exactly at it again does not end it, below it does (the card goes).
// Past the last board before the buffer stop nothing is checked.
TEST_F(ShortLineDrive, OverspeedStartsAboveTheLimitAndEndsOnlyBelowIt) {
    struct Row {
        float speed;  // internal units: km/h / 2
        int penalties;
        bool red;
    };
    const Row rows[] = {
        {60.0f, 0, false}, {61.0f, 1, true}, {60.0f, 1, true}, {59.0f, 1, false}, {61.0f, 2, true}};
    const auto speedColour = [&] { return hud()->slot(TextTypes::trainSpeed)->value->color; };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.speed);
        runAt(r.speed, 40);
        EXPECT_EQ(hud()->valueOf(TextTypes::speedLimit), "120");
        EXPECT_EQ(count(penalties, kOverspeed), r.penalties);
        EXPECT_EQ(supervisor->overspeeding, r.red);
        EXPECT_EQ(speedColour() == hud()->gameUIred, r.red);
    }
    EXPECT_EQ(count(cardsTaken, 10), 1);
}
