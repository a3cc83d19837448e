#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/data/EnumNames.h"
#include "engine/ui/GridLayoutGroup.h"
#include "game/evaluation/MessageBlink.h"
#include "game/evaluation/MessageDestruct.h"
#include "tests/game/evaluation/EvaluationFixture.h"

using namespace evaltest;

namespace {

std::string trim(std::string s) {
    const auto first = s.find_first_not_of(" \"");
    const auto last = s.find_last_not_of(" \"");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

template <class E>
E named(const std::string& name) {
    E value{};
    EXPECT_TRUE(engine::enumFromName(name, value)) << name;
    return value;
}

// The table's fixture: one line per filled slot, cells separated by " | ".
std::map<int, Message> fixtureTable() {
    std::ifstream in(std::string(VELMORA_FIXTURES) + "/messages/slots.txt");
    EXPECT_TRUE(in.good());
    std::map<int, Message> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t bar; (bar = line.find(" | ", start)) != std::string::npos; start = bar + 3)
            cells.push_back(trim(line.substr(start, bar - start)));
        cells.push_back(trim(line.substr(start)));
        EXPECT_EQ(cells.size(), 10u) << line;
        if (cells.size() != 10) continue;
        Message m;
        m.key = cells[1];
        m.phrase = cells[2];
        m.duration = std::stoi(cells[3]);
        m.category = named<categories>(cells[4]);
        m.polarity = named<polarities>(cells[5]);
        m.color = named<color>(cells[6]);
        m.priority = named<priorities>(cells[7]);
        m.content = named<content>(cells[8]);
        m.helpType = std::stoi(cells[9]);
        out[std::stoi(cells[0])] = m;
    }
    return out;
}

std::string describe(const Message& m) {
    std::ostringstream s;
    s << m.key << "|" << m.phrase << "|" << m.duration << "|" << m.position << "|" << m.helpType << "|"
      << engine::enumName(m.category) << "|" << engine::enumName(m.polarity) << "|"
      << engine::enumName(m.color) << "|" << engine::enumName(m.priority) << "|"
      << engine::enumName(m.content);
    return s.str();
}

}  // namespace

// Every slot holds the table's record, the unlisted ones the empty record; the palette is the
// ten tints in `color` order.
TEST_F(RunEvaluation, TheSlotTableAndPaletteHoldTheirRecords) {
    const std::map<int, Message> expected = fixtureTable();
    ASSERT_EQ(expected.size(), 37u);
    Message empty;
    for (int i = 0; i < MessageSystem::kSlotCount; ++i) {
        auto it = expected.find(i);
        EXPECT_EQ(describe(*panel->kind[static_cast<std::size_t>(i)]),
                  describe(it == expected.end() ? empty : it->second))
            << "slot " << i;
    }
    const int palette[kPaletteSize][3] = {{255, 207, 0},   {208, 16, 3},  {3, 240, 72}, {50, 83, 159},
                                          {182, 90, 84},   {73, 73, 73},  {0, 152, 1},  {202, 93, 22},
                                          {255, 255, 255}, {76, 161, 178}};
    for (int i = 0; i < kPaletteSize; ++i) {
        const engine::Color c = panel->colors[static_cast<std::size_t>(i)];
        EXPECT_EQ(glm::ivec4(glm::round(c * 255.0f)),
                  glm::ivec4(palette[i][0], palette[i][1], palette[i][2], 255))
            << engine::enumName(static_cast<color>(i));
    }
}

