/*
 * Feeds frame-rate samples into a running mean, then checks how that mean becomes a stored
 * graphics level and a toast. The averaging is called directly with no frames run, so its sums
 * depend on the given samples alone. The level test instead blocks measuring, writes the mean by
 * hand and steps the world at 60 frames a second past the choice and then past the probe's
 * removal.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/Prefs.h"
#include "engine/ui/Dialogs.h"
#include "game/core/GooglePlayService.h"
#include "game/core/MainController.h"
#include "game/presentation/CheckFrameRate.h"
#include "tests/support/ContentTestSupport.h"

TEST(CheckFrameRate, FoldsSamplesIntoTheRunningMean) {
    engine::World world;
    auto* probe = world.createObject("Checkframerate")->addComponent<CheckFrameRate>();
    // The starting mean of 30 carries the weight of one sample, so the first reading moves it only
    // halfway.
    probe->calculateAverage(60.0f);  // (60 + 30 x 1) / 2
    EXPECT_FLOAT_EQ(probe->m_Average, 45.0f);
    EXPECT_EQ(probe->average_count, 2);
    probe->calculateAverage(15.0f);  // (15 + 45 x 2) / 3
    EXPECT_FLOAT_EQ(probe->m_Average, 35.0f);
    EXPECT_EQ(probe->average_count, 3);
}

// 20 s after it starts the probe sets the graphics level from the mean, tells the player and goes.
TEST(CheckFrameRate, TurnsTheMeanIntoAGraphicsLevel) {
    struct Case {
        float average;
        int graphics;  // -1: left unset
        const char* toast;
    };
    // Both limits are tried at the edge: 40 itself is still Medium and 20 itself is not yet Low.
    for (const Case& c : {Case{40.5f, 2, "Graphics set to High"}, Case{40.0f, 1, "Graphics set to Medium"},
                          Case{20.0f, 1, "Graphics set to Medium"}, Case{19.9f, -1, "Graphics set to Low"}}) {
        SCOPED_TRACE(c.average);
        testsupport::TempFolder data;
        testsupport::resetAllRegistries();
        engine::World world;
        engine::Paths::setPersistentData(data.path());
        MainController::googlePlayService =
            world.createObject("GooglePlayService")->addComponent<GooglePlayService>();
        auto* probe = world.createObject("Checkframerate")->addComponent<CheckFrameRate>();
        probe->m_refreshTime = 1e9f;  // no measuring: the mean stays as set
        probe->m_Average = c.average;
        // Stops at frame 1198 of 1200; the four frames after it cross the 20 s mark.
        world.runFrames(20 * 60 - 2);
        EXPECT_FALSE(engine::Prefs::hasKey("graphics"));
        world.runFrames(4);
        EXPECT_EQ(engine::Prefs::getInt("graphics", -1), c.graphics);
        ASSERT_FALSE(engine::Dialogs::instance().shown().empty());
        EXPECT_EQ(engine::Dialogs::instance().shown().back().message, c.toast);
        EXPECT_NE(engine::Object::find("Checkframerate"), nullptr);
        world.runFrames(4 * 60 + 2);
        EXPECT_EQ(engine::Object::find("Checkframerate"), nullptr);
        testsupport::resetAllRegistries();
    }
}
