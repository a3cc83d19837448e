#pragma once
// What the cab's pieces read of a drive, made without one: driving controls (the current ones), a
// supervisor on a locomotive point with a power model, and the heads-up readouts caught through
// their hook. Nothing is started by a drive; frames run at the fixed headless frame time.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/cab/DrivingController.h"
#include "game/cab/EnginePowerCalculation.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/core/Game.h"
#include "game/presentation/HudHook.h"
#include "tests/support/DrivingSetup.h"
#include "tests/support/Registries.h"

namespace cabtest {

class CabScene : public ::testing::Test {
  protected:
    engine::World world;
    DrivingController* controls = nullptr;
    PlayerTrainManager* supervisor = nullptr;
    TrainController* train = nullptr;
    EnginePowerCalculation* power = nullptr;
    std::map<TextTypes, std::string> readouts;  // the values written to the heads-up display

    void SetUp() override {
        testsupport::resetAllRegistries();
        world.runFrame();  // the frame time is set from here on
        engine::Object* body = world.createObject("EngineModel");
        controls = world.createObject("DrivingController", body)->addComponent<DrivingController>();
        controls->Init();
        HudHook::onValue = [this](TextTypes t, const std::string& v) { readouts[t] = v; };
        engine::Object* point = world.createObject("player");
        train = point->addComponent<TrainController>();
        power = world.createObject("EnginePower", point)->addComponent<EnginePowerCalculation>();
        power->power_curve = {{0.0f, 1.0f}, {1.0f, 1.0f}};
        power->top_speed = 100;
        power->max_power = 1000;
        power->init();
        supervisor = point->addComponent<PlayerTrainManager>();
        supervisor->trainController = train;
        supervisor->powerCalculator = power;
        supervisor->speed_unitRange = 2.0f;
        Game::playerTrainManager = supervisor;
    }
    void TearDown() override { testsupport::resetAllRegistries(); }

    static float dt() { return engine::Time::deltaTime(); }
};

}  // namespace cabtest
