// Career mode in the program's menus, headless: the generation pass on the sample world (targets,
// objectives, clean-up, replacement, reward flag, empty lists, novelty), its seeded golden, and a
// career drive set up by clicks and by the checked-in input script.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/InputFile.h"
#include "engine/data/Files.h"
#include "engine/data/Prefs.h"
#include "engine/services/Ads.h"
#include "game/career/AgendaController.h"
#include "game/career/CareerAgendaGeneration.h"
#include "game/career/CareerConfirmationScreenController.h"
#include "game/career/CareerGeneration.h"
#include "game/career/CareerLevelGeneration.h"
#include "game/career/CareerMapScreenController.h"
#include "game/career/CareerScreenController.h"
#include "game/content/DynamicLoad.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/DrivingPermit.h"
#include "game/core/EngineClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/Permit.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveTextFile.h"
#include "game/menus/PermitScreenController.h"
#include "game/presentation/PauseMenuManager.h"
#include "tests/app/MenuProgram.h"

namespace {

const std::string kFixtures = VELMORA_FIXTURES;

// Fixture for career tests: the data folder is declared before the program, so it is destroyed
// after it and the files outlast the program that uses them. A test calls boot first; the
// accessors below dereference the live singletons without a check.
struct Career : ::testing::Test {
    testsupport::TempFolder data;
    std::unique_ptr<MenuProgram> program;

    // A failed ASSERT in a helper returns from the helper only, so the test body still goes on
    // after a boot that did not reach the main menu.
    void boot(std::uint32_t seed = 0) {
        program = std::make_unique<MenuProgram>(data, app::DriveOptions{}, seed);
        ASSERT_TRUE(program->bootToMainMenu());
    }
    CareerScreenController& screen() { return *CareerScreenController::instance(); }
    CareerGeneration& generation() { return *screen().careerGeneration; }
    CareerSimulationData& career() { return *MainController::simulationData; }
    // Looks the list up through simulationData on each call. A generation pass can load the career
    // data again, so call this anew after a pass instead of keeping a reference or an element from
    // before it.
    std::vector<std::shared_ptr<SimulationData>>& list() { return career().simulations; }
    PermitController& permits() { return *MainController::permitController; }
    void openCareer() {
        program->click({"CareerButton"});
        ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::career);
        program->frames(3);
    }
    // The first scenario made a reward scenario, chosen, and its confirmation page open.
    void rewardScenarioConfirmation() {
        for (auto& s : list()) s->isRewards = false;
        list()[0]->isRewards = true;
        // Another scenario is chosen first, so the click on Scenario0 is a real change of
        // selection even if it was already the chosen one, and the page is set up from the flags
        // changed above.
        program->click({"Scenario1"});
        program->click({"Scenario0"});
        program->click({"BottomBar", "NextGroup", "Next"});
        program->frames(40);
    }
    // A generation pass as the career screen runs it, with the screen's own parts.
    void pass() {
        // generation() reads this pointer, so it has to be set before the call below.
        screen().careerGeneration = screen().object().getComponent<CareerGeneration>();
        generation().GenerateLevels();
    }
    // Level numbers in list order, so a comparison checks the place of each scenario as well as
    // its number.
    static std::vector<int> levels(const std::vector<std::shared_ptr<SimulationData>>& l) {
        std::vector<int> out;
        for (const auto& s : l) out.push_back(s->no_of_Level);
        return out;
    }
    // Writes objectives as "Accuracy:3 StationStop:2", in list order. The stream prints a float
    // target of 3.0 as "3", where std::to_string would give "3.000000".
    static std::string objectives(const SimulationData& s) {
        std::string out;
        for (const auto& a : *s.activeAgendas) {
            std::ostringstream t;
            t << a->numbericalTarget;
            out += (out.empty() ? "" : " ") + std::string(engine::enumName(a->agendaName)) + ":" + t.str();
        }
        return out;
    }
};

}  // namespace

