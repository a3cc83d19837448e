/*
 * Checks where an agenda's target number comes from and that a copy is independent. Comfort and
 * payload speed targets are drawn while the agenda is constructed; station stop and accuracy
 * targets are set later by ThresholdAssignment() from a scenario. The comfort draw depends on the
 * driver level in MainController::playerdata, so that record has to be in place before the agenda
 * is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SavedRecordFixture.h"
#include "game/core/Agenda.h"
#include "game/core/PlayerData.h"
#include "game/core/SimulationData.h"

using AgendaTest = SavedRecordTest;

namespace {
// Only the type varies. The draw happens in the constructor, so each call gives a fresh target.
Agenda make(AgendaType type) {
    return Agenda(type, "phrase #", 0, 0, JobType::Mixed, Repeatable::no, "TITLE", ScoreLevel::Null);
}
}  // namespace

TEST_F(AgendaTest, ComfortTargetsDependOnTheDriverLevel) {
    MainController::playerdata = std::make_shared<PlayerData>();
    struct Band {
        int level, low, high;  // [low, high)
    };
    // The levels sit on both sides of each change of band, 3 to 4 and 7 to 8. The upper bound is
    // excluded: at level 1 a target of 60 fails.
    for (const Band& b :
         {Band{1, 25, 60}, Band{3, 25, 60}, Band{4, 40, 80}, Band{7, 40, 80}, Band{8, 60, 95}}) {
        MainController::playerdata->driverLevel = b.level;
        for (int i = 0; i < 200; ++i) {
            const float t = make(AgendaType::Comfort).numbericalTarget;
            ASSERT_GE(t, b.low) << "level " << b.level;
            ASSERT_LT(t, b.high) << "level " << b.level;
        }
    }
}

TEST_F(AgendaTest, PayloadSpeedIsTheNextMultipleOfItsStepAboveTheDraw) {
    bool sawFive = false, sawTen = false;
    // The draws are random, so many are taken to make it very likely that both an odd multiple of
    // 5, such as 55, and a multiple of 10 turn up. Here both limits, 55 and 140, are allowed.
    for (int i = 0; i < 400; ++i) {
        const int t = static_cast<int>(make(AgendaType::PayloadSpeed).numbericalTarget);
        ASSERT_GE(t, 55);
        ASSERT_LE(t, 140);
        ASSERT_EQ(t % 5, 0);
        if (t % 10 != 0) sawFive = true;
        if (t % 10 == 0) sawTen = true;
    }
    EXPECT_TRUE(sawFive && sawTen);
}

TEST_F(AgendaTest, ScenarioTargetsAndCopies) {
    SimulationData scenario;
    scenario.stationIDs->assign({4, 8, 15, 16, 23});
    Agenda stops = make(AgendaType::StationStop);
    EXPECT_EQ(stops.numbericalTarget, 0.0f);
    EXPECT_EQ(stops.agendaStatus, AgendaStatus::incomplete);
    stops.ThresholdAssignment(&scenario);
    // One fewer than the five stations of the scenario. Until the assignment the target is 0.
    EXPECT_EQ(stops.numbericalTarget, 4.0f);

    Agenda accuracy = make(AgendaType::Accuracy);
    accuracy.ThresholdAssignment(&scenario);
    EXPECT_EQ(accuracy.numbericalTarget, 1.0f);

    // A comfort target is final once drawn; assigning a scenario must leave it alone.
    Agenda comfort = make(AgendaType::Comfort);
    const float creation = comfort.numbericalTarget;
    comfort.ThresholdAssignment(&scenario);
    EXPECT_EQ(comfort.numbericalTarget, creation);

    auto copy = stops.copy();
    // Changes the copy and then reads the original, which would show any state the two still
    // shared.
    copy->numbericalTarget = 9;
    copy->agendaStatus = AgendaStatus::complete;
    EXPECT_EQ(stops.numbericalTarget, 4.0f);
    EXPECT_EQ(stops.agendaStatus, AgendaStatus::incomplete);
    EXPECT_EQ(copy->title, "TITLE");
}
