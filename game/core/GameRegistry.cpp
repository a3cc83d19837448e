/*
 * Defines the shared static state of a drive and the function that puts it back to its starting
 * values. Being static, the values outlive any one scene, so they carry over from one drive to the
 * next until reset() runs. The initialisers here and the assignments in reset() hold the same
 * values in the same order; a new field needs an entry in both.
 */
#include "game/core/Game.h"

#include "game/core/SoundObject.h"

// The registry of the drive. The component's behaviour (the drive's start-up and spawns) is the
// driving scene's root, in game/scenes.

engine::Ref<GameData> Game::gameData;
GameMode Game::gamemode = GameMode::playnow;
engine::Ref<engine::Object> Game::GameScene;
engine::Ref<InputController> Game::inputController;
engine::Ref<SoundObject> Game::soundObjectFunction;
engine::Ref<TimeData> Game::gameTimeData;
engine::Ref<TrainManager> Game::trainManager;
engine::Ref<LoadRouteAssets> Game::loadRouteAsstes;
engine::Ref<PathFinder> Game::pathfinder;
std::vector<engine::Ref<CityClass>> Game::AI_Stations;
std::vector<std::string> Game::alltrainName;
std::vector<engine::Ref<engine::Object>> Game::AITrains;
std::array<std::vector<int>, 2> Game::usedIDs;
int Game::uniqueID = 0;
engine::Ref<engine::Object> Game::player;
engine::Ref<PlayerTrainManager> Game::playerTrainManager;
engine::Ref<TrackItem> Game::currentStation;
engine::Ref<TrackItem> Game::target_station;
int Game::next_station_index = 0;
int Game::total_target_stations = 0;
int Game::compartment_count = 0;
int Game::platform_id = 0;
bool Game::isInitialised = false;
float Game::masterVolume = 1.0f;
std::string Game::failure;

// Without this, a later drive would begin with the previous one's stations, counters and failure
// text.
void Game::reset() {
    gameData = {};
    gamemode = GameMode::playnow;
    GameScene = {};
    inputController = {};
    soundObjectFunction = {};
    gameTimeData = {};
    trainManager = {};
    loadRouteAsstes = {};
    pathfinder = {};
    AI_Stations.clear();
    alltrainName.clear();
    AITrains.clear();
    // Assigning an empty array empties both inner lists at once; std::array has no clear().
    usedIDs = {};
    uniqueID = 0;
    player = {};
    playerTrainManager = {};
    currentStation = {};
    target_station = {};
    next_station_index = 0;
    total_target_stations = 0;
    compartment_count = 0;
    platform_id = 0;
    isInitialised = false;
    masterVolume = 1.0f;
    failure.clear();
}
