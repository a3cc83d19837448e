// The waiting-train overlay on a two-train fixture: the player's planner, a signal and the trains
// it waits for, with the watches started as the supervisor and the heads-up lamp start them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/presentation/RenderCamController.h"
#include "game/track/SignalController.h"
#include "game/track/TrackItem.h"
#include "game/trains/AITrainManager.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainPathFinder.h"
#include "tests/support/Registries.h"

namespace {

class WaitingTrainOverlay : public ::testing::Test {
  protected:
    engine::World world;
    RenderCamController* overlay = nullptr;
    TrainPathFinder* planner = nullptr;
    TrainController* player = nullptr;
    SignalController* signal = nullptr;
    std::vector<bool> raised;
    int pathStatus = 1;
    float signalDistance = 40.0f;
    bool doorsHandled = true;

    void SetUp() override {
        testsupport::resetAllRegistries();
        overlay = RenderCamController::build(nullptr, 2);
        overlay->playerPathStatus = [this] { return pathStatus; };
        overlay->signalDistance = [this] { return signalDistance; };
        overlay->doorTaskHandled = [this] { return doorsHandled; };
        overlay->Inititalize();
        overlay->renderCamEvent.subscribe([this](bool on) { raised.push_back(on); });
        engine::Object* point = world.createObject("player");
        player = point->addComponent<TrainController>();
        planner = point->addComponent<TrainPathFinder>();
        engine::Object* s = world.createObject("Signal001");
        s->addComponent<TrackItem>()->trackItemType = TrackItemType::Signal;
        signal = s->addComponent<SignalController>();
        world.runFrames(2);
        signal->actualState = SignalState::Red;
        // Without a reserved path the watch takes the signal ahead of the train on its track.
        player->track_item[static_cast<std::size_t>(TrackItemType::Signal)] =
            signal->getComponent<TrackItem>();
    }
    void TearDown() override { testsupport::resetAllRegistries(); }

