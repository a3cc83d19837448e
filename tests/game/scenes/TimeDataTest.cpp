#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/TimeController.h"
#include "game/core/TimeData.h"
#include "game/presentation/WeatherInitialiser.h"
#include "game/scenes/InputController.h"
#include "tests/support/Registries.h"

namespace {

// A clock on the fake clock: a quarter-second frame, so that engine times are exact.
struct Clock : ::testing::Test {
    engine::World world{engine::WorldOptions{0.25, 1, false}};
    GameData* scenario = nullptr;
    TimeData* clock = nullptr;
    WeatherInitialiser* weather = nullptr;
    engine::DynamicSky* sky = nullptr;
    engine::Text* value = nullptr;
    engine::Object* separator = nullptr;

    Clock() {
        testsupport::resetAllRegistries();
        scenario = world.createObject("GameData")->addComponent<GameData>();
        Game::gameData = scenario;
        auto* controllers = world.createObject("InputController")->addComponent<InputController>();
        WeatherInitialiser::registerTemplate();
        weather = engine::instantiate(*engine::Resources::load(WeatherInitialiser::templatePath),
                                      &controllers->object())
                      ->getComponent<WeatherInitialiser>();
        sky = engine::DynamicSky::create(world);
        weather->sky = sky;
        weather->lightingController->Initialize();
        controllers->weatherInitialiser = weather;
        Game::inputController = controllers;
        clock = world.createObject("GameTimeData")->addComponent<TimeData>();
        Game::gameTimeData = clock;
        value = world.createObject("clock value")->addComponent<engine::Text>();
        separator = world.createObject("clock separator");
        clock->readoutValue = value;
        clock->readoutSeparator = separator;
    }
    ~Clock() override { testsupport::resetAllRegistries(); }

    // Engine times at which the clock ticked within `seconds`.
    std::vector<double> ticks(double seconds) {
        std::vector<double> at;
        float last = scenario->timer;
        const long long frames = static_cast<long long>(seconds / 0.25);
        for (long long i = 0; i < frames; ++i) {
            const double now = engine::Time::time();
            world.runFrame();
            if (scenario->timer != last) at.push_back(now);
            last = scenario->timer;
        }
        return at;
    }
};

}  // namespace

TEST(ClockReadout, ShowsHoursAndMinutesOfTheDay) {
    struct Case {
        float hours;
        const char* text;
    };
    for (const Case& c :
         {Case{8.0f, "08 00"}, Case{8.5f, "08 30"}, Case{13.25f, "13 15"}, Case{8.06f, "08 03"},
          Case{23.995f, "23 59"}, Case{24.005f, "00 00"}, Case{0.0f, "00 00"}})
        EXPECT_EQ(TimeData::formatReadout(c.hours), c.text) << c.hours;
}

TEST_F(Clock, TicksEveryThreeSecondsOfGameTimeMeasuredFromTheLastTick) {
    scenario->timer = 8.0f;
    clock->Initalize();
    EXPECT_EQ(value->text, "08 00");
    clock->Init();
    // Exactly 3.0 s after the start no tick; the first frame after that ticks, and the next interval
    // counts from there.
    EXPECT_EQ(ticks(10.0), (std::vector<double>{3.25, 6.5, 9.75}));
    EXPECT_NEAR(scenario->timer, 8.03f, 1e-5f);
    EXPECT_EQ(value->text, "08 01");
    EXPECT_NEAR(weather->timeOfDay, 8.03f, 1e-5f);
}

// The steps add up exactly, however far the clock runs: a float sum of 0.01 would drift off the
// hundredths (from 18.9 it passes 19 one step early, at 19.000002).
TEST(ClockStep, AddsWholeHundredthsWithoutDrift) {
    struct Case {
        float from;
        int steps;
        float to;
    };
    for (const Case& c : {Case{18.9f, 10, 19.0f}, Case{18.9f, 11, 19.01f}, Case{8.0f, 1000, 18.0f},
                          Case{0.0f, 2399, 23.99f}, Case{23.995f, 1, 24.005f}}) {
        float t = c.from;
        for (int i = 0; i < c.steps; ++i) t = TimeData::nextHour(t);
        EXPECT_EQ(t, c.to) << c.from << " + " << c.steps << " steps";
    }
}

// From 18.9 the tenth tick shows 19:00 with the lights still off; the eleventh turns them on.
TEST_F(Clock, TheNightLightsComeOnAtTheFirstTickPastNineteen) {
    scenario->timer = 18.9f;
    clock->Init();
    ASSERT_EQ(ticks(33.0).size(), 10u);
    EXPECT_EQ(scenario->timer, 19.0f);
    EXPECT_EQ(value->text, "19 00");
    EXPECT_FALSE(weather->nightLightsOn());
    ASSERT_EQ(ticks(3.25).size(), 1u);
    EXPECT_EQ(weather->timeOfDay, 19.01f);
    EXPECT_TRUE(weather->nightLightsOn());
}

