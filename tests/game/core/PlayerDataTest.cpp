/*
 * Checks the start values of a profile and how it goes to its file and back. Both calls work on
 * the profile held by `MainController`, not on the object they are called on: saving writes it,
 * and loading puts a new object in its place. When no profile can be read, the held one stays as
 * it was.
 */
#include <gtest/gtest.h>

#include "SavedRecordFixture.h"
#include "engine/core/Log.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveTextFile.h"

using PlayerDataTest = SavedRecordTest;

TEST_F(PlayerDataTest, ANewProfileHasTheFirstStartValues) {
    PlayerData p;
    EXPECT_EQ(p.availableCredits, 100);
    EXPECT_EQ(p.availableGems, 3);
    EXPECT_EQ(p.driverLevel, 1);
    EXPECT_EQ(p.trainName, "Nil");
    EXPECT_EQ(p.cityName, "Nil");
    EXPECT_EQ(p.playerName, "Loco Pilot");
    EXPECT_TRUE(p.train.empty());
    EXPECT_TRUE(p.city.empty());
    EXPECT_TRUE(p.creditsData.empty());
    EXPECT_EQ(p.playerXp, 0);
    EXPECT_EQ(p.rewardAdsCount, 0.0f);
    EXPECT_FALSE(p.isRewardAds);
    EXPECT_EQ(p.currentStreak.storedTime, engine::Timestamp{});
}

TEST_F(PlayerDataTest, SavingWritesTheAppWideProfileAndLoadingReplacesIt) {
    auto appWide = std::make_shared<PlayerData>();
    appWide->availableCredits = 250;
    MainController::playerdata = appWide;

    PlayerData other;  // the call saves the app-wide profile, whatever it is called on
    other.availableCredits = 1;
    ASSERT_TRUE(other.SerializedPlayerData().ok());
    EXPECT_EQ(SaveTextFile::LoadData<PlayerData>("PlayerData")->availableCredits, 250);

    // The change stays in the old object. The held pointer then leads to a new one with the saved
    // 250, so a pointer kept across a load still shows 999.
    appWide->availableCredits = 999;  // not saved
    EXPECT_TRUE(other.DeSerializedPlayerData());
    ASSERT_NE(MainController::playerdata, appWide);  // holders of the old object must read it again
    EXPECT_EQ(MainController::playerdata->availableCredits, 250);
}

TEST_F(PlayerDataTest, NoProfileYetMeansNothingIsWrittenOrReplaced) {
    PlayerData p;
    // `p` is a full record, but with no held profile there is nothing to save, so the call fails.
    EXPECT_FALSE(p.SerializedPlayerData().ok());
    EXPECT_FALSE(SaveTextFile::Exists("PlayerData"));
    EXPECT_FALSE(p.DeSerializedPlayerData());  // no file
    EXPECT_EQ(MainController::playerdata, nullptr);
}

TEST_F(PlayerDataTest, AProfileFileHoldingAnotherRecordIsSetAside) {
    auto mine = std::make_shared<PlayerData>();
    MainController::playerdata = mine;
    // A valid record of the wrong type is written under the profile's name, so the load has to
    // tell the two apart by type, not by a damaged file.
    ASSERT_TRUE(SaveTextFile::SaveData("PlayerData", CareerSimulationData{}).ok());
    engine::LogCapture log;
    EXPECT_FALSE(mine->DeSerializedPlayerData());
    EXPECT_EQ(MainController::playerdata, mine);
    EXPECT_TRUE(log.contains("expected a PlayerData, found a CareerSimulationData"));
    EXPECT_TRUE(std::filesystem::exists(file("PlayerData.dat.bad")));
}
