/*
 * Builds one world per test and publishes the objects the scoring and message code looks up
 * through static pointers such as Game::gameData and MainController::allAssetManager. Tests set
 * `speed` and `stop`, call the panel or the scoring, step frames, then read the result back
 * through showing(), queued() and texts(). The registries are process-wide state, so they are
 * reset before the setup and again at teardown.
 */
#pragma once
// A driving scene's run evaluation on the fake clock, without a train: the scenario record, the
// valley's station graph in the catalogue, the message panel and the scoring. The player's train
// and its stops are stood in for through PlayerStopHook (`speed`, `stop`).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/cab/PlayerStopHook.h"
#include "game/core/AllAssetManager.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/PlayerData.h"
#include "game/core/TimeData.h"
#include "game/evaluation/EndController.h"
#include "game/evaluation/MessageCard.h"
#include "game/evaluation/MessageSystem.h"
#include "game/evaluation/ScoreController.h"
#include "tests/game/core/StationGraphFixture.h"
#include "tests/support/Registries.h"

namespace evaltest {

// What the stand-in station stop reports.
struct StopFacts {
    int state = 0;  // TrainStoppage: 1 first station, 2 intermediate, 3 last
    // Signed: the scoring tests rate 15 and -15 alike, at 50.
    float stoppingDistance = 0.0f;
    // In hours, on the scale of GameData::timer. With 8.0 here, a timer of 8.1 is six minutes
    // late.
    float timeDifference = 0.0f;
    int stopsMade = 0;
    int stationId = 0;
};

struct RunEvaluation : ::testing::Test {
    engine::World world;
    // The comma runs the reset before the graph is built. In the constructor body it would come
    // too late, since members are initialised first, in declaration order; `world` must therefore
    // stay above this line.
    StationGraph graph = (testsupport::resetAllRegistries(), StationGraph::valley(world));
    GameData* scenario = nullptr;
    MessageSystem* panel = nullptr;
    ScoreController* scoring = nullptr;
    TimeData* clock = nullptr;
    float speed = 0.0f;
    StopFacts stop;

    RunEvaluation() {
        engine::Object* registry = world.createObject("Registry");
        scenario = world.createObject("GameData", registry)->addComponent<GameData>();
        scenario->ClearData();
        Game::gameData = scenario;
        auto* catalogue = world.createObject("AllAssetManager", registry)->addComponent<AllAssetManager>();
        // Sized first, because the next line writes index 2 directly.
        catalogue->Infos.resize(kInfoKindCount);
        catalogue->Infos[2] = graph.root;
        MainController::allAssetManager = catalogue;
        MainController::playerdata = std::make_shared<PlayerData>();
        clock = world.createObject("GameTimeData")->addComponent<TimeData>();
        Game::gameTimeData = clock;
        // The hooks capture `this` and read the members at each call, so a later assignment takes
        // effect at once. They are valid only while the fixture lives.
        PlayerStopHook::playerSpeed = [this] { return speed; };
        PlayerStopHook::stopState = [this] { return stop.state; };
        PlayerStopHook::stoppingDistance = [this] { return stop.stoppingDistance; };
        PlayerStopHook::timeDifference = [this] { return stop.timeDifference; };
        PlayerStopHook::stationStoppedCount = [this] { return stop.stopsMade; };
        PlayerStopHook::stoppedStationId = [this] { return stop.stationId; };
        engine::Object* scene = world.createObject("GameScene");
        panel = MessageSystem::buildPanel(world, scene);
        panel->init();
        scoring = world.createObject("ScoreController", scene)->addComponent<ScoreController>();
        // Initialize() is left to the test, since the thresholds it sets depend on the driver
        // level at that moment.
        scoring->messageSystem = panel;
    }
    // The body runs before the members are destroyed, so `world` still exists during the reset.
    ~RunEvaluation() override { testsupport::resetAllRegistries(); }

    void setDifficulty(int level) {
        auto& rows = MainController::optionData->gamePlayData;
        if (rows.empty()) rows.resize(1);
        rows[0].gamePlayButton = level;
    }

    // The slots of the showing cards, oldest first.
    std::vector<int> showing() const {
        // Slots are found by comparing record pointers, not contents; references whose card is
        // gone are skipped.
        std::vector<int> out;
        for (const auto& ref : panel->activeCards)
            if (const MessageCard* c = ref.get())
                for (int i = 0; i < MessageSystem::kSlotCount; ++i)
                    if (panel->kind[static_cast<std::size_t>(i)] == c->message) out.push_back(i);
        return out;
    }
    std::vector<int> queued() const { return {panel->queue.begin(), panel->queue.end()}; }
    // The texts of the showing cards.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& ref : panel->activeCards)
            if (const MessageCard* c = ref.get()) out.push_back(c->messageText ? c->messageText->text : "");
        return out;
    }
    // Steps whole frames at 60 per second, rounded to the nearest: 1.05 gives 63. Frames still run
    // at time scale 0, while game time stands still.
    void seconds(float s) { world.runFrames(static_cast<int>(s * 60.0f + 0.5f)); }
};

}  // namespace evaltest
