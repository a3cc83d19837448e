/*
 * Checks what a new GameData holds, what ClearData wipes between trips and what it leaves, and how
 * used permits are collected. A last test drives GameDataController through a key press, in a
 * world with the developer setting and in one without.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/GameData.h"
#include "game/core/GameDataController.h"

namespace {
struct GameDataTest : ::testing::Test {
    // Must stay declared before data, whose initialiser creates an object in this world.
    engine::World world;
    GameData* data = world.createObject("GameData")->addComponent<GameData>();
};
}  // namespace

TEST_F(GameDataTest, StartsWithTheInitialSetUp) {
    EXPECT_EQ(data->engine_id, 0);
    EXPECT_EQ(data->number_of_cars, 4);
    EXPECT_EQ(data->timer, 8.0f);
    EXPECT_EQ(data->weather, 0);
    EXPECT_EQ(data->_tripType, TripType::singleTrip);
    EXPECT_FALSE(data->StartingStation);
    EXPECT_TRUE(data->activeAgendas && data->activeAgendas->empty());
    EXPECT_EQ(data->careerData, nullptr);
    EXPECT_TRUE(data->ScoreData.empty());  // until the first ClearData
}

TEST_F(GameDataTest, ClearDataResetsOnlyTheTripResults) {
    data->engine_id = 12;
    data->stationid = {1, 2, 3};
    data->timer = 15.25f;
    data->usedPermitGameplay = {202, 7};
    // Six entries instead of four, so the check shows that ClearData also restores the length and
    // does not merely zero the values.
    data->ScoreData = {1, 2, 3, 4, 5, 6};
    data->stationStopped = 2;
    data->taskCompletedCount = 3;
    data->agendaCompletedCount = 1;

    data->ClearData();
    EXPECT_TRUE(data->usedPermitGameplay.empty());
    EXPECT_EQ(data->ScoreData, (std::vector<float>(4, 0.0f)));
    EXPECT_EQ(data->stationStopped, 0);
    EXPECT_EQ(data->taskCompletedCount, 0);
    EXPECT_EQ(data->agendaCompletedCount, 0);
    EXPECT_EQ(data->engine_id, 12);  // the next trip keeps the set-up the screens do not overwrite
    EXPECT_EQ(data->stationid, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(data->timer, 15.25f);

    data->ScoreData.clear();
    data->ClearData();
    EXPECT_EQ(data->ScoreData.size(), 4u);
}

TEST_F(GameDataTest, UsedPermitsAreListedOnceAndOnlyWhenPositive) {
    // Zero and -3 are dropped, the second 5 and 9 are ignored, and the rest keep the order of
    // first use: 5, 9, 1.
    for (int id : {5, 0, -3, 5, 9, 9, 1}) data->usedPermitGameplayGiven(id);
    EXPECT_EQ(data->usedPermitGameplay, (std::vector<int>{5, 9, 1}));
}

TEST(GameDataControllerTest, TheKeyAWorksOnlyWithTheDeveloperSetting) {
    for (bool developer : {false, true}) {
        engine::World world({.developer = developer});
        auto* c = world.createObject("GameDataController")->addComponent<GameDataController>();
        // The list is filled in this first frame, so the key is pressed only afterwards.
        world.runFrame();  // start: 0..9
        ASSERT_EQ(c->list.size(), 10u);
        engine::LogCapture log;
        engine::Input::instance().pressKey(engine::Key::A);
        world.runFrame();
        // With the setting on, the key brings 10 to the front and logs it; otherwise the list
        // still begins with 0.
        EXPECT_EQ(c->list.front(), developer ? 10 : 0) << developer;
        EXPECT_EQ(log.contains("10"), developer);
    }
}
