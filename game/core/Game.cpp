/*
 * Defines the process-wide scenario reference and game mode, with their reset.
 */
#include "game/core/Game.h"

#include "game/core/GameData.h"

engine::Ref<GameData> Game::gameData;
GameMode Game::gamemode = GameMode::playnow;

void Game::reset() {
    gameData = nullptr;
    gamemode = GameMode::playnow;
}