// The seed fixes the random draws of the pass, so its log lines can be compared word for word with
// the stored text. Capture and verbose logging are switched on before the boot, ahead of
// everything the pass logs.
TEST_F(Career, TheFirstPassOfAFreshInstallWithSeedOneMatchesTheGolden) {
    engine::LogCapture log;
    engine::log::setVerbose(true);
    boot(1);
    openCareer();
    std::string lines;
    for (const auto& line : log.lines())
        if (line.text.rfind("career: made ", 0) == 0) lines += line.text + "\n";
    const std::string golden = kFixtures + "/career/first-pass-seed1.txt";
    // With the variable set, the golden is written from this run and then read back below, so the
    // text comparison holds by construction and only the later checks judge the result. The
    // temporary stream closes at the end of its statement, before the file is opened for reading.
    if (std::getenv("VELMORA_UPDATE_GOLDEN")) {
        std::ofstream(golden) << lines;
    }
    std::ifstream in(golden);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(lines, want.str());
    ASSERT_EQ(list().size(), 3u);
    EXPECT_EQ(levels(list()), (std::vector<int>{1, 2, 3}));
    // The first objective of a fresh install is the perfect-accuracy template with target 1.
    EXPECT_EQ(list()[0]->activeAgendas->front()->_agendaCategoryScoreType, ScoreLevel::Perfect);
    EXPECT_EQ(list()[0]->activeAgendas->front()->numbericalTarget, 1.0f);
    // 6 is the value that marks the clean-up as done; the clean-up test below sets a lower one to
    // make it run again.
    EXPECT_EQ(engine::Prefs::getInt("SimulationDataRemovedR"), 6);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << log.text();
}

// The count is read straight from the driver level, without running a pass. The pairs 9 and 10,
// and 17 and 18, pin two of the steps, while 0 and 40 pin the floor of 3 and the ceiling of 7.
TEST_F(Career, TheTargetCountFollowsTheDriverLevel) {
    boot();
    const std::map<int, int> cases = {{0, 3},  {7, 3},  {8, 3},  {9, 3}, {10, 4},
                                      {13, 5}, {17, 6}, {18, 7}, {40, 7}};
    for (auto [level, count] : cases) {
        MainController::playerdata->driverLevel = level;
        EXPECT_EQ(CareerGeneration::availableRouteValue(), count) << "level " << level;
    }
}

// The pool numbers are positions in the template list. Template 8 appears for goods only, 9 for
// passenger only, and 10 to 12 appear for each job type once the feature permits are owned; a
// mixed locomotive gets neither 8 nor 9.
TEST_F(Career, ObjectivePoolsFollowTheJobTypeAndTheFeaturePermits) {
    boot();
    AgendaController templates;
    templates.Init();
    ASSERT_EQ(templates.agendas.size(), 13u);
    EngineClass* loco = MainController::allAssetManager->GetRecordFromID<EngineClass>(1001);
    ASSERT_NE(loco, nullptr);
    struct Case {
        const char* name;
        JobType job;
        bool features;
        std::vector<int> pool;
    };
    const std::vector<Case> cases = {
        {"passenger, all features", JobType::Passenger, true, {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}},
        {"goods, no features", JobType::Goods, false, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"goods, all features", JobType::Goods, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12}},
        {"mixed, all features", JobType::Mixed, true, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pool is asked for by locomotive id, so the job type is changed on the shared record
        // of 1001 rather than passed in.
        loco->jobType = c.job;
        // The four permits change together, so the cases show what they open as a group and not
        // which permit opens which template.
        for (int id : {202, 203, 204, 205})
            permits().GetPermit(id)->state = c.features ? PermitState::purchased : PermitState::unlocked;
        std::vector<int> got;
        // Each pooled template is turned back into its position by finding it in the full list;
        // the order of the pool is part of the comparison.
        for (const auto& t : CareerAgendaGeneration::pool(templates.agendas, 1001))
            got.push_back(static_cast<int>(std::find(templates.agendas.begin(), templates.agendas.end(), t) -
                                           templates.agendas.begin()));
        EXPECT_EQ(got, c.pool);
    }
}

