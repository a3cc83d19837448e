#include <gtest/gtest.h>

#include "game/cab/EnginePowerCalculation.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "tests/support/DrivingSceneFixture.h"
#include "tests/support/Registries.h"
#include "tests/support/TempFolder.h"

using namespace drivetest;

namespace {

// Frame numbers of the drive's start-up milestones, and what held in between.
struct StartUp {
    long long rootLaid = -1;     // "GameScene" exists
    long long published = -1;    // the track registry is published
    long long finder = -1;       // Game::pathfinder exists
    long long platforms = -1;    // every platform knows its reachable platforms
    long long spawn = -1;        // the player's train is being built
    long long sound = -1;        // the master volume is back
    long long supervisor = -1;   // PlayerTrainManager is attached
    long long initialised = -1;  // Game::isInitialised
    long long controllers = -1;  // InputController::everythingInitialised
    long long probe = -1;        // "Checkframerate" exists
    long long path = -1;         // Game::target_station is set
    bool silentUntilSound = true;
    bool scaleZeroUntilReady = true;
    int nextStationAtReady = -1;
    int targetAtReady = -1;
};

void mark(long long& slot, bool now, long long frame) {
    if (slot < 0 && now) slot = frame;
}

StartUp watchStartUp(DrivingScene& t, int frames) {
    StartUp s;
    t.world.loadScene(2);
    for (int i = 0; i < frames; ++i) {
        t.world.runFrame();
        const long long f = engine::Time::frameCount();
        mark(s.rootLaid, static_cast<bool>(Game::GameScene), f);
        TrackManager* registry = TrackChangeTechController::trackManager.get();
        mark(s.published, registry != nullptr, f);
        mark(s.finder, static_cast<bool>(Game::pathfinder), f);
        mark(s.platforms, registry && registry->checkIfAllPlatformsInitialized(), f);
        mark(s.spawn, engine::Object::find("train") || engine::Object::find("trainPlayer"), f);
        const float volume = engine::AudioSystem::of(t.world).masterVolume;
        mark(s.sound, s.rootLaid >= 0 && volume > 0.0f, f);
        if (s.rootLaid >= 0 && s.sound < 0 && volume != 0.0f) s.silentUntilSound = false;
        mark(s.supervisor, static_cast<bool>(Game::playerTrainManager), f);
        mark(s.initialised, Game::isInitialised, f);
        InputController* controllers = Game::inputController.get();
        if (controllers && !controllers->everythingInitialised &&
            controllers->transform().localScale != glm::vec3(0.0f))
            s.scaleZeroUntilReady = false;
        if (controllers && controllers->everythingInitialised && s.controllers < 0) {
            s.controllers = f;
            s.nextStationAtReady = Game::next_station_index;
            if (TrainController* train = t.playerTrain()) s.targetAtReady = train->target_station;
        }
        mark(s.probe, engine::Object::find("Checkframerate") != nullptr, f);
        mark(s.path, static_cast<bool>(Game::target_station), f);
    }
    return s;
}

}  // namespace

TEST_F(DrivingScene, TheStartRoutineWaitsForTheRegistryAndThePlatformsAndSpawnsInOrder) {
    trip({1, 2, 3});
    const StartUp s = watchStartUp(*this, 60 * 16);

    ASSERT_GE(s.published, 0);
    // One second after the registry is published the path finder is added, not before.
    EXPECT_GE(s.finder - s.published, 60);
    EXPECT_LE(s.finder - s.published, 62);
    // The platforms wait for the path finder; the spawn waits for every platform.
    ASSERT_GE(s.platforms, 0);
    EXPECT_GT(s.platforms, s.finder);
    ASSERT_GE(s.spawn, 0);
    EXPECT_GT(s.spawn, s.platforms);
    // Silent from the root's first frame until two frames after the spawn began.
    EXPECT_TRUE(s.silentUntilSound);
    EXPECT_EQ(s.sound, s.spawn + 2);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("sound1"), 1.0f);
    EXPECT_FLOAT_EQ(Game::masterVolume, 1.0f);
    // The drive counts as initialised only once the computer-driven trains (started two frames after
    // the supervisor) are placed, and the controllers are
    // initialised three frames after the supervisor, at scale zero until then.
    ASSERT_GE(s.supervisor, 0);
    EXPECT_GE(s.initialised, s.supervisor + 2);
    EXPECT_EQ(s.controllers, s.supervisor + 3);
    EXPECT_TRUE(s.scaleZeroUntilReady);
    EXPECT_EQ(Game::inputController->transform().localScale, glm::vec3(1.0f));
    EXPECT_EQ(s.nextStationAtReady, 1);
    EXPECT_EQ(s.targetAtReady, 2);
    // The first drive after installation gets the frame-rate probe 5 s after the spawn began.
    EXPECT_NEAR(static_cast<double>(s.probe - s.spawn), 2 + 5 * 60, 2);
    ASSERT_NE(Game::inputController->checkframerate.get(), nullptr);
    EXPECT_EQ(engine::Prefs::getInt("checkFrame"), 1);
    // The first path ends at a platform of the second stop.
    ASSERT_GE(s.path, 0);
    auto* end = Game::target_station->getComponent<PlatformController>();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->station_id, 2);
}

