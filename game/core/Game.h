#pragma once
// The driving scene's `Game` component and, in its static members, the registry of the drive.
//
// The component is a copy of the template "Assets/GameScript" that the scene's root builder places
// under "GameScene". Its start routine brings the drive up in a fixed order: the train builder, the
// stations where computer-driven trains may appear, the wait for the track registry and then for
// every platform, the player's train (SpawnPlayer, which starts the computer-driven trains and the
// registry of controllers), the master volume and, on the first drive after installation, the
// frame-rate probe. Every frame it runs the registry of controllers' step.
//
// The statics are defined with the registry (game/core/GameRegistry.cpp); the component's behaviour
// is the driving scene's root, beside the other scene roots (game/scenes/Game.cpp and
// GameSpawnEnemy.cpp), since it assembles every subsystem of the drive.
//
// The statics live for the whole process; one that refers to an object of an earlier drive reads as
// empty once that object has gone with its scene. `reset()` puts them back to their registry-start
// values (tests).
//
// A drive that cannot start (content that is not on the device, a package that does not load, no
// free start platform, a route that cannot be built) does not wait for ever: it shows a one-button
// dialog with the reason and returns to the menu scene (failDrive).
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/WaitWithDeadline.h"
#include "engine/data/EnumNames.h"

class AITrainManager;
class AssetBundleClass;
class CityClass;
class GameData;
class InputController;
class LoadRouteAssets;
class PathFinder;
class PlayerTrainManager;
class SoundObject;
class TimeData;
class TrackItem;
class TrainManager;
struct DownloadResultDataNew;

ENGINE_ENUM(GameMode, playnow = 0, custom_mode = 1, express_mode = 2, career_mode = 3);

class Game : public engine::Component {
    ENGINE_COMPONENT(Game)
  public:
    static constexpr const char* templatePath = "Assets/GameScript";
    static constexpr const char* trainManagerPath = "TrainManager";
    // How long the spawn waits for a content part from the device, and for the built train.
    static constexpr float kContentWaitSeconds = 10.0f;
    // The most the start waits for the route's platforms to register (a very large route included).
    static constexpr float kPlatformWaitSeconds = 60.0f;
    static constexpr float kBuildWaitSeconds = 5.0f;
    static constexpr float kProbeDelaySeconds = 5.0f;

    // --- the registry of the drive
    static engine::Ref<GameData> gameData;  // the one scenario record of the process
    static GameMode gamemode;
    static engine::Ref<engine::Object> GameScene;
    static engine::Ref<InputController> inputController;
    static engine::Ref<SoundObject> soundObjectFunction;  // "SoundObject" under the registry of controllers
    static engine::Ref<TimeData> gameTimeData;
    static engine::Ref<TrainManager> trainManager;
    static engine::Ref<LoadRouteAssets> loadRouteAsstes;
    static engine::Ref<PathFinder> pathfinder;
    static std::vector<engine::Ref<CityClass>> AI_Stations;  // spawn stations of the trip's route
    static std::vector<std::string> alltrainName;            // the pool of computer-train names
    static std::vector<engine::Ref<engine::Object>> AITrains;
    static std::array<std::vector<int>, 2> usedIDs;  // per kind, the ids getUniqueID handed out
    static int uniqueID;
    static engine::Ref<engine::Object> player;  // the player's locomotive point, "player"
    static engine::Ref<PlayerTrainManager> playerTrainManager;
    static engine::Ref<TrackItem> currentStation;  // the platform the station camera shows
    static engine::Ref<TrackItem> target_station;  // the last platform of the player's path
    static int next_station_index;                 // index in GameData::stationid of the next stop
    static int total_target_stations;
    static int compartment_count;
    static int platform_id;
    static bool isInitialised;  // every train of the drive is placed; planning may begin
    static float masterVolume;
    // Why the latest drive could not start; empty when it did (or none was tried).
    static std::string failure;

    // --- the component
    std::array<std::string, 24> trainName = {
        "Aldenbrück Express", "Kirchwald Local",   "Hohenfeld Shuttle", "Maranne Regional", "Belcourt Flyer",
        "Vilvaux Rambler",    "Ostermeer Coaster", "Valley Runner",     "Junction Hopper",  "Morning Mail",
        "Evening Courier",    "River Freight",     "Forest Goods",      "Harbour Link",     "Border Limited",
        "Meadow Stopper",     "Ridge Climber",     "Lakeside Local",    "Timber Haul",      "Container Line",
        "Night Owl",          "Sunrise Service",   "Market Special",    "Hill Pilot"};
    engine::Ref<engine::Object>
        engine_model;  // the locomotive's "EngineModel" (a set of vehicles when integral)
    engine::Ref<engine::Object> engine_power;  // its "EnginePower"
    engine::Ref<engine::Object> coach_model;   // the coach set's "Coach"
    engine::Ref<engine::Object> permitAssets;  // the payload
    engine::Ref<engine::Object> returned_point;
    int row = 0;

    template <class V>
    void fields(V& v) {
        v("trainName", trainName);
        v("engine_model", engine_model);
        v("engine_power", engine_power);
        v("coach_model", coach_model);
        v("permitAssets", permitAssets);
        v("returned_point", returned_point);
        v("row", row);
    }