// The type with the lowest stored use count is picked next, and each pick raises that count by
// one. Setting the counts beforehand therefore fixes the order of the picks without a seed.
TEST_F(Career, ObjectivePicksMergeAccuracyAndTimelinessByThePathLength) {
    boot();
    AgendaController templates;
    templates.Init();
    CareerAgendaGeneration generation;
    generation.agendaController = &templates;
    // Without these permits the feature templates stay out of the pool, which leaves 8 templates
    // to pick from.
    for (int id : {202, 203, 204, 205}) permits().GetPermit(id)->state = PermitState::unlocked;
    // Use counts that order the types: accuracy and station stops as given, then timeliness, then comfort.
    auto counts = [](int accuracy, int stops) {
        engine::Prefs::setInt(CareerAgendaGeneration::useCountKey(AgendaType::Timeliness), 100);
        engine::Prefs::setInt(CareerAgendaGeneration::useCountKey(AgendaType::Comfort), 200);
        engine::Prefs::setInt(CareerAgendaGeneration::useCountKey(AgendaType::Accuracy), accuracy);
        engine::Prefs::setInt(CareerAgendaGeneration::useCountKey(AgendaType::StationStop), stops);
    };
    struct Case {
        const char* name;
        int level;
        std::vector<int> stations;
        // Use counts before the first pick; the lower one goes first.
        int accuracy, stops;
        std::string objectives;
    };
    // At level 4 there are three picks. In the second case station stops (0) go first and leave
    // the pool, as their count of 1 would still beat 10; accuracy then goes from 10 to 12 in two
    // picks, merged to target 2. On 2 stations each type leaves after one pick, so timeliness
    // (100) comes third, ahead of comfort (200). On 3 stations accuracy leaves after two picks,
    // although its count of 2 is still far below the 50 of station stops.
    const std::vector<Case> cases = {
        // Three picks of accuracy on 5 stations merge into one objective of target 3.
        {"5 stations, accuracy thrice", 4, {1, 2, 3, 4, 5}, 0, 50, "Accuracy:3"},
        // Station stops first: 4 stops after the start, then accuracy twice, merged.
        {"5 stations, stops first", 4, {1, 2, 3, 4, 5}, 10, 0, "StationStop:4 Accuracy:2"},
        // On 2 stations the first accuracy pick takes the type out of the pool.
        {"2 stations", 4, {1, 2}, 0, 1, "Accuracy:1 StationStop:1 Timeliness:1"},
        // On 3 stations the second pick reaches j >= s - 1 before any merging: both stay.
        {"3 stations", 4, {1, 2, 3}, 0, 50, "Accuracy:1 Accuracy:1 StationStop:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainController::playerdata->driverLevel = c.level;
        // The counts live in the preferences and the case before has raised them, so they are set
        // again for each case; otherwise the order of the picks would depend on the order of the
        // cases.
        counts(c.accuracy, c.stops);
        SimulationData s;
        s.trainID = 1001;
        s.stationIDs->assign(c.stations.begin(), c.stations.end());
        generation.AgendaCreation(s);
        EXPECT_EQ(objectives(s), c.objectives);
    }
    // From level 5 the number of picks is drawn in [3, pool size): each pick raises one use count.
    MainController::playerdata->driverLevel = 5;
    // The number of picks is random here, so twenty rounds check its bounds and not one value.
    for (int round = 0; round < 20; ++round) {
        // The sums run over all objective types because the draw may pick any of them. The counts
        // carry over from round to round, so only the difference tells the picks of this round:
        // from 3 to 7.
        int before = 0, after = 0;
        for (const auto& [name, type] : engine::EnumNames<AgendaType>::values)
            before += CareerAgendaGeneration::useCount(type);
        SimulationData s;
        s.trainID = 1001;
        s.stationIDs->assign({1, 2, 3, 4, 5});
        generation.AgendaCreation(s);
        for (const auto& [name, type] : engine::EnumNames<AgendaType>::values)
            after += CareerAgendaGeneration::useCount(type);
        EXPECT_GE(after - before, 3);
        EXPECT_LT(after - before, 8);  // a pool of 8 without feature permits
    }
}

// The stored number decides whether the clean-up runs: 3 lets it drop the whole list, after which
// the pass stores 6 and a second pass leaves the list alone.
TEST_F(Career, TheCleanUpDropsOldScenariosOnceAndLevelsGoOn) {
    boot();
    openCareer();
    ASSERT_EQ(list().size(), 3u);
    // A record from before the clean-up: four scenarios and a counter of 10.
    list().push_back(SimulationData::copyOf(*list()[0]));
    career().simulationCountOverAll = 10;
    // The pass reads the career file again, so the prepared list and counter must be saved first
    // or they would be lost.
    CareerGeneration::saveCareer();
    engine::Prefs::setInt("SimulationDataRemovedR", 3);
    engine::Prefs::setInt("SetSenario", 2);
    pass();
    // All four old scenarios are gone, and numbering goes on from 6: the three new ones take 7, 8
    // and 9, and the counter ends on the last number given out.
    EXPECT_EQ(levels(list()), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(career().simulationCountOverAll, 9);
    EXPECT_EQ(engine::Prefs::getInt("SimulationDataRemovedR"), 6);
    // The chosen index 2 pointed into the dropped list, so the choice goes back to the first
    // scenario.
    EXPECT_EQ(engine::Prefs::getInt("SetSenario"), 0);
    // Later passes keep what they find.
    pass();
    EXPECT_EQ(levels(list()), (std::vector<int>{7, 8, 9}));
}

TEST_F(Career, ACompletedScenarioIsReplacedInItsPlaceAndTheRewardFlagStaysSingle) {
    boot();
    openCareer();
    ASSERT_EQ(list().size(), 3u);
    // These shared pointers keep the old scenarios alive across the pass. The reloaded list may
    // hold other objects for the same scenarios, so the checks below compare contents and not
    // pointers.
    const auto first = list()[0], third = list()[2];
    list()[1]->IsSucess = true;
    for (auto& s : list()) s->isRewards = false;
    list()[2]->isRewards = true;
    // Success and reward flags have to be in the file, which is where the pass takes its scenarios
    // from.
    CareerGeneration::saveCareer();
    pass();
    ASSERT_EQ(list().size(), 3u);
    // Only the completed scenario in the middle is made anew. It takes the next number after 3, so
    // the list reads 1, 4, 3: place decides the order, not level.
    EXPECT_EQ(levels(list()), (std::vector<int>{1, 4, 3}));
    EXPECT_FALSE(list()[1]->IsSucess);
    EXPECT_FALSE(list()[1]->isRewards);  // another scenario has the flag
    EXPECT_EQ(objectives(*list()[0]), objectives(*first));
    EXPECT_EQ(*list()[2]->stationIDs, *third->stationIDs);
    // The file holds what the list holds.
    auto saved = SaveTextFile::LoadData<CareerSimulationData>(SaveGameEnum::CareerData);
    ASSERT_TRUE(saved);
    EXPECT_EQ(levels(saved->simulations), (std::vector<int>{1, 4, 3}));
    for (const auto& s : saved->simulations) EXPECT_EQ(s->permitId, -1);
}

TEST_F(Career, EmptyChoiceListsMakeNoScenarioAndThePassEnds) {
    boot();
    program->frames(120);  // the sign-in's cloud pass has applied the saved permit states
    // No weather can be chosen: every start fails, leaves the candidates and raises no counter.
    for (Permit* p : permits().getPermitsByCategory(PermitCategory::Driving))
        if (auto* d = dynamic_cast<DrivingPermit*>(p); d && d->condition == ConditionType::Weather) {
            permits().storedPermitData.ChangeState(permits(), d->permitId, PermitState::unlocked);
        }
    engine::LogCapture log;
    engine::log::setVerbose(true);
    openCareer();
    EXPECT_TRUE(list().empty());
    // A failed attempt uses up no level number, so the first scenario made later would not leave a
    // gap.
    EXPECT_EQ(career().simulationCountOverAll, 0);
    EXPECT_TRUE(log.contains("career: no scenario from this start: no weather"));
    // The career file is written even when the pass made nothing.
    EXPECT_TRUE(engine::Files::exists(engine::Paths::persistentData() / "CareerData.dat"));
    // The map has nothing to select: Next does nothing.
    program->click({"BottomBar", "NextGroup", "Next"});
    EXPECT_EQ(screen().currentCareerSubMenu, CareerSubScreenNames::map);
}

TEST_F(Career, NoveltyAndRouteIdRules) {
    boot();
    std::vector<Permit*> three = {permits().GetPermit(601), permits().GetPermit(602),
                                  permits().GetPermit(603)};
    for (Permit* p : three) ASSERT_NE(p, nullptr);
    three[0]->novelty = 4;
    three[1]->novelty = 1;
    three[2]->novelty = 7;
    // Sorts the vector in place by rising novelty: 4, 1, 7 for 601, 602, 603 puts 602 first. From
    // here on positions in the vector no longer follow the ids, so the checks look permits up by
    // id.
    CareerLevelGeneration::PercentageOfUsage(three);
    EXPECT_EQ(three.front()->permitId, 602);
    // The chosen permit gains one and the others lose one: 602 goes from 1 to 2, 601 from 4 to 3
    // and 603 from 7 to 6. A permit just used thus moves back in the next sort.
    CareerLevelGeneration::NovaltyIncreases_Decrease(three, three.front()->permitId);
    EXPECT_EQ(permits().GetPermit(602)->novelty, 2);
    EXPECT_EQ(permits().GetPermit(601)->novelty, 3);
    EXPECT_EQ(permits().GetPermit(603)->novelty, 6);
    // At its limit a chosen permit stays; an unchosen one at 1 stays.
    permits().GetPermit(602)->novelty = permits().GetPermit(602)->novaltyLimit;
    permits().GetPermit(601)->novelty = 1;
    CareerLevelGeneration::NovaltyIncreases_Decrease(three, 602);
    EXPECT_EQ(permits().GetPermit(602)->novelty, permits().GetPermit(602)->novaltyLimit);
    EXPECT_EQ(permits().GetPermit(601)->novelty, 1);

    AllAssetManager& c = *MainController::allAssetManager;
    // The answer is a route that the cities have in common, and 0 when they share none.
    EXPECT_EQ(CareerLevelGeneration::FetchRouteIdFromFromRoute({1, 2}), 1);
    EXPECT_EQ(CareerLevelGeneration::FetchRouteIdFromFromRoute({6, 7}), 2);
    EXPECT_EQ(CareerLevelGeneration::FetchRouteIdFromFromRoute({4, 6}), 0);  // Maranne, Vilvaux
    // This overwrites the shared city records, so it has to follow the check above that expects
    // route 1 for the same two cities. Both cities now list routes 3 and 5 in opposite order, and
    // the answer is 3, the head of the first city's list.
    c.GetCityClassFromID(1)->route_id = {3, 5};
    c.GetCityClassFromID(2)->route_id = {5, 3};
    EXPECT_EQ(CareerLevelGeneration::FetchRouteIdFromFromRoute({1, 2}), 3);
}

TEST_F(Career, ACareerDriveByClicksRunsToItsExitAndTheMenusReopenOnTheCareerScreen) {
    engine::LogCapture log;
    boot();
    openCareer();
    ASSERT_EQ(list().size(), 3u);
    EXPECT_EQ(levels(list()), (std::vector<int>{1, 2, 3}));
    // Without a reward flag Begin reads BEGIN and starts the trip at once instead of asking for a
    // video.
    for (auto& s : list()) s->isRewards = false;
    program->click({"Scenario1"});
    EXPECT_EQ(engine::Prefs::getInt("SetSenario"), 1);
    EXPECT_EQ(screen().currentScenario, list()[1]);
    EXPECT_EQ(Game::gameData->engine_id, list()[1]->trainID);
    program->click({"BottomBar", "NextGroup", "Next"});
    ASSERT_EQ(screen().currentCareerSubMenu, CareerSubScreenNames::conformation);
    program->frames(40);  // the slide
    auto* page =
        static_cast<CareerConfirmationScreenController*>(screen().page(CareerSubScreenNames::conformation));
    // The confirmation page lies to the right of the map in one sliding container, so showing it
    // moves the container left by 1920; back on the map it stands at 0.
    EXPECT_EQ(page->Container->anchoredPosition.x, -1920.0f);
    EXPECT_EQ(page->stopRoutesButton.size(), list()[1]->stationIDs->size());
    EXPECT_EQ(MenuProgram::label({"Stop0", "Info"}), "Origin");
    EXPECT_NE(MenuProgram::label({"Stop0", "Departure"}), "---");
    EXPECT_EQ(page->objectiveList.size(), list()[1]->activeAgendas->size());
    EXPECT_EQ(MenuProgram::label({"MapContainer", "Slide", "Confirmation", "Begin", "Label"}), "BEGIN");

    program->click({"MapContainer", "Slide", "Confirmation", "Begin"});
    EXPECT_EQ(MainController::gameplayed, 1);
    EXPECT_EQ(Game::gamemode, GameMode::career_mode);
    EXPECT_EQ(Game::gameData->careerData, list()[1]);
    // A second click while the scene switch is still pending must not count another trip, so
    // gameplayed stays at 1.
    program->click({"MapContainer", "Slide", "Confirmation", "Begin"});  // before the scene switch
    EXPECT_EQ(MainController::gameplayed, 1);
    DynamicLoad& load = *MainController::dynamicLoad;
    ASSERT_TRUE(load.isShowing());
    ASSERT_TRUE(program->world->runUntil([] { return Game::player.get() != nullptr; }, 1500));
    // The player exists before the loading screen has gone, so a second wait is needed before Esc
    // is pressed for the pause menu.
    ASSERT_TRUE(program->world->runUntil([&] { return !load.isShowing(); }, 900));

    program->escape();
    auto* pause = engine::Object::find("PauseMenuManager")->getComponent<PauseMenuManager>();
    ASSERT_TRUE(pause && pause->exit_btn);
    program->click(pause->exit_btn->object());
    ASSERT_TRUE(program->world->runUntil(
        [] {
            UIManager* ui = MenuController::ui_manager.get();
            return ui && ui->screenShown() && ui->_currentScreenNames == ScreenNames::career;
        },
        900));
    program->frames(30);
    // Leaving a trip early completes nothing: the choice stays on the same index and the list
    // keeps its three scenarios.
    EXPECT_EQ(engine::Prefs::getInt("SetSenario"), 1);
    EXPECT_EQ(screen().currentScenario, list()[1]);
    auto saved = SaveTextFile::LoadData<CareerSimulationData>(SaveGameEnum::CareerData);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->simulations.size(), 3u);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << log.text();
}

TEST_F(Career, ARewardScenarioStartsOnlyAfterTheVideoFinishes) {
    boot();
    int videos = 0;
    // The hook only counts the requests, so no reward arrives until the test calls
    // rewardedTripStart itself.
    CareerConfirmationScreenController::showRewardedVideo = [&] { ++videos; };
    openCareer();
    rewardScenarioConfirmation();
    EXPECT_EQ(MenuProgram::label({"MapContainer", "Slide", "Confirmation", "Begin", "Label"}),
              "WATCH AD TO PLAY");
    // Begin takes one stop off StationList as part of its start steps. The size before the click
    // shows whether a second Begin takes off another: with 5 stops it must stay at 4.
    const std::size_t stops = Game::gameData->StationList.size();
    program->click({"MapContainer", "Slide", "Confirmation", "Begin"});
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(MainController::gameplayed, 0);
    EXPECT_EQ(Game::gameData->StationList.size(), stops - 1);
    // Skipped: Begin again shows the video again without repeating the start steps.
    program->click({"MapContainer", "Slide", "Confirmation", "Begin"});
    EXPECT_EQ(videos, 2);
    EXPECT_EQ(Game::gameData->StationList.size(), stops - 1);
    EXPECT_FALSE(MainController::dynamicLoad->isShowing());
    // Finished: the reward starts the drive.
    CareerConfirmationScreenController::rewardedTripStart();
    EXPECT_EQ(MainController::gameplayed, 1);
    // The reward is used up by the start, so the scenario loses its flag.
    EXPECT_FALSE(list()[0]->isRewards);
    EXPECT_TRUE(MainController::dynamicLoad->isShowing());
}

// Esc while the rewarded video shows is the video's: the page keeps its stops and timetable, and the
// video watched to its end starts the trip with them.
TEST_F(Career, EscDuringTheRewardedVideoLeavesThePageAndTheTripWhole) {
    boot();
    openCareer();
    rewardScenarioConfirmation();
    engine::Ads& ads = engine::Ads::current();
    // A held video stays up until endShow is called, which leaves time to press Esc while it
    // shows.
    ads.setHeld(true);
    const std::size_t stops = Game::gameData->StationList.size();
    const std::size_t rows = Game::gameData->timerData.size();
    ASSERT_GT(rows, 0u);
    program->click({"MapContainer", "Slide", "Confirmation", "Begin"});
    ASSERT_TRUE(ads.onShow() && ads.onShow()->rewarded);
    program->escape();
    // Without a video, Esc on this page goes back to the map and empties the stop list; the
    // unchanged page, stops and timetable rows show that the key did not reach it.
    EXPECT_EQ(screen().currentCareerSubMenu, CareerSubScreenNames::conformation);
    EXPECT_EQ(Game::gameData->StationList.size(), stops - 1);
    EXPECT_EQ(Game::gameData->timerData.size(), rows);
    // The argument true stands for a video watched to its end; the frames after it let the result
    // reach the page before the trip is checked.
    ASSERT_TRUE(ads.endShow(true));
    program->frames(2);
    EXPECT_EQ(MainController::gameplayed, 1);
    EXPECT_EQ(Game::gameData->StationList.size(), stops - 1);
    EXPECT_EQ(Game::gameData->timerData.size(), rows);
    EXPECT_TRUE(MainController::dynamicLoad->isShowing());
}

TEST_F(Career, TheCheckedInCareerScriptStartsACareerDrive) {
    engine::LogCapture log;
    boot();
    ASSERT_TRUE(app::playInputFile(*program->world, kFixtures + "/menus/career.input"));
    ASSERT_TRUE(program->world->runUntil([] { return Game::player.get() != nullptr; }, 1500));
    EXPECT_EQ(Game::gamemode, GameMode::career_mode);
    ASSERT_EQ(list().size(), 3u);
    EXPECT_EQ(Game::gameData->careerData, list()[1]);
    EXPECT_EQ(engine::Prefs::getInt("SetSenario"), 1);
    // The elements are pointers, so equal lists mean that the trip works on the scenario's own
    // objectives and not on copies, and progress made while driving shows in the scenario.
    EXPECT_EQ(*Game::gameData->activeAgendas, *list()[1]->activeAgendas);
    EXPECT_EQ(MainController::gameplayed, 1);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << log.text();
}

TEST_F(Career, TabsBackAndTheQuitBox) {
    boot();
    // The screen is opened and left several times, so a handler added again at each opening would
    // show up in the subscriber count below.
    for (int k = 0; k < 5; ++k) {
        openCareer();
        program->click({"BottomBar", "Back"});  // the map asks to quit
        ASSERT_TRUE(MenuProgram::at({"ExitContainer"}).activeSelf());
        program->click({"ExitContainer", "Panel", "Yes"});
        ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::mainmenu);
    }
    openCareer();
    // Each tab carries one handler however often the screen opened.
    EXPECT_EQ(MenuProgram::at({"ProfileTab"}).getComponent<engine::Button>()->onClick.subscriberCount(), 1u);
    program->click({"ProfileTab"});
    EXPECT_EQ(screen().currentCareerSubMenu, CareerSubScreenNames::profile);
    EXPECT_FALSE(MenuProgram::at({"MapContainer"}).activeSelf());
    // What Esc does depends on the page inside the career screen: profile and confirmation go back
    // to the map, and only the map itself brings up the quit box.
    program->escape();  // back on the profile: the map
    EXPECT_EQ(screen().currentCareerSubMenu, CareerSubScreenNames::map);
    EXPECT_TRUE(MenuProgram::at({"MapContainer"}).activeSelf());
    EXPECT_FALSE(MenuProgram::at({"ExitContainer"}).activeSelf());
    program->click({"BottomBar", "NextGroup", "Next"});  // the confirmation page
    EXPECT_EQ(screen().currentCareerSubMenu, CareerSubScreenNames::conformation);
    program->escape();  // back on the confirmation page: the map, its stop lists emptied
    EXPECT_EQ(screen().currentCareerSubMenu, CareerSubScreenNames::map);
    EXPECT_TRUE(Game::gameData->StationList.empty());
    program->frames(40);  // the slide back
    EXPECT_EQ(static_cast<CareerMapScreenController*>(screen().page(CareerSubScreenNames::map))
                  ->Container->anchoredPosition.x,
              0.0f);
    program->escape();  // on the map: the quit box; No leaves the map as it was
    EXPECT_TRUE(MenuProgram::at({"ExitContainer"}).activeSelf());
    EXPECT_EQ(MenuProgram::label({"ExitContainer", "Panel", "Question"}).empty(), false);
    program->click({"ExitContainer", "Panel", "No"});
    EXPECT_FALSE(MenuProgram::at({"ExitContainer"}).activeSelf());
    EXPECT_EQ(program->ui()._currentScreenNames, ScreenNames::career);
    // The permit tab moves the side panel into the shop; the shop's Back returns to the career screen,
    // which takes the panel back.
    program->click({"ShopTab"});
    EXPECT_EQ(program->ui()._currentScreenNames, ScreenNames::permit);
    // There is one side panel, moved between the two screens by changing its parent. Each screen
    // has to take it over when it opens, or it would stay with the one that was left.
    EXPECT_EQ(screen().sideSelection->object().parent(),
              &program->ui().screen(ScreenNames::permit)->object());
    program->click({"BottomBar", "Back"});
    EXPECT_EQ(program->ui()._currentScreenNames, ScreenNames::career);
    EXPECT_EQ(screen().sideSelection->object().parent(), screen().container.get());
}

