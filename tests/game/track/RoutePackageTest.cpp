// Route networks from content packages: checked when loaded, copied into the scene, started there.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TrackTestSupport.h"
#include "engine/assets/ContentPackage.h"
#include "game/core/Game.h"
#include "game/track/AssetDetail.h"
#include "game/track/RoutePackage.h"
#include "game/track/StationAssets.h"
#include "tests/support/Registries.h"

namespace {
// Binary mode keeps the bytes as they lie on disk, line ends included. A path that can't be opened
// gives an empty string and no error here, so a wrong path first shows in whatever uses the text.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Encodes a package holding one asset, the route's JSON, under the kind that RoutePackage builds.
// The asset is named "network", and both tests must ask loadAsset for exactly that name; the
// package id is free.
std::vector<std::uint8_t> packageWith(const std::string& id, const std::string& routeJson) {
    engine::PackageContents contents;
    contents.id = id;
    contents.assets.push_back({"network", RoutePackage::kKind, routeJson});
    return engine::ContentPackage::encode(contents);
}
}  // namespace

TEST(RoutePackage, ARouteAssetBuildsATemplateThatStartsInTheScene) {
    testsupport::resetAllRegistries();
    // Clearing the builders has to come before registerBuilder, or the route builder would be
    // wiped again and the asset would have nothing to build it.
    engine::ContentPackage::resetBuilders();
    RoutePackage::registerBuilder();
    engine::World world;
    auto bytes = packageWith("velmora.route.ostermeer_branch", readFile(routePath("ostermeer_branch.json")));
    std::string error;
    auto package = engine::ContentPackage::open(bytes, &error);
    ASSERT_TRUE(package) << error;
    engine::Object* tmpl = package->loadAsset("network", &error);
    ASSERT_NE(tmpl, nullptr) << error;
    EXPECT_TRUE(tmpl->isTemplate());

    // The main object lists the scenery entries of the description, one layer template per layer
    // it names; the loader copies the shared objects.
    const auto* assets = tmpl->getComponent<StationAssets>();
    // These are ASSERTs because the loop and the instantiate call below go through both pointers.
    ASSERT_TRUE(assets && assets->common);
    std::vector<int> ids;
    for (const StationDetails& d : assets->_stationDetails) {
        ids.push_back(d.stationId);
        const auto* detail = d.stationAssetss ? d.stationAssetss->getComponent<AssetDetail>() : nullptr;
        // A station without a layer template leaves detail null, which stops the test before its
        // assets are read.
        ASSERT_TRUE(detail && detail->assets.size() == 1);
        EXPECT_EQ(detail->assets.front().details.size(), 4u);
    }
    EXPECT_EQ(ids, (std::vector<int>{3, 6, 7}));
    // Only the common part of the template is copied into the scene. The per-station layer
    // templates were checked above and stay out of it.
    engine::Object* scene = engine::instantiate(*assets->common);
    RouteBuilder::createRegistry();
    Game::pathfinder.reset(world.createObject("Game")->addComponent<PathFinder>());
    auto* registry = engine::Object::find("TrackManager")->getComponent<TrackManager>();
    // The platforms come up over a number of frames, and targets can be worked out only once each
    // one is ready. The limit of 90 turns a platform that never gets ready into a failure instead
    // of an endless run.
    ASSERT_TRUE(world.runUntil([&] { return registry->checkIfAllPlatformsInitialized(); }, 90));
    registry->calculateTargetsForAllPlatforms();
    TrackNetwork net = TrackNetwork::collect({scene});
    EXPECT_EQ(registry->tracks.size(), 5u);
    EXPECT_EQ(net.stop("Hohenfeld P1 F")->possible_targets_ids, (std::vector<int>{6, 7}));
    EXPECT_EQ(names(net.stop("Ostermeer P2 B")->possible_targets),
              (std::vector<std::string>{"Vilvaux P2 B", "Vilvaux P1 B"}));
    for (TrackItem* item : net.items) EXPECT_TRUE(item->isInitialized) << TrackNetwork::itemName(item);
    // An item copied from the template could still point at the template's own track. Going from
    // the item's spline to its TrackType and on to that object's parent shows that the link was
    // moved to the scene's copy.
    EXPECT_EQ(TrackType::of(net.items.front()->connected_track.get())->object().parent(),
              engine::Object::find("main Splines"))
        << "the copy's items lie on the copy's tracks";

    engine::ContentPackage::resetBuilders();
    testsupport::resetAllRegistries();
}

TEST(RoutePackage, ABrokenRouteIsRefusedWhenLoaded) {
    engine::ContentPackage::resetBuilders();
    RoutePackage::registerBuilder();
    engine::World world;
    std::string json = readFile(fixturePath("crossover.json"));
    // The search text is exactly 10 characters long, as is its replacement, so nothing else in the
    // JSON shifts. The fixture must contain that text: if find came back empty-handed, replace
    // would throw std::out_of_range.
    json.replace(json.find("\"at\": 1060"), 10, "\"at\": 1012");  // a connecting track too short for a coach
    auto package = engine::ContentPackage::open(packageWith("broken", json));
    // Opening succeeds even for a broken route, since the rules are checked only when loadAsset
    // builds the asset.
    ASSERT_TRUE(package);
    std::string error;
    engine::LogCapture quiet;
    EXPECT_EQ(package->loadAsset("network", &error), nullptr);
    // The count of 1 matters as much as the rule's name: it shows that the edit above broke this
    // rule and no other.
    EXPECT_NE(
        error.find(
            "route network breaks 1 rule(s):\n  Crossover: connecting tracks longer than the largest gap"),
        std::string::npos)
        << error;
    engine::ContentPackage::resetBuilders();
}
