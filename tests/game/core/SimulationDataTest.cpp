/*
 * Checks which parts of a SimulationData copyOf shares, copies or resets, and how null pointers
 * come back from a saved CareerSimulationData. The first test works in memory and needs no
 * fixture; the second goes through SaveData and LoadData in the fixture's folder. Lists are held
 * by pointer, which is why a copy can share them and why a record can lack them.
 */
#include <gtest/gtest.h>

#include "SavedRecordFixture.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/SaveTextFile.h"
#include "game/core/SimulationData.h"

TEST(SimulationDataTest, ACopySharesItsListsAndStartsItsOwnTimerAndFlags) {
    SimulationData original;
    original.type = SimulationType::Incentivised;
    original.trainID = 3;
    original.coachID = 8;
    original.routeID = 2;
    original.permitId = 17;
    original.weather = 5;
    original.time = 6;
    original.time_Data = 9.5f;
    original.creditsRequired = 1;
    original.creditsRewarded = 2;
    original.xpGained = 3;
    original.no_of_Level = 14;
    original.IsSucess = true;
    original.isRewards = true;
    original.careerTimeCalculation.storedTime = {77};
    original.stationIDs->assign({1, 2});

    auto copy = SimulationData::copyOf(original);
    EXPECT_EQ(copy->type, SimulationType::Incentivised);
    EXPECT_EQ(copy->trainID, 3);
    EXPECT_EQ(copy->coachID, 8);
    EXPECT_EQ(copy->routeID, 2);
    EXPECT_EQ(copy->permitId, 17);
    EXPECT_EQ(copy->weather, 5);
    EXPECT_EQ(copy->time, 6);
    EXPECT_EQ(copy->time_Data, 9.5f);
    EXPECT_EQ(copy->creditsRequired + copy->creditsRewarded + copy->xpGained, 6);
    EXPECT_EQ(copy->no_of_Level, 14);
    // The flags and the timer were set above but come back at their defaults, so a copy does not
    // start out as already won or rewarded.
    EXPECT_FALSE(copy->IsSucess);
    EXPECT_FALSE(copy->isRewards);
    EXPECT_EQ(copy->careerTimeCalculation.storedTime, engine::Timestamp{});

    copy->stationIDs->push_back(3);  // one list: the stop shows in both
    EXPECT_EQ(*original.stationIDs, (std::vector<int>{1, 2, 3}));
    // The other direction: an entry added through the original shows in the copy. The check after
    // it compares the pointers, not the contents.
    original.activeAgendas->push_back(std::make_shared<Agenda>());
    EXPECT_EQ(copy->activeAgendas->size(), 1u);
    EXPECT_EQ(copy->permitsUsable, original.permitsUsable);
}

using SimulationDataFileTest = SavedRecordTest;

TEST_F(SimulationDataFileTest, NullListsAndScenariosInAFileReadBackAsEmptyOnes) {
    CareerSimulationData career;
    auto s = std::make_shared<SimulationData>();
    s->stationIDs = nullptr;
    s->activeAgendas = nullptr;
    s->permitsUsable = nullptr;
    career.simulations = {s, nullptr};
    ASSERT_TRUE(SaveTextFile::SaveData("CareerData", career).ok());
    auto back = SaveTextFile::LoadData<CareerSimulationData>("CareerData");
    ASSERT_TRUE(back);
    // Two entries were saved and the null one is gone, so an index into the saved list need not
    // match the list after loading.
    ASSERT_EQ(back->simulations.size(), 1u);
    const SimulationData& r = *back->simulations[0];
    ASSERT_TRUE(r.stationIDs && r.activeAgendas && r.permitsUsable);
    EXPECT_TRUE(r.stationIDs->empty());
}
