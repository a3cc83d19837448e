// An intermediate stop of a train without doors, on the fake clock: the stop's frame looks up the
// platform to the next stop and starts the path search; the stop is rated 0.5 s (accuracy) and
// 0.7 s (timeliness, against the reached stop's own timetable entry) into it and the profile saved
// at 0.9 s; the stop ends (StationStopEvent false) 1 s after the new path is found.
#include <filesystem>

#include "ShortLineDrive.h"
#include "engine/core/Time.h"
#include "game/core/PlayerData.h"

namespace {
using drivetest::RouteFileDrive;

constexpr int kAldenbrueck = 1, kKirchwald = 2, kHohenfeld = 3;

struct StopTimeline : RouteFileDrive {
    // Game times of what the stop does, -1 until it happened.
    // (polled after each frame: stopSeen is the time after the stop's frame, as the polls read it)
    double stopSeen = -1, stopStart = -1, stopEnd = -1, platformFound = -1, searchStarted = -1,
           pathFound = -1, accuracy = -1, timeliness = -1, saved = -1;
    float scheduled = -1.0f;  // the arrival the timeliness was rated against

    void SetUp() override {
        addRoute(1, drivetest::straightLine({kAldenbrueck, kKirchwald, kHohenfeld}));
        trip({kAldenbrueck, kKirchwald, kHohenfeld}, drivetest::kStarterElectric,
             drivetest::kPassengerCoaches, 2);
        // The timetable also lists a station passed without stopping before Kirchwald: the stop
        // rates against Kirchwald's own entry (arrival 9.0), not the entry at its place in the list.
        scenario->timerData = {{0, 30, 8.0f, 8.5f, kAldenbrueck},
                               {5, 30, 8.6f, 8.7f, kHohenfeld},
                               {5, 30, 9.0f, 9.5f, kKirchwald},
                               {5, 30, 10.0f, 10.5f, kHohenfeld}};
        MainController::playerdata = std::make_shared<PlayerData>();
        startDrive();
    }

    static void note(double& when) {
        if (when < 0) when = engine::Time::time();
    }
};

}  // namespace

TEST_F(StopTimeline, AStopWithoutDoorsRunsItsStepsOnTheClock) {
    StationStopController* stop = supervisor->stationStopController.get();
    // (the start platform's stop may still end after the drive's path is there)
    stop->StationStopEvent.subscribe([this](bool stopped) {
        if (stopped || stopStart >= 0) note(stopped ? stopStart : stopEnd);
    });
    supervisor->pathFinder->pathFoundEvent.subscribe([this] {
        if (stopStart >= 0) note(pathFound);
    });
    const auto rateAccuracy = RunEvaluationHook::rateAccuracy;
    RunEvaluationHook::rateAccuracy = [this, rateAccuracy] {
        note(accuracy);
        rateAccuracy();
    };
    const auto rateTimeliness = RunEvaluationHook::rateTimeliness;
    RunEvaluationHook::rateTimeliness = [this, rateTimeliness, stop] {
        note(timeliness);
        scheduled = stop->timeDifference;
        rateTimeliness();
    };
    const std::filesystem::path profile = data_path() / "PlayerData.dat";
    const auto savedAt = [&] {
        std::error_code e;
        return std::filesystem::last_write_time(profile, e);
    };
    const auto before = savedAt();
    everyFrame = [&] {
        if (stopStart < 0) return;
        note(stopSeen);
        if (stop->nextPlatform) note(platformFound);
        if (supervisor->pathFinder->completion_state == PathCompletionState::no_path) note(searchStarted);
        if (savedAt() != before) note(saved);
    };
    ASSERT_TRUE(runTo(897.0f, 30.0f));
    ASSERT_GE(stopStart, 0.0) << "the stop started";
    ASSERT_EQ(stop->state, TrainStoppage::MidStation);
    const bool ended = world.runUntil(
        [&] {
            everyFrame();
            return stopEnd >= 0;
        },
        60 * 10);
    ASSERT_TRUE(ended);
    const double frame = 1.0 / 60.0 + 1e-6;
    EXPECT_EQ(platformFound, stopSeen) << "looked up in the stop's frame";
    EXPECT_EQ(searchStarted, stopSeen) << "searched in the stop's frame";
    EXPECT_NEAR(accuracy - stopStart, 0.5, frame);
    EXPECT_NEAR(timeliness - stopStart, 0.7, frame);
    EXPECT_NEAR(saved - stopSeen, 0.9, frame);
    EXPECT_EQ(scheduled, 9.0f) << "Kirchwald's own entry";
    ASSERT_GE(pathFound, 0.0);
    EXPECT_NEAR(stopEnd - pathFound, 1.0, 2 * frame);
}