    TrainController* train(const std::string& name, float toStation, const std::string& shown) {
        engine::Object* o = world.createObject(name);
        auto* ai = o->addComponent<AITrainManager>();
        ai->trainRealName = shown;
        ai->dist_to_trackitem[2] = toStation;
        return o->addComponent<TrainController>();
    }
    void run(float seconds) { world.runFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    bool open() const { return overlay->isRenderCamActive && overlay->container->enabled(); }
    std::string cardText(std::size_t i) const {
        const TrainWaitCardData* c = overlay->allCards.at(i).get();
        return c->train->text + " " + c->distance->text + (c->object().activeSelf() ? "" : " hidden");
    }
};

TEST_F(WaitingTrainOverlay, OpensAboutOneSecondAfterTheCardRoutineStartsAndClosesOnYellow) {
    planner->dependantTrain = train("ai1", 1234.7f, "Rhein Express");
    overlay->RenderCamNoPathFunc(planner);
    // The watch's first poll comes two frames after the search, the card routine 1 s later.
    run(0.9f);
    EXPECT_FALSE(overlay->isRenderCamActive);
    EXPECT_TRUE(raised.empty());
    run(0.2f);
    ASSERT_TRUE(open());
    ASSERT_EQ(overlay->allCards.size(), 1u);
    EXPECT_EQ(cardText(0), "RHEIN EXPRESS 1234");
    EXPECT_EQ(raised, std::vector<bool>{true});

    signal->actualState = SignalState::Yellow;
    run(1.6f);  // within one pass
    EXPECT_FALSE(open());
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    EXPECT_TRUE(overlay->allCards.empty());
    EXPECT_TRUE(overlay->dependantTrainsList.empty());
    for (const auto& card : overlay->trainwaitCard) EXPECT_FALSE(card->isUsed);
    EXPECT_EQ(overlay->cardRoutines(), 0);
}

// What opens no overlay, or closes it at the next pass.
TEST_F(WaitingTrainOverlay, NoOverlayWithoutBlockingTrainMovingOrAfterAMissedStop) {
    struct Case {
        const char* name;
        bool blocking;
        float speed;
        int status;
        bool doors;
    };
    const Case cases[] = {
        {"no blocking train", false, 0.0f, 1, true},   {"still moving", true, 3.0f, 1, true},
        {"station missed", true, 0.0f, 2, true},       {"red signal passed", true, 0.0f, 3, true},
        {"doors still at work", true, 0.0f, 1, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        planner->dependantTrain = c.blocking ? train("ai" + std::to_string(n++), 100.0f, "Goods") : nullptr;
        player->current_speed = c.speed;
        pathStatus = c.status;
        doorsHandled = c.doors;
        overlay->RenderCamNoPathFunc(planner);
        run(3.0f);
        EXPECT_FALSE(overlay->isRenderCamActive);
        EXPECT_TRUE(raised.empty());
    }
}

TEST_F(WaitingTrainOverlay, ASecondBlockingTrainGetsASecondCardAndFarTrainsHide) {
    planner->dependantTrain = train("ai1", 900.0f, "First");
    overlay->RenderCamNoPathFunc(planner);
    run(1.2f);
    ASSERT_EQ(overlay->allCards.size(), 1u);
    TrainController* second = train("ai2", 800.0f, "Second");
    planner->dependantTrain = second;
    run(1.5f);  // the next pass
    ASSERT_EQ(overlay->allCards.size(), 2u);
    EXPECT_EQ(cardText(1), "SECOND 800");
    // The distance pass hides a card whose train is 5000 or more from its station.
    second->getComponent<AITrainManager>()->dist_to_trackitem[2] = 15000.0f;
    run(1.6f);
    EXPECT_EQ(cardText(1), "SECOND 800 hidden");
    EXPECT_EQ(cardText(0), "FIRST 900");
    // A third train finds the pool of two used up: no card, the overlay stays as it is.
    planner->dependantTrain = train("ai3", 100.0f, "Third");
    run(1.6f);
    EXPECT_EQ(overlay->dependantTrainsList.size(), 3u);
    EXPECT_EQ(overlay->allCards.size(), 2u);
    EXPECT_TRUE(open());
}

TEST_F(WaitingTrainOverlay, PauseHidesTheCanvasAndResumeShowsItAgain) {
    planner->dependantTrain = train("ai1", 100.0f, "One");
    overlay->RenderCamNoPathFunc(planner);
    run(1.2f);
    ASSERT_TRUE(open());
    overlay->PauseEventFired(true);
    EXPECT_FALSE(overlay->container->enabled());
    EXPECT_TRUE(overlay->isRenderCamActive);
    overlay->PauseEventFired(false);
    EXPECT_TRUE(open());
    EXPECT_EQ(raised, std::vector<bool>{true});
}

// A long wait at red: every watch poll finds the player standing there, but one card routine per
// signal runs; the red-signal watch hands over the same way.
TEST_F(WaitingTrainOverlay, TenMinutesAtRedKeepOneCardRoutinePerSignal) {
    planner->dependantTrain = train("ai1", 100.0f, "One");
    overlay->RenderCamNoPathFunc(planner);
    overlay->RenderCamNoPathFunc(planner);  // a second watch, from a station stop
    overlay->SignalRendercamConditionFunc(planner, signal->getComponent<TrackItem>());
    int most = 0;
    for (int minute = 0; minute < 10; ++minute) {
        run(60.0f);
        most = std::max(most, overlay->cardRoutines());
    }
    EXPECT_EQ(most, 1);
    EXPECT_TRUE(open());
    const int routines = world.runningRoutineCount();
    run(60.0f);
    EXPECT_EQ(world.runningRoutineCount(), routines);
    signal->actualState = SignalState::Green;
    run(2.0f);
    EXPECT_FALSE(open());
    EXPECT_EQ(overlay->cardRoutines(), 0);
}

TEST_F(WaitingTrainOverlay, TheRedSignalWatchActsOnlyWithin200OfTheSignal) {
    planner->dependantTrain = train("ai1", 100.0f, "One");
    signalDistance = 450.0f;
    overlay->SignalRendercamConditionFunc(planner, signal->getComponent<TrackItem>());
    run(3.0f);
    EXPECT_FALSE(overlay->isRenderCamActive);
    signalDistance = 200.0f;
    run(1.7f);
    EXPECT_TRUE(open());
}

}  // namespace