// The sky gets the hour past 24 before the wrap; the night lights stay on into the next morning.
TEST_F(Clock, WrapsAtMidnightAfterTheWeatherHasTheHour) {
    scenario->timer = 23.995f;
    clock->Init();
    ASSERT_EQ(ticks(3.5).size(), 1u);
    EXPECT_EQ(value->text, "00 00");
    EXPECT_NEAR(weather->timeOfDay, 24.005f, 1e-4f);
    EXPECT_NEAR(sky->hour, 24.005f, 1e-4f);
    EXPECT_TRUE(weather->nightLightsOn());
    EXPECT_EQ(scenario->timer, 0.0f);
    ticks(3.5);
    EXPECT_NEAR(scenario->timer, 0.01f, 1e-6f);
    EXPECT_NEAR(sky->hour, 0.01f, 1e-6f);
    EXPECT_TRUE(weather->nightLightsOn());
}

TEST_F(Clock, StandsStillWhilePausedAndTicksThreeSecondsAfterTheResume) {
    scenario->timer = 10.0f;
    clock->Init();
    ASSERT_EQ(ticks(3.5).size(), 1u);
    // The pause holds the time scale at 0 and stops the clock.
    engine::Time::setTimeScale(0.0f);
    clock->TimeController(true, false, true);
    EXPECT_FALSE(clock->isTimer);
    EXPECT_FALSE(world.isRunning(clock->seperatorBlink));
    EXPECT_TRUE(ticks(60.0).empty());
    // Resumed: running again, the first tick 3 s (and a frame) later.
    engine::Time::setTimeScale(1.0f);
    clock->TimeController(false, false, true);
    EXPECT_TRUE(clock->isTimer);
    EXPECT_TRUE(world.isRunning(clock->seperatorBlink));
    const double resumed = engine::Time::time();
    const auto at = ticks(4.0);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_DOUBLE_EQ(at[0] - resumed, 3.25);
}

TEST_F(Clock, TheSeparatorIsHiddenHalfASecondAndShownASecond) {
    scenario->timer = 8.0f;
    clock->Init();
    std::vector<bool> shown;
    for (int i = 0; i < 12; ++i) {
        world.runFrame();
        shown.push_back(separator->activeSelf());
    }
    // Frames of a quarter second: hidden for two, shown for four, again and again.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true, true, true, false, false, true, true, true,
                                        true}));
}

// The waiting-train view: its game time moves the timetable, also across midnight.
TEST_F(Clock, ClosingTheWaitingTrainViewShiftsTheTimetable) {
    struct Case {
        float opened, closed, shift;
    };
    for (const Case& c : {Case{9.5f, 9.75f, 0.25f}, Case{23.9f, 0.15f, 0.25f}, Case{12.0f, 12.0f, 0.0f}}) {
        scenario->timerData = {TimerData{0, 30, 8.0f, 8.2f, 1}, TimerData{20, 36, 8.6f, 8.8f, 2}};
        scenario->timer = c.opened;
        clock->TimeController(false, true, false);
        EXPECT_FLOAT_EQ(clock->previousValue, c.opened);
        scenario->timer = c.closed;
        clock->TimeController(false, false, false);
        EXPECT_NEAR(clock->currentValue, c.shift, 1e-5f) << c.opened;
        EXPECT_NEAR(scenario->timerData[0].arrivalData, 8.0f + c.shift, 1e-5f);
        EXPECT_NEAR(scenario->timerData[0].depatureData, 8.2f + c.shift, 1e-5f);
        EXPECT_NEAR(scenario->timerData[1].arrivalData, 8.6f + c.shift, 1e-5f);
        EXPECT_NEAR(scenario->timerData[1].depatureData, 8.8f + c.shift, 1e-5f);
        // The view calls leave the clock's running state alone.
        EXPECT_FALSE(clock->isTimer);
    }
}

TEST_F(Clock, RunsWithoutAWeatherSetUpOrAReadout) {
    Game::inputController = nullptr;
    clock->readoutValue = nullptr;
    clock->readoutSeparator = nullptr;
    scenario->timer = 6.0f;
    clock->Init();
    EXPECT_EQ(ticks(7.0).size(), 2u);
    EXPECT_EQ(clock->readout, "06 01");
    EXPECT_EQ(sky->skyModeApplied, 0);
}