TEST_F(DrivingScene, LaterDrivesMakeNoFrameRateProbe) {
    engine::Prefs::setInt("checkFrame", 1);
    trip({1, 2});
    const StartUp s = watchStartUp(*this, 60 * 10);
    ASSERT_GE(s.spawn, 0);
    EXPECT_LT(s.probe, 0);
}

TEST_F(DrivingScene, ThePlayersTrainStandsAtAFreePlatformOfTheFirstStop) {
    trip({2, 3, 4});
    ASSERT_TRUE(drive([] { return static_cast<bool>(Game::playerTrainManager); }));
    engine::Object* point = Game::player.get();
    EXPECT_EQ(point->name, "player");
    ASSERT_NE(point->parent(), nullptr);
    EXPECT_EQ(point->parent()->name, "trainPlayer");
    EXPECT_EQ(point->parent()->parent(), Game::GameScene.get());
    TrainController* train = playerTrain();
    EXPECT_TRUE(train->isPlayer);
    EXPECT_EQ(train->platformType, PlatformType::passenger);
    EXPECT_EQ(train->target_station, 3);
    auto* start = Game::currentStation->getComponent<PlatformController>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->station_id, 2);
    EXPECT_TRUE(start->reaches(3));
    EXPECT_EQ(Game::total_target_stations, 3);
    EXPECT_EQ(Game::next_station_index, 1);
    // Standing: the supervisor holds it still.
    world.runFrames(3);
    const float at = train->current_position;
    world.runFrames(120);
    EXPECT_FLOAT_EQ(train->current_position, at);
    EXPECT_EQ(PlayerTrainManager::speed, 0.0f);
}

// The three kinds of train: the slots loaded, the vehicles built and the count recorded.
TEST_F(DrivingScene, SpawnsAPassengerTrainAnIntegralSetAndAGoodsTrainWithItsPayload) {
    struct Case {
        const char* name;
        int engine, coach, coaches, payload, setCars;
        int vehicles;  // expected, locomotive included
        int cars;      // GameData::number_of_cars afterwards
    };
    const std::vector<Case> cases = {
        // the payload of a passenger train is never loaded, even when set
        {"passenger", kStarterElectric, kPassengerCoaches, 4, kTimber, 8, 5, 4},
        {"integral of 8", kRegionalSet, -1, 4, 0, 8, 8, 8},
        // a set of fewer than six runs with what it has
        {"integral of 4", kRegionalSet, -1, 7, 0, 4, 4, 4},
        {"goods", kFreightDiesel, kGoodsWagons, 3, kTimber, 8, 4, 3},
    };
    packagesOnDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        integralSet(c.setCars);
        trip({1, 2}, c.engine, c.coach, c.coaches);
        scenario->payloadId = c.payload;
        ASSERT_TRUE(drive([] { return static_cast<bool>(Game::playerTrainManager); }));
        world.runFrame();
        EXPECT_EQ(vehicles(), c.vehicles);
        EXPECT_EQ(scenario->number_of_cars, c.cars);
        EXPECT_EQ(Game::compartment_count, c.cars);
        EXPECT_TRUE(Game::failure.empty()) << Game::failure;
        int loads = 0;
        for (const auto& v : Game::player->getComponent<TrainData>()->TrainPattern) {
            if (!v) continue;  // the packaged locomotive carries no vehicle record
            if (engine::Object* point = v->object().child("LoadPoint")) loads += point->childCount();
        }
        EXPECT_EQ(loads, c.payload && c.coach == kGoodsWagons ? c.coaches : 0);
        world.loadScene(1);
        world.runFrames(2);
    }
}