// A scenario whose locomotive is not on the device: the map's Next reads DOWNLOAD and opens the
// permit shop on that locomotive's permit; the shop's Back returns to the career map.
TEST_F(Career, AScenarioWithAMissingLocomotiveGoesToTheShopAndBackToTheMap) {
    boot();
    openCareer();
    ASSERT_GE(list().size(), 2u);
    const AssetBundleClass* freight = MainController::allAssetManager->GetAssetFromID(1002);
    // The test needs a locomotive that is known to the game but not downloaded; if the sample data
    // changed that, the label and the way to the shop would differ.
    ASSERT_TRUE(freight && freight->downloadState == DownloadState::not_downloaded);
    // The locomotive is swapped before the click because choosing the scenario is what updates the
    // label of Next.
    list()[1]->trainID = 1002;
    program->click({"Scenario1"});
    EXPECT_EQ(MenuProgram::label({"BottomBar", "NextGroup", "Next", "Label"}), "DOWNLOAD");
    EXPECT_EQ(PermitScreenController::previousScreenValue, 3);

    program->click({"BottomBar", "NextGroup", "Next"});
    ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::permit);
    auto* shop = static_cast<PermitScreenController*>(program->ui().screen(ScreenNames::permit));
    ASSERT_TRUE(shop->currentPermit);
    // The shop has to find the permit through the asset record of the locomotive, since the
    // scenario itself was given only the train id.
    EXPECT_EQ(shop->currentPermit->permitId, freight->PermitId) << "the shop opens on the locomotive";
    EXPECT_TRUE(shop->yellowBG && shop->yellowBG->activeSelf()) << "the shop as the career screen opens it";

    program->click({"BottomBar", "Back"});
    ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::career);
    EXPECT_EQ(screen().currentCareerSubMenu, CareerSubScreenNames::map);
    EXPECT_TRUE(MenuProgram::at({"MapContainer"}).activeSelf());
    EXPECT_EQ(screen().sideSelection->object().parent(), screen().container.get());
}