// One slot leaves the queue per frame while at most two cards show; a card joins the showing
// list a frame after its display starts, so a fourth can slip in before the queue stops.
TEST_F(RunEvaluation, TheQueueShowsOneSlotPerFrameWhileTwoOrFewerCardsShow) {
    for (int slot : {1, 3, 12, 14, 15, 16}) panel->messageQueue(slot);
    struct Frame {
        std::vector<int> showing, queued;
    };
    const std::vector<Frame> frames = {
        {{}, {3, 12, 14, 15, 16}}, {{1}, {12, 14, 15, 16}},    {{1, 3}, {14, 15, 16}},
        {{1, 3, 12}, {15, 16}},    {{1, 3, 12, 14}, {15, 16}}, {{1, 3, 12, 14}, {15, 16}},
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        world.runFrame();
        EXPECT_EQ(showing(), frames[f].showing) << "frame " << f + 1;
        EXPECT_EQ(queued(), frames[f].queued) << "frame " << f + 1;
    }
    // The emergency-brake card (2 s) goes first; with three still showing the queue waits until the
    // three-second cards go.
    ASSERT_TRUE(world.runUntil([&] { return showing().size() < 4; }, 60 * 3));
    EXPECT_EQ(showing(), (std::vector<int>{1, 3, 14}));
    world.runFrames(3);
    EXPECT_EQ(queued(), (std::vector<int>{15, 16}));
    ASSERT_TRUE(world.runUntil([&] { return queued().empty(); }, 60 * 2));
    world.runFrames(10);
    EXPECT_EQ(showing(), (std::vector<int>{15, 16}));
}

// Duplicates are recognised by phrase among the showing cards only; slot numbers outside the
// table are logged and skipped.
TEST_F(RunEvaluation, AShowingPhraseRefusesItsSlotButTheQueueIsNotSearched) {
    panel->messageQueue(3);
    panel->messageQueue(3);  // nothing shows yet: both wait
    EXPECT_EQ(queued(), (std::vector<int>{3, 3}));
    world.runFrames(4);
    EXPECT_EQ(showing(), (std::vector<int>{3, 3}));
    panel->messageQueue(3);
    EXPECT_TRUE(queued().empty());

    engine::LogCapture log;
    panel->messageQueue(51);
    panel->messageQueue(-1);
    panel->messageDequeue(77);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 3);
}

// Above the lowest difficulty only the essential slots show; the others still leave the queue.
TEST_F(RunEvaluation, AboveTheLowestDifficultyOnlyEssentialSlotsShow) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        setDifficulty(level);
        for (int slot = 0; slot < MessageSystem::kSlotCount; ++slot) panel->hideMessage(slot);
        for (int slot : {1, 3, 6, 40}) panel->messageQueue(slot);
        world.runFrames(8);
        EXPECT_TRUE(queued().empty());
        EXPECT_EQ(showing(), level == 0 ? std::vector<int>({1, 3, 6, 40}) : std::vector<int>({3, 40}));
    }
}

// A card shows its phrase once its symbol is in place, tinted with its slot's colour; the
// station cards name their station.
TEST_F(RunEvaluation, ACardShowsItsTextAndTintedSymbol) {
    stop.stationId = 2;
    panel->messageQueue(5);
    panel->messageQueue(27);
    world.runFrames(6);
    EXPECT_EQ(texts(), (std::vector<std::string>{"MS_Reached K", "Track switch ahead"}));
    const MessageCard* card = panel->activeCards.front().get();
    ASSERT_TRUE(card && card->messageSymbol);
    EXPECT_EQ(card->messageSymbol->sprite, "MessageSymbols/station");
    EXPECT_EQ(card->messageSymbol->color, panel->colors[static_cast<std::size_t>(color::blue)]);
    EXPECT_EQ(panel->activeCards.back()->messageSymbol->color,
              panel->colors[static_cast<std::size_t>(color::maroon)]);
}

// A card goes after its duration of game time, which stands still while paused; a dequeue takes
// the slot's showing cards away at once and leaves its queued entries.
TEST_F(RunEvaluation, CardsGoAfterTheirDurationOrWhenTakenAway) {
    panel->messageQueue(10);  // 5 s
    world.runFrames(4);
    ASSERT_EQ(showing(), (std::vector<int>{10}));
    seconds(4.0f);
    panel->PauseEventFired(true);
    engine::Time::setTimeScale(0.0f);
    EXPECT_FALSE(panel->container->enabled());
    seconds(10.0f);
    EXPECT_EQ(showing(), (std::vector<int>{10}));
    engine::Time::setTimeScale(1.0f);
    panel->PauseEventFired(false);  // a second lifetime starts; the first still ends the card
    EXPECT_TRUE(panel->container->enabled());
    seconds(1.1f);
    EXPECT_TRUE(showing().empty());

    panel->messageQueue(8);  // stays until taken away
    world.runFrames(4);
    panel->messageQueue(2);
    panel->messageDequeue(2);  // not showing yet: nothing changes
    panel->messageDequeue(8);
    EXPECT_TRUE(showing().empty());
    EXPECT_EQ(queued(), (std::vector<int>{2}));
    world.runFrames(4);
    EXPECT_EQ(showing(), (std::vector<int>{2}));
}

