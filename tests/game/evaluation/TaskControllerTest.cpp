// The objectives panel of a career drive: the cards as the player reads them, which reached values
// meet which objectives, the open count and the trip's count of objectives met, and Tab.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/evaluation/TaskController.h"
#include "tests/support/Registries.h"

namespace {

std::shared_ptr<Agenda> objective(AgendaType type, float target, std::string phrase,
                                  ScoreLevel level = ScoreLevel::Null) {
    auto a = std::make_shared<Agenda>();
    a->agendaName = type;
    a->numbericalTarget = target;
    a->phrase = std::move(phrase);
    a->title = std::string(engine::enumName(type));
    a->_agendaCategoryScoreType = level;
    return a;
}

struct Objectives : ::testing::Test {
    engine::World world;
    GameData* scenario = nullptr;
    TaskController* panel = nullptr;

    Objectives() {
        testsupport::resetAllRegistries();
        world.runFrame();
        scenario = world.createObject("GameData")->addComponent<GameData>();
        scenario->ClearData();
        Game::gameData = scenario;
        panel = TaskController::build(world, world.createObject("InputController"));
    }
    ~Objectives() override { testsupport::resetAllRegistries(); }

    void start(std::vector<std::shared_ptr<Agenda>> list) {
        scenario->activeAgendas->clear();
        for (auto& a : list) scenario->activeAgendas->push_back(a);
        panel->initialize();
        world.runFrame();
    }
    // The trip's score records: comfort and the stops rated per level (Average, Good, Great, Perfect).
    void scores(float comfort, std::array<int, 5> accuracy) {
        scenario->scoreRecords.assign(kScoreTypeCount, ScoreData{});
        scenario->scoreRecords[static_cast<std::size_t>(ScoreType::comfort)].collectiveScore = comfort;
        scenario->scoreRecords[static_cast<std::size_t>(ScoreType::accuracy)].scoreData = accuracy;
    }
    std::string count() const { return panel->agendaCount->text; }
};

}  // namespace

// Met when the target is at most the value (a speed limit: when the top speed stayed at or below
// it); comfort counts in whole points; accuracy counts the stops at the asked level or better; a cab
// feature is met at its first use. Each objective ticks once, and counts once per card.
TEST_F(Objectives, ReachedValuesMeetTheirObjectives) {
    struct Case {
        const char* what;
        std::shared_ptr<Agenda> agenda;
        int value;  // the caller's value (comfort and accuracy come from the scores)
        bool met;
    } cases[] = {
        {"stops 2 of 2", objective(AgendaType::StationStop, 2, ""), 2, true},
        {"stops 1 of 2", objective(AgendaType::StationStop, 2, ""), 1, false},
        {"comfort 60.9 for 60", objective(AgendaType::Comfort, 60, ""), 0, true},
        {"comfort 59.9 for 60", objective(AgendaType::Comfort, 60, ""), 0, false},
        {"two stops Great or better", objective(AgendaType::Accuracy, 2, "", ScoreLevel::Great), 0, true},
        {"two stops Perfect", objective(AgendaType::Accuracy, 2, "", ScoreLevel::Perfect), 0, false},
        {"headlight used", objective(AgendaType::Headlight, 0, ""), 0, true},
        {"top speed 80 under 80", objective(AgendaType::PayloadSpeed, 80, ""), 80, true},
        {"top speed 81 over 80", objective(AgendaType::PayloadSpeed, 80, ""), 81, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scenario->agendaCompletedCount = 0;
        start({c.agenda});
        scores(std::string(c.what).find("60.9") != std::string::npos ? 60.9f : 59.9f, {5, 3, 2, 1, 0});
        panel->CompletedTask(c.agenda->agendaName, c.value);
        EXPECT_EQ(c.agenda->agendaStatus, c.met ? AgendaStatus::complete : AgendaStatus::incomplete);
        EXPECT_EQ(count(), c.met ? "0" : "1");
        EXPECT_EQ(panel->agendaCard.front()->status->activeSelf(), c.met);
        panel->CompletedTask(c.agenda->agendaName, c.value);  // met once only
        EXPECT_EQ(scenario->agendaCompletedCount, c.met ? 1 : 0);
    }
}

// Two cards of one type both tick and both count; another type only refreshes the count.
TEST_F(Objectives, EveryCardOfTheTypeTicksAndCounts) {
    auto first = objective(AgendaType::Headlight, 0, "");
    auto second = objective(AgendaType::Headlight, 0, "");
    start({first, second, objective(AgendaType::StationStop, 3, "")});
    EXPECT_EQ(count(), "3");
    panel->CompletedTask(AgendaType::Wiper, 0);
    EXPECT_EQ(count(), "3");
    panel->CompletedTask(AgendaType::Headlight, 0);
    EXPECT_EQ(count(), "1");
    // Each met objective ticks every card of its type.
    EXPECT_EQ(scenario->agendaCompletedCount, 4);
}

// The cards write the target where the phrase has "#": the shortest number, and a speed limit in the
// player's unit; other types keep the phrase. No objectives: an empty list and "0".
TEST_F(Objectives, CardsReadAsThePlayerSeesThem) {
    start({});
    EXPECT_TRUE(panel->agendaCard.empty());
    EXPECT_EQ(count(), "0");

    MainController::optionData = std::make_shared<OptionsData>();
    MainController::optionData->gamePlayData.assign(4, GamePlayData{false, 0});
    start({objective(AgendaType::StationStop, 3, "Stop at # stations"),
           objective(AgendaType::Comfort, 2.5f, "Comfort above #"),
           objective(AgendaType::PayloadSpeed, 80, "Maintain train speed below #"),
           objective(AgendaType::Wiper, 0, "Use the wiper # times")});
    std::vector<std::string> texts;
    for (const auto& card : panel->agendaCard) texts.push_back(card->objectiveDescription->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Stop at 3 stations", "Comfort above 2.5",
                                               "Maintain train speed below 160", "Use the wiper # times"}));
    EXPECT_EQ(count(), "4");
    MainController::optionData->gamePlayData[static_cast<std::size_t>(GamePlayEnumData::Speed_Unit)]
        .gamePlayToggle = true;
    EXPECT_EQ(scenario->activeAgendas->at(2)->describe(), "Maintain train speed below 99");
}

// Tab opens and closes the list like its button; a stop hides the panel and closes the list.
TEST_F(Objectives, TabOpensAndClosesTheList) {
    start({objective(AgendaType::StationStop, 3, "")});
    engine::Input& input = engine::Input::of(world);
    const auto tab = [&] {
        input.pressKey(engine::Key::Tab);
        world.runFrame();
        input.releaseKey(engine::Key::Tab);
        world.runFrame();
    };
    EXPECT_FALSE(panel->taskMenu->activeSelf());
    tab();
    EXPECT_TRUE(panel->taskMenu->activeSelf());
    tab();
    EXPECT_FALSE(panel->taskMenu->activeSelf());
    tab();
    panel->StationStopEventFired(true);
    EXPECT_FALSE(panel->taskMenu->activeSelf());
    EXPECT_FALSE(panel->container->enabled());
    tab();  // a hidden panel does not open
    EXPECT_FALSE(panel->taskMenu->activeSelf());
    panel->StationStopEventFired(false);
    EXPECT_TRUE(panel->container->enabled());
}
