/*
 * Fills in the shared scenario record, creating and storing a GameData component only when none
 * exists yet; later calls overwrite the same two fields.
 */
#include "tests/game/trains/ScenarioSupport.h"

#include "engine/core/Object.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"

void setScenario(bool isDoubleEngine, float hour) {
    GameData* scenario = Game::gameData.get();
    if (!scenario) {
        scenario = engine::createObject("GameData")->addComponent<GameData>();
        Game::gameData.reset(scenario);
    }
    scenario->is_DoubleEngine = isDoubleEngine;
    scenario->timer = hour;
}