// The waiting-train view shows two cards while open and the all-clear when it closes; a stop moves
// the card list's bottom inset.
TEST_F(RunEvaluation, PanelHandlersFollowTheOverlayAndTheStop) {
    panel->RenderCamEventFired(true);
    world.runFrames(4);
    EXPECT_EQ(showing(), (std::vector<int>{9, 39}));
    panel->RenderCamEventFired(false);
    world.runFrames(4);
    EXPECT_EQ(showing(), (std::vector<int>{26}));

    auto* grid = panel->ScrollContent->getComponent<engine::GridLayoutGroup>();
    panel->StationStopEventFired(true);
    EXPECT_EQ(grid->padding.bottom, MessageSystem::kStoppedInset);
    panel->StationStopEventFired(false);
    EXPECT_EQ(grid->padding.bottom, MessageSystem::kRunningInset);
}

// The departure banner at the first station names the stop one position back and shows no tick;
// elsewhere the tick shows for a second. Times are "HH:MM" of the timetable entry of the station,
// "00:00" without one.
TEST_F(RunEvaluation, TheBannerAnnouncesTheNextTask) {
    scenario->stationid = {1, 2, 3};
    scenario->timerData = {TimerData{0, 30, 8.0f, 8.1833333f, 1}, TimerData{3, 36, 8.3f, 8.5f, 2}};
    Game::next_station_index = 1;
    struct Case {
        int state;
        bool arrival;
        int next;
        bool tick;
        std::string task;
    };
    const std::vector<Case> cases = {
        {1, false, 1, false, "VLM_Leave current station A VLM_at 08:11"},
        {2, false, 1, true, "VLM_Leave current station K VLM_at 08:30"},
        {2, true, 1, true, "VLM_Reach the next station K VLM_by 08:18"},
        {1, true, 2, false, "VLM_Reach the next station H VLM_by 00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        stop.state = c.state;
        Game::next_station_index = c.next;
        panel->AgendaTaskController(c.arrival);
        EXPECT_EQ(clock->isArrival, c.arrival);
        EXPECT_EQ(panel->completedTick->activeSelf(), c.tick);
        if (c.tick) {
            seconds(1.05f);
            EXPECT_FALSE(panel->completedTick->activeSelf());
        }
        world.runFrame();
        EXPECT_TRUE(panel->taskContainer->activeSelf());
        EXPECT_EQ(panel->taskLabel->color, panel->unselectedColor);
        ASSERT_TRUE(world.runUntil([&] { return panel->taskIcon->fillAmount() <= 0.5f; }, 120));
        world.runFrame();
        EXPECT_EQ(panel->taskLabel->color, engine::colors::black);
        EXPECT_TRUE(panel->taskCurrent->text.empty());
        seconds(1.5f);
        EXPECT_EQ(panel->taskIcon->fillAmount(), 0.0f);
        EXPECT_FALSE(panel->taskLabel->object().activeSelf());
        EXPECT_EQ(panel->taskCurrent->text, c.task);
    }
    engine::LogCapture log;
    Game::next_station_index = 5;
    panel->AgendaTaskController(true);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no stop at position 5"));
}

TEST_F(RunEvaluation, TasksCountAndTheBlinkAlternates) {
    panel->TaskCompletedCount();
    panel->TaskCompletedCount();
    EXPECT_EQ(scenario->taskCompletedCount, 2);

    auto* blink = world.createObject("blink")->addComponent<MessageBlink>();
    std::vector<bool> phases;
    for (int i = 0; i < 4; ++i) {
        world.runFrame();
        phases.push_back(blink->shown());
        seconds(0.3f);
    }
    EXPECT_EQ(phases, (std::vector<bool>{false, true, false, true}));
}
