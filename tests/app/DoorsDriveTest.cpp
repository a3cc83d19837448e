// A career drive Aldenbrück - Kirchwald - Hohenfeld with passenger coaches, driven headless by its
// keys: at each stop the driver opens the doors with O when the door panel shows, waits for the
// boarding bars, closes the doors and leaves when the levers return. The objectives are judged as
// the trip goes and at its end. A second drive leaves the doors open at Kirchwald: they close by
// themselves as the train moves off, at the cost of one penalty.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/DriveOptions.h"
#include "app/Options.h"
#include "app/Registration.h"
#include "app/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "game/cab/DoorScript.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/cab/StationStopController.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/trains/TrainController.h"
#include "tests/support/HintsSeen.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"
#include "tests/support/Registries.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* kObjectives = R"([
  {"agendaName": "StationStop", "numbericalTarget": 2, "title": "Station stops", "phrase": "Stop at # stations"},
  {"agendaName": "Comfort", "numbericalTarget": 30, "title": "Comfort", "phrase": "Keep the comfort above #"},
  {"agendaName": "Accuracy", "_agendaCategoryScoreType": "Good", "numbericalTarget": 1, "title": "Accuracy",
   "phrase": "Stop # times with good accuracy"},
  {"agendaName": "Headlight", "numbericalTarget": 0, "title": "Headlight", "phrase": "Switch the headlight on"}
])";

// What the driver saw of one stop.
struct StopSeen {
    double stopped = -1, opened = -1, barsStart = -1, alighted = -1, boarded = -1;
};

struct DoorsDrive : testsupport::ProgramDrive {
    testsupport::KeyDriver driver{world};
    std::vector<StopSeen> stops;

    DoorsDrive()
        : ProgramDrive(false, [](app::DriveOptions& drive) {
              drive.from = 1;
              drive.to = 3;
              drive.career = true;
              EXPECT_EQ(app::readObjectives(kObjectives, drive.objectives), std::nullopt);
          }) {}

    // One frame's look at the doors, after the driver's keys for the next frame.
    void watch() {
        driver.step();
        DoorScript* doors = DoorScript::current();
        DoorControl* panel = doors ? doors->doorControl.get() : nullptr;
        if (!panel) return;
        const double now = engine::Time::time();
        const bool work = !doors->DoorTaskHandled;
        if (work && wasHandled_) stops.push_back({now});
        wasHandled_ = !work;
        if (stops.empty()) return;
        StopSeen& s = stops.back();
        if (s.opened < 0 && doors->MainDoorState == DoorState::open) s.opened = now;
        if (s.barsStart < 0 && doors->passengerBoarding) s.barsStart = now;
        if (s.barsStart >= 0 && s.alighted < 0 && panel->detrainProgress->fillAmount() == 0.0f)
            s.alighted = now;
        if (s.barsStart >= 0 && s.boarded < 0 && panel->entrainProgress->fillAmount() == 1.0f)
            s.boarded = now;
    }

    int penalties(const std::string& kind) const {
        int n = 0;
        for (const auto& line : log.lines())
            if (line.text.rfind("penalty " + kind, 0) == 0) ++n;
        return n;
    }

  private:
    bool wasHandled_ = true;
};

}  // namespace

TEST(DoorsDrive, EachStopOpensBoardsAndClosesAndTheObjectivesAreJudged) {
    DoorsDrive drive;
    const bool ended = drive.world.runUntil(
        [&] {
            drive.watch();
            return MainController::endResult == 22;
        },
        60 * 60 * 30);
    // VELMORA_DOORS_SCRIPT=FILE keeps the keys played, for `velmora --drive 1:1:3 --input FILE`.
    if (const char* file = std::getenv("VELMORA_DOORS_SCRIPT")) std::ofstream(file) << drive.driver.script();
    ASSERT_TRUE(ended);
    ASSERT_EQ(drive.stops.size(), 3u);  // the start platform, Kirchwald, Hohenfeld
    const char* names[] = {"Aldenbrück", "Kirchwald", "Hohenfeld"};
    for (std::size_t i = 0; i < drive.stops.size(); ++i) {
        const StopSeen& s = drive.stops[i];
        const double alighting = i == 1 && s.alighted >= 0 ? s.alighted - s.barsStart : 0.0;
        const double boarding = s.boarded >= 0 ? s.boarded - (i == 1 ? s.alighted : s.barsStart) : 0.0;
        std::printf("%s: doors open %.2f s after the stop, alighting %.2f s, boarding %.2f s\n", names[i],
                    s.opened - s.stopped, alighting, boarding);
        EXPECT_GE(s.opened, 0.0) << names[i];
        if (i == 1) {
            // A quarter of the dwell each (30, 36 or 42 s).
            EXPECT_NEAR(alighting, boarding, 0.05);
            EXPECT_TRUE(std::fabs(alighting - 7.5) < 0.1 || std::fabs(alighting - 9) < 0.1 ||
                        std::fabs(alighting - 10.5) < 0.1)
                << alighting;
        }
    }
    const int doorPenalties =
        drive.penalties("DoorUnopened") + drive.penalties("DoorUnclosed") + drive.penalties("EarlyDeparture");
    std::printf("door penalties %d\n", doorPenalties);
    EXPECT_EQ(doorPenalties, 0);

    const GameData& data = *Game::gameData;
    std::vector<std::string> met;
    for (const auto& objective : *data.activeAgendas)
        if (objective->agendaStatus == AgendaStatus::complete) met.push_back(*objective->title);
    std::printf("objectives met:");
    for (const auto& m : met) std::printf(" %s;", m.c_str());
    std::printf(" agendaCompletedCount %d\n", data.agendaCompletedCount);
    EXPECT_EQ(met, (std::vector<std::string>{"Station stops", "Comfort", "Accuracy"}));
    EXPECT_EQ(data.agendaCompletedCount, 3);  // nobody switches the headlight on (J)
    EXPECT_EQ(data.taskCompletedCount, 5);    // each stop's door work, Kirchwald and Hohenfeld on time
}

TEST(DoorsDrive, DoorsLeftOpenAtKirchwaldCloseByThemselvesForOnePenalty) {
    DoorsDrive drive;
    drive.driver.closeDoors = [] { return StationStopController::stationStoppedCount != 1; };
    bool closedByThemselves = false;
    const bool departed = drive.world.runUntil(
        [&] {
            drive.watch();
            const DoorScript* doors = DoorScript::current();
            if (PlayerTrainManager::speed > 0.0f && doors &&
                StationStopController::stationStoppedCount == 1 && doors->MainDoorState == DoorState::close)
                closedByThemselves = true;
            const PlayerTrainManager* supervisor = Game::playerTrainManager.get();
            const TrainController* train = supervisor ? supervisor->trainController.get() : nullptr;
            return StationStopController::stationStoppedCount == 1 && PlayerTrainManager::speed > 5.0f &&
                   train && train->target_station == 3 && closedByThemselves;
        },
        60 * 60 * 20);
    ASSERT_TRUE(departed);
    EXPECT_EQ(drive.penalties("DoorUnclosed"), 1);
    EXPECT_EQ(drive.penalties("EarlyDeparture"), 0);
    EXPECT_TRUE(drive.log.contains("card 37: "));
}
