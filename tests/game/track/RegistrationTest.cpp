// The scene's start-up: the registry is published a second later, every item registers, every
// platform computes what it reaches; the outcome equals the immediate registration.
#include <gtest/gtest.h>

#include <map>

#include "TrackTestSupport.h"
#include "game/core/Game.h"
#include "tests/support/Registries.h"

namespace {
// The outcome of a registration as plain names and ids. Two networks built separately share no
// pointers, so they can only be compared by name, and the copied strings remain valid after the
// first network is gone.
struct Snapshot {
    std::map<std::string, std::vector<std::string>> targets;
    std::map<std::string, std::vector<int>> ids;
    std::map<std::string, std::vector<std::string>> lists;

    static Snapshot of(const TrackNetwork& net) {
        Snapshot s;
        for (auto* p : net.stopPoints) {
            s.targets[p->object().name] = names(p->possible_targets);
            s.ids[p->object().name] = p->possible_targets_ids;
        }
        // Item names are kept in list order, so a track whose items are sorted differently fails
        // the comparison.
        for (auto* t : net.tracks)
            for (const auto& r : t->track_items)
                s.lists[t->object().name].push_back(TrackNetwork::itemName(r.get()));
        return s;
    }
};
}  // namespace

TEST(Registration, TheSceneStartUpMatchesTheImmediateRegistration) {
    const RouteDescription route = RouteDescription::load(routePath("valley_line.json"));
    Snapshot immediate;
    {
        // The inner block destroys this network before the registries are reset and the second one
        // is built; only the snapshot outlives it.
        BuiltNetwork net(route);
        immediate = Snapshot::of(net.built.network);
    }

    testsupport::resetAllRegistries();
    engine::World world;
    // Seeded before anything is built, so that random draws repeat from run to run.
    engine::Random::seed(11);
    BuiltRoute built = RouteBuilder::build(route);
    auto [registry, publisher] = RouteBuilder::createRegistry();
    // Set before the first frame, as the platforms need a path finder when their targets are
    // computed.
    Game::pathfinder.reset(world.createObject("Game")->addComponent<PathFinder>());

    // Thirty frames fall short of the second. Nothing may be published or initialized yet, and the
    // wait below allows sixty more.
    world.runFrames(30);
    EXPECT_FALSE(TrackChangeTechController::trackManager) << "published one second after it starts";
    EXPECT_FALSE(built.network.items.front()->isInitialized);
    ASSERT_TRUE(
        world.runUntil([] { return static_cast<bool>(TrackChangeTechController::trackManager); }, 60));
    EXPECT_EQ(TrackChangeTechController::trackManager.get(), registry);
    EXPECT_EQ(publisher->mainspline.get(), built.mainSplines);
    // Stops the test on a different count, since the loop indexes both lists with the same i.
    ASSERT_EQ(registry->tracks.size(), built.network.tracks.size());
    for (std::size_t i = 0; i < registry->tracks.size(); ++i)
        EXPECT_EQ(registry->tracks[i].get(), built.network.tracks[i]);
    // The items notice the registry on the frame after it is published, so one more frame is run
    // before they are checked.
    world.runFrame();
    for (TrackItem* item : built.network.items)
        EXPECT_TRUE(item->isInitialized) << TrackNetwork::itemName(item);

    // The items are ready by now but not yet all platforms. Targets are calculated only after the
    // wait below, because a platform that is not ready could be missing from the lists.
    EXPECT_FALSE(registry->checkIfAllPlatformsInitialized());
    ASSERT_TRUE(world.runUntil([&] { return registry->checkIfAllPlatformsInitialized(); }, 12))
        << "every platform is ready within ten frames of the registry";
    EXPECT_EQ(registry->platforms.size(), built.network.stopPoints.size());
    registry->calculateTargetsForAllPlatforms();

    Snapshot started = Snapshot::of(built.network);
    EXPECT_EQ(started.lists, immediate.lists);
    EXPECT_EQ(started.targets, immediate.targets);
    EXPECT_EQ(started.ids, immediate.ids);
    for (ConnectingTrack* sw : built.network.switches) EXPECT_TRUE(sw->isInitialised()) << sw->name();

    // A registry whose object is gone reads as empty.
    registry->object().destroy();
    world.runFrame();
    EXPECT_FALSE(TrackChangeTechController::trackManager);
    // Clears the remaining registries while the world declared above still exists.
    testsupport::resetAllRegistries();
}
