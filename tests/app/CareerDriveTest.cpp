// A career trip from the menus to its end, headless: the checked-in script sets it up on the career
// screen, the key driver drives it to the last stop, the objectives are judged and counted, the
// debriefing marks the scenario completed, and back in the menus the career screen replaces it in its
// place with the next level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/InputFile.h"
#include "engine/data/Files.h"
#include "engine/data/Prefs.h"
#include "game/career/CareerScreenController.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/SaveTextFile.h"
#include "game/evaluation/DebriefController.h"
#include "tests/app/MenuProgram.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/RunProgram.h"

TEST(CareerDrive, AScriptedCareerTripIsDrivenToItsEndAndTheCompletedScenarioIsReplaced) {
    testsupport::TempFolder data;
    MenuProgram program(data);
    ASSERT_TRUE(program.bootToMainMenu());
    ASSERT_TRUE(app::playInputFile(*program.world, std::string(VELMORA_FIXTURES) + "/menus/career.input"));
    ASSERT_TRUE(program.world->runUntil([] { return Game::player.get() != nullptr; }, 1500));
    auto& scenarios = MainController::simulationData->simulations;
    ASSERT_EQ(scenarios.size(), 3u);
    const std::shared_ptr<SimulationData> played = Game::gameData->careerData;
    ASSERT_EQ(played, scenarios[1]);
    const int objectives = static_cast<int>(played->activeAgendas->size());
    ASSERT_GT(objectives, 0);

    engine::LogCapture log;
    testsupport::KeyDriver driver(*program.world);
    ASSERT_TRUE(program.world->runUntil(
        [&] {
            if (MainController::endResult != 22) {
                driver.step();
            } else {
                driver.letGo();
            }
            return program.world->activeScene() == 3 && DebriefController::dbControl;
        },
        60 * 60 * 20));
    EXPECT_EQ(MainController::endResult, 22);
    EXPECT_TRUE(played->IsSucess);
    int met = 0;
    for (const auto& a : *played->activeAgendas) met += a->agendaStatus == AgendaStatus::complete ? 1 : 0;
    EXPECT_EQ(Game::gameData->agendaCompletedCount, met);
    EXPECT_GT(met, 0) << "the station stops at least";
    auto saved = SaveTextFile::LoadData<CareerSimulationData>(SaveGameEnum::CareerData);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->simulations.at(1)->IsSucess);

    // The menu clicks and the keys the driver played, replayed by the program itself: the same trip
    // end with the same objectives met.
    testsupport::TempFolder replay;
    const std::string script = (replay.path() / "career-trip.input").string();
    auto menuClicks = engine::Files::readText(std::string(VELMORA_FIXTURES) + "/menus/career.input");
    ASSERT_TRUE(menuClicks);
    ASSERT_TRUE(engine::Files::writeAtomic(script, *menuClicks + driver.script()));
    const int minutes = static_cast<int>(program.world->time().time / 60.0) + 1;
    const auto run = testsupport::runProgram(
        VELMORA_PROGRAM, {"--headless", "--input", script, "--minutes", std::to_string(minutes), "--data-dir",
                          replay.path().string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("card 22: Simulation completed"), std::string::npos);
    for (const auto& line : log.lines()) {
        if (line.text.rfind("objective met: ", 0) == 0) {
            EXPECT_NE(run.output.find(line.text), std::string::npos) << line.text;
        }
    }

    // Through the debriefing back to the menus, which open on the career screen.
    program.world->runFrames(120);
    for (int k = 0; k < 3 && program.world->activeScene() == 3; ++k) {
        engine::Input::of(*program.world).pressKey(engine::Key::Return);
        program.world->runFrame();
        engine::Input::of(*program.world).releaseKey(engine::Key::Return);
        program.world->runFrames(300);
    }
    ASSERT_TRUE(program.world->runUntil(
        [] {
            UIManager* ui = MenuController::ui_manager.get();
            return ui && ui->screenShown() && ui->_currentScreenNames == ScreenNames::career;
        },
        900));
    program.frames(30);
    auto& reloaded = MainController::simulationData->simulations;  // the pass read the file again
    ASSERT_EQ(reloaded.size(), 3u);
    EXPECT_EQ(reloaded[1]->no_of_Level, 4);
    EXPECT_FALSE(reloaded[1]->IsSucess);
    EXPECT_EQ(reloaded[0]->no_of_Level, 1);
    EXPECT_EQ(reloaded[2]->no_of_Level, 3);
    EXPECT_EQ(engine::Prefs::getInt("SetSenario"), 1);
    EXPECT_EQ(CareerScreenController::instance()->currentScenario, reloaded[1]);
}
