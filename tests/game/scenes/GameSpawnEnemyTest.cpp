// Spawning the computer-driven trains at the start of a drive on route 1: attempts per spawn
// station by the rail-traffic setting, names, the first departure, the undo of a refused train, and
// a drive in which no train can be placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/PermitController.h"
#include "game/trains/AITrainAssistant.h"
#include "game/trains/AITrainManager.h"
#include "tests/support/DrivingSceneFixture.h"

namespace {

using namespace drivetest;

struct Spawning : DrivingScene {
    PermitController* permits = nullptr;

    // The player owns the starter locomotive unless `owned` is false.
    void setUp(bool railTraffic, bool owned = true) {
        permits = testsupport::makePermits(world, registry, owned ? entry(kStarterElectric) : nullptr);
        testsupport::useOptions(railTraffic);
        engine::Random::seed(77);
        trip({1, 2, 3, 4, 5});
        Game::isInitialised = false;
    }

    // Per spawn station, the computer trains placed there (by the station their planner started at).
    std::map<int, int> perStation() const {
        std::map<int, int> out;
        for (const auto& o : Game::AITrains)
            if (o) ++out[o->getComponent<AITrainAssistant>()->spawnStation];
        return out;
    }

    // Every train point in the track lists belongs to a train that is still registered, and every
    // registered train's points are all in them.
    void expectOnlyPlacedTrainsOnTheTrack() const {
        TrackManager* reg = TrackChangeTechController::trackManager.get();
        ASSERT_NE(reg, nullptr);
        int listed = 0;
        for (const auto& t : reg->tracks)
            for (const auto& r : t->track_items)
                if (r && r->isTrainPoint()) {
                    ++listed;
                    TrainController* train = r->getTrainController();
                    const bool registered = std::any_of(reg->train_list.begin(), reg->train_list.end(),
                                                        [train](const auto& x) { return x.get() == train; });
                    EXPECT_TRUE(registered) << r->name() << " of an unregistered train";
                }
        int points = 0;
        for (const auto& t : reg->train_list)
            for (TrackItem* i = t ? t->ownItem() : nullptr; i;) {
                ++points;
                TrainPoint* p = TrainPoint::of(i);
                i = p ? p->nextPoint() : nullptr;
            }
        EXPECT_EQ(listed, points);
    }
};

TEST_F(Spawning, OffPeakGivesUpToTwoTrainsPerSpawnStationEachNamedAndDeparting) {
    setUp(false);
    std::vector<StationState> firstPhases;
    world.addFrameHook([&] {
        if (Game::AITrains.empty() || !Game::AITrains[0]) return;
        auto* a = Game::AITrains[0]->getComponent<AITrainAssistant>();
        if (a && (firstPhases.empty() || firstPhases.back() != a->stationState))
            firstPhases.push_back(a->stationState);
    });
    ASSERT_TRUE(drive([] { return Game::isInitialised; }, 60 * 60));
    ASSERT_FALSE(Game::AITrains.empty());
    for (const auto& [station, count] : perStation()) {
        EXPECT_TRUE(station == 1 || station == 5) << station;
        EXPECT_LE(count, 2);
    }
    for (const auto& o : Game::AITrains) {
        ASSERT_TRUE(o);
        // "trainAI <index><display name><row>", under a parent named "<display name><row>".
        EXPECT_EQ(o->name.rfind("trainAI ", 0), 0u) << o->name;
        auto* driver = o->getComponent<AITrainManager>();
        ASSERT_NE(driver, nullptr);
        EXPECT_NE(o->name.find(driver->trainName + o->parent()->name.substr(driver->trainName.size())),
                  std::string::npos);
        EXPECT_EQ(o->parent()->name.rfind(driver->trainName, 0), 0u);
        EXPECT_EQ(driver->trainId, kStarterElectric);
        EXPECT_TRUE(driver->trainController);
    }
    expectOnlyPlacedTrainsOnTheTrack();
    // The first train departs once its first path is reserved and its first signal has cleared.
    ASSERT_TRUE(
        ran([&] { return !firstPhases.empty() && firstPhases.back() == StationState::cruising; }, 60 * 120));
    // path_found and signal_free may fall in one frame (a signal already clear is seen at once).
    ASSERT_GE(firstPhases.size(), 3u);
    EXPECT_EQ(firstPhases.front(), StationState::target_assigned);
    EXPECT_TRUE(std::is_sorted(firstPhases.begin(), firstPhases.end()));
    EXPECT_EQ(firstPhases[firstPhases.size() - 2], StationState::signal_free);
    EXPECT_EQ(Game::AITrains[0]->getComponent<AITrainManager>()->state, AIState::run);
}

TEST_F(Spawning, RailTrafficOnGivesAtMostOneTrainPerSpawnStation) {
    setUp(true);
    ASSERT_TRUE(drive([] { return Game::isInitialised; }, 60 * 60));
    EXPECT_FALSE(Game::AITrains.empty());
    for (const auto& [station, count] : perStation()) EXPECT_LE(count, 1) << station;
    expectOnlyPlacedTrainsOnTheTrack();
}

TEST_F(Spawning, NoOwnedLocomotivePlacesNoTrainButTheDriveStillBegins) {
    setUp(false, false);
    ASSERT_TRUE(drive([] { return Game::isInitialised; }, 60 * 60));
    EXPECT_TRUE(Game::AITrains.empty());
    TrackManager* reg = TrackChangeTechController::trackManager.get();
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->train_list.size(), 1u);  // the player's
}

}  // namespace

// A train whose first stop has no free platform would deadlock the line: it is refused and taken
// off again, so it is neither on the tracks nor in the train list nor among the computer trains.
TEST_F(Spawning, ATrainWhoseFirstStopHasNoFreePlatformIsRefusedAndTakenOff) {
    setUp(false);
    // The stations between the two spawn stations lose their platforms from the registry's view
    // once the platforms are ready, so every first stop a spawned train is given has none free.
    bool emptied = false;
    world.addFrameHook([&] {
        TrackManager* reg = TrackChangeTechController::trackManager.get();
        if (emptied || !reg || reg->platforms.empty() || !reg->checkIfAllPlatformsInitialized()) return;
        std::erase_if(reg->platforms,
                      [](const auto& p) { return p && p->station_id != 1 && p->station_id != 5; });
        emptied = true;
    });
    engine::LogCapture log;
    ASSERT_TRUE(drive([] { return Game::isInitialised; }, 60 * 60));
    ASSERT_TRUE(emptied);
    EXPECT_TRUE(log.contains("refused: station"));
    EXPECT_FALSE(log.contains("placed at"));
    EXPECT_TRUE(Game::AITrains.empty());
    TrackManager* reg = TrackChangeTechController::trackManager.get();
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->train_list.size(), 1u);  // the player's
    expectOnlyPlacedTrainsOnTheTrack();
}
