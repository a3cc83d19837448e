/*
 * Exercises saving and loading of three records that MainController holds as static pointers. Each
 * of those tests alters the shared record, saves it through a separate stray object and loads it
 * back through the same object. The last test covers MainController::reset, which must put back
 * default records and counters.
 */
#include <gtest/gtest.h>

#include "SavedRecordFixture.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/DriverData.h"
#include "game/core/OptionsData.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveTextFile.h"

// The owners of the app-wide options, free-drive and career records: a save from any instance
// writes the app-wide record, a load from any instance replaces it, a missing file keeps it.
using RecordOwnersTest = SavedRecordTest;

TEST_F(RecordOwnersTest, OptionsSaveAndLoadTheAppWideRecord) {
    MainController::optionData->language = 2;
    OptionsData stray;
    // The stray value 7 differs from the shared 2, so the file shows whose fields were written.
    stray.language = 7;
    ASSERT_TRUE(stray.SerializedOptionsData().ok());
    EXPECT_EQ(SaveTextFile::LoadData<OptionsData>("OptionData")->language, 2);

    auto before = MainController::optionData;
    EXPECT_TRUE(stray.DeSerializeOptionData());
    // A load installs a new object instead of filling the old one, so a pointer copied earlier no
    // longer names the current record.
    EXPECT_NE(MainController::optionData, before);
    EXPECT_EQ(MainController::optionData->language, 2);

    SaveTextFile::RemovedData(SaveGameEnum::OptionData);
    before = MainController::optionData;
    EXPECT_FALSE(stray.DeSerializeOptionData());
    EXPECT_EQ(MainController::optionData, before);
}

TEST_F(RecordOwnersTest, FreeDriveChoicesSaveAndLoadTheAppWideRecord) {
    MainController::driverData->driveSelection.driveSelection = 4;
    DriverData stray;
    ASSERT_TRUE(stray.SerializedDriverData().ok());
    // Set back to 0 after the save, so the 4 below can only come from the file.
    MainController::driverData->driveSelection.driveSelection = 0;
    EXPECT_TRUE(stray.DeSerializedDriverData());
    EXPECT_EQ(MainController::driverData->driveSelection.driveSelection, 4);

    SaveTextFile::RemovedData(SaveGameEnum::DriverData);
    auto before = MainController::driverData;
    EXPECT_FALSE(stray.DeSerializedDriverData());
    EXPECT_EQ(MainController::driverData, before);
}

TEST_F(RecordOwnersTest, CareerSavesAndLoadsTheAppWideRecord) {
    MainController::simulationData->simulationCountOverAll = 9;
    // One list element checks that nested records are restored along with plain numbers.
    MainController::simulationData->simulations.push_back(std::make_shared<SimulationData>());
    CareerSimulationData stray;
    ASSERT_TRUE(stray.SerializedCreerData().ok());
    EXPECT_TRUE(stray.DeSerializedCreerData());
    EXPECT_EQ(MainController::simulationData->simulationCountOverAll, 9);
    EXPECT_EQ(MainController::simulationData->simulations.size(), 1u);
}

TEST_F(RecordOwnersTest, RegistryResetGivesFreshRecords) {
    MainController::optionData->language = 3;
    MainController::playerdata = std::make_shared<PlayerData>();
    MainController::gameplayed = 5;
    MainController::reset();
    EXPECT_EQ(MainController::optionData->language, 0);
    // Unlike the other records, playerdata goes back to null and not to a fresh object, so code
    // running after a reset cannot rely on it.
    EXPECT_EQ(MainController::playerdata, nullptr);
    EXPECT_EQ(MainController::driverData->conditionSelection.driveTime, 8.0f);
    EXPECT_TRUE(MainController::simulationData->simulations.empty());
    EXPECT_EQ(MainController::gameplayed, 0);
}