// A drive that cannot start ends in a dialog with the reason and the menu scene, and never hands
// the builder a missing platform.
TEST_F(DrivingScene, ADriveThatCannotStartShowsTheReasonAndReturnsToTheMenus) {
    struct Case {
        const char* name;
        std::vector<int> stops;
        int engine, coach, payload;
        const char* reason;  // a part of the dialog's text
        bool corruptDiesel = false;
        bool undrivable = false;  // the starter locomotive's power model has no top speed (last case)
    };
    const std::vector<Case> cases = {
        {"no platform reaches the next stop",
         {1, 7},
         kStarterElectric,
         kPassengerCoaches,
         0,
         "no free platform"},
        {"a locomotive not on the device", {1, 2}, kFreightDiesel, kGoodsWagons, 0, "is not on this device"},
        {"a payload not on the device",
         {1, 2},
         kStarterElectric,
         kGoodsWagons,
         kTimber,
         "is not on this device"},
        {"a package that does not load",
         {1, 2},
         kFreightDiesel,
         kGoodsWagons,
         0,
         "could not be loaded",
         true},
        {"a locomotive missing from the catalogue",
         {1, 2},
         4242,
         kPassengerCoaches,
         0,
         "not in the catalogue"},
        {"a locomotive that cannot be driven",
         {1, 2},
         kStarterElectric,
         kPassengerCoaches,
         0,
         "cannot be driven: its power model has no top speed",
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data_path() / "assets");
        if (c.corruptDiesel) {
            std::filesystem::create_directories(data_path() / "assets/engines");
            std::ofstream(data_path() / "assets/engines/freight_diesel.assetBundles") << "not a package";
        }
        if (c.undrivable)
            builtIn(kStarterElectric, "Test/UndrivableElectric", [](engine::World& w, engine::Object& root) {
                makeVehicle(w, "EngineModel", 20.0f, CoachModel::Engine, &root);
                w.createObject("EnginePower", &root)->addComponent<EnginePowerCalculation>()->power_curve = {
                    {0.0f, 1.0f}};
            });
        engine::Dialogs::instance().clear();
        scenesLoaded.clear();
        trip(c.stops, c.engine, c.coach);
        scenario->payloadId = c.payload;
        engine::LogCapture log;
        ASSERT_TRUE(drive([&] { return !scenesLoaded.empty() && scenesLoaded.back() == 1; }, 60 * 20));
        EXPECT_NE(Game::failure.find(c.reason), std::string::npos) << Game::failure;
        ASSERT_NE(lastDialog(), nullptr);
        EXPECT_EQ(lastDialog()->message, Game::failure);
        EXPECT_EQ(engine::Object::find("train"), nullptr);
        EXPECT_FALSE(Game::player);
        EXPECT_FALSE(log.contains(engine::LogLevel::Error, "start point is no platform"));
        if (c.stops[1] == 7) {
            EXPECT_TRUE(log.contains("Game no route to station"));
        }
        world.runFrames(2);
    }
}

TEST(GameUniqueIds, HandsOutEveryIdOnceAndThenRefuses) {
    engine::World world;
    testsupport::resetAllRegistries();
    auto* game = world.createObject("Game")->addComponent<Game>();
    std::set<int> drawn;
    for (int i = 0; i < 3; ++i) drawn.insert(game->getUniqueID(0, 3));
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
    engine::LogCapture log;
    EXPECT_EQ(game->getUniqueID(0, 3), -1);
    EXPECT_EQ(Game::uniqueID, -1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "taken"));
    // The other kind has its own ids; a kind out of range has none.
    EXPECT_GE(game->getUniqueID(1, 3), 0);
    EXPECT_EQ(game->getUniqueID(2, 3), -1);
    EXPECT_EQ(game->getUniqueID(1, 0), -1);
    testsupport::resetAllRegistries();
}

// A route that can never give the player a platform (no tracks, or tracks without platforms) ends
// the drive with the reason instead of leaving it waiting for platforms that never come.
TEST_F(DrivingScene, ARouteWithoutTracksOrPlatformsEndsTheDriveWithTheReason) {
    testsupport::TempFolder routes;
    struct Case {
        const char* name;
        const char* json;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no tracks", R"({"id": 1, "name": "Empty"})", "the route has no tracks"},
        {"no platforms",
         R"({"id": 1, "name": "Bare", "tracks": [{"name": "A", "points": [[0,0,0],[0,0,2000]]}],
              "boards": [{"track": "A", "at": 50, "forward": -10, "backward": -10},
                         {"track": "A", "fromEnd": 50, "forward": -10, "backward": -10}]})",
         "the route has no platforms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routeFile = (routes / (std::string(c.name) + ".json")).string();
        ASSERT_TRUE(engine::Files::writeAtomic(routeFile, std::string_view(c.json)).ok());
        engine::Dialogs::instance().clear();
        scenesLoaded.clear();
        trip({1, 2});
        ASSERT_TRUE(drive([&] { return !scenesLoaded.empty() && scenesLoaded.back() == 1; }, 60 * 20));
        EXPECT_NE(Game::failure.find(c.reason), std::string::npos) << Game::failure;
        ASSERT_NE(lastDialog(), nullptr);
        EXPECT_EQ(lastDialog()->message, Game::failure);
        EXPECT_FALSE(Game::player);
        world.runFrames(2);
    }
}