    void start() override;
    // Runs the registry of controllers' per-frame step while there is one.
    void update() override;
    void onDestroy() override;

    engine::Routine StartRoutine();
    engine::Routine SpawnPlayer();
    // The computer-driven trains; sets isInitialised when every train is placed.
    engine::Routine SpawnEnemy();

    // "sound1" = 1, read back into masterVolume and given to the mixer.
    void SoundInit();
    // TrainManager::EnginePointReturnEvent: keeps the new locomotive point in returned_point.
    void OnPointReturned(engine::Object* _engine);
    // AssetBundleDownload::downloadResultEvent: the loaded locomotive, coach set or payload.
    void OnDownloadComplete(const DownloadResultDataNew& _data);
    // Loads the payload of GameData::payloadId from the device into permitAssets.
    void PermitObject();
    // A random id in [0, length) not yet handed out for `type` (0 or 1), also kept in uniqueID;
    // -1 (logged) once every id of the kind is taken or for a kind out of range.
    int getUniqueID(int type, int length);

    // A re-planning pass over all trains of the registry, `except` left out of the searches.
    static void refreshAllTrains(TrackItem* except);

    // The drive cannot start: a one-button dialog with the reason, then the menu scene.
    static void failDrive(engine::World& world, const std::string& reason);

    // Registers "Assets/GameScript", "TrainManager" and the registry of controllers' templates
    // (once; again after Resources::reset).
    static void registerTemplates();
    static void reset();

  private:
    // The player's train as SpawnPlayer finds it: catalogue entries, start platform, vehicles.
    struct PlayerEntries {
        AssetBundleClass* engine = nullptr;
        AssetBundleClass* coach = nullptr;  // a mixable locomotive's coach set
        bool mixable = false;
        TrackItem* startPlatform = nullptr;
        int count = 0;  // the vehicles asked of the builder
    };
    // The stages of SpawnPlayer, in the order it runs them; each gives the reason the drive cannot
    // start, or nothing.
    std::string findPlayerEntries(PlayerEntries& entries) const;
    engine::Routine loadPlayerContent(const PlayerEntries& entries, std::string& problem);
    std::string drivabilityProblem() const;
    std::string findStartPlatform(PlayerEntries& entries);
    std::string startPlayerBuild(PlayerEntries& entries, engine::Object* root);
    void adoptPlayerTrain(const PlayerEntries& entries, engine::Object* root);
    engine::Routine startTrafficAndControllers();
    engine::Routine awaitFirstPath();

    // The usable locomotives with a purchased permit and the usable coach sets, for SpawnEnemy.
    struct EnemyStock {
        std::vector<AssetBundleClass*> engines;       // passenger locomotives: the ones that spawn
        std::vector<AssetBundleClass*> goodsEngines;  // kept apart, not spawned
        std::vector<AssetBundleClass*> coaches;
    };
    // One attempt at a computer train at a spawn station.
    struct EnemyAttempt {
        int cityId = 0;
        AssetBundleClass* engineEntry = nullptr;
        AssetBundleClass* coachEntry = nullptr;  // a mixable locomotive's coach set
        bool mixable = false;
        engine::Ref<engine::Object> train;   // the train's root
        engine::Ref<engine::Object> tempAI;  // holds the driver and the stop planner until the build
        engine::Ref<TrackItem> platform;
        engine::Ref<engine::Object> point;  // the built locomotive point
    };
    // The stages of one attempt, in the order spawnEnemyAttempt runs them; a stage that gives up
    // logs why and takes away what the attempt made.
    static EnemyStock findEnemyStock();
    engine::Routine spawnEnemyAttempt(const EnemyStock& stock, int cityId, bool& placed);
    bool beginEnemyAttempt(const EnemyStock& stock, EnemyAttempt& a);
    void nameEnemyTrain(EnemyAttempt& a, AITrainManager& driver);
    static bool planEnemyStart(EnemyAttempt& a);
    engine::Routine loadEnemyContent(EnemyAttempt& a, bool& loaded);
    bool startEnemyBuild(EnemyAttempt& a);
    engine::Routine awaitEnemyPoint(EnemyAttempt& a, bool& built);
    // Moves the driver and planner onto the point and keeps the train unless its station would be
    // deadlocked.
    bool keepEnemyTrain(EnemyAttempt& a);
    static void dropEnemyAttempt(EnemyAttempt& a);

    // Starts obtaining a content part of a catalogue entry: at once for a built-in entry, through
    // the content store for a stored package. An error text when the part cannot be obtained.
    std::string loadContent(const AssetBundleClass& entry);
    // Waits until `content` is loaded, at most kContentWaitSeconds; ends early when the awaited
    // package failed to load.
    engine::DeadlineAwaiter contentLoaded(const engine::Ref<engine::Object>& content,
                                          std::string timeoutReason);
    void subscribeDownloads(int id);
    void unsubscribeDownloads();
    // Registers the train types and the planner that every new locomotive point gets.
    static void publishLinks();

    engine::Subscription downloadSubscription_;
    engine::Subscription pointSubscription_;
    int awaitedId_ = 0;      // the catalogue entry whose package is awaited
    std::string loadError_;  // set when an awaited package failed to load
};
