// The world built round the shipped routes, read back from the scene: platforms at their side and
// length, name boards with the station's name, speed boards with their numbers, rails and sleepers
// along every track, a zone box round every bridge and tunnel, and few draws for the track.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/TextTexture.h"
#include "game/scenery/Bound.h"
#include "game/scenery/RouteWorldHook.h"
#include "game/scenery/SignText.h"
#include "game/scenery/TerrainTransparency.h"
#include "game/scenery/WorldBuilder.h"
#include "game/track/AssetDetail.h"
#include "game/track/RouteBuilder.h"
#include "game/track/RouteDescription.h"
#include "game/track/RoutePackage.h"
#include "game/track/StationAssets.h"

namespace {

// Builds each shipped route as the game would and compares the resulting scene objects with the
// route description they came from. BuiltWorld runs the chain: the description is loaded,
// RouteBuilder makes the track network, and WorldBuilder makes the scenery under one root. The
// parameterised tests then find objects by their path under that root and measure them against the
// track splines, using distance along the track as the common scale. Near answers what instanced
// geometry lies round a point, since rails and sleepers are not objects of their own. The last two
// tests stand apart: one feeds in a structure that must be refused, the other draws text directly.
std::string routePath(const std::string& name) {
    return std::string(VELMORA_SOURCE_ASSETS) + "/packages/routes/" + name;
}

// Instance positions in cells of 4 units, to ask what lies near a point.
class Near {
  public:
    void add(const glm::vec3& p) { cells_[key(p)].push_back(p); }
    // Looks only in the cell of p and its eight neighbours, so the count is complete for a radius
    // up to the cell size of 4. A larger radius would need more cells. The distance test includes
    // height, though the cells do not.
    int count(const glm::vec3& p, float radius) const {
        int n = 0;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                // A point at x = 7.9 lies in cell 1 and one at 8.1 in cell 2, so neighbouring
                // cells must be searched even for a small radius.
                auto it = cells_.find(key(p + glm::vec3(dx * 4.0f, 0.0f, dz * 4.0f)));
                if (it == cells_.end()) continue;
                for (const glm::vec3& q : it->second)
                    if (glm::length(q - p) <= radius) ++n;
            }
        return n;
    }

  private:
    // Rounds down instead of truncating: x = -0.5 belongs to cell -1, while truncation would put
    // it in cell 0 together with 0.5 and make that cell twice as wide.
    static std::pair<int, int> key(const glm::vec3& p) {
        return {static_cast<int>(std::floor(p.x / 4.0f)), static_cast<int>(std::floor(p.z / 4.0f))};
    }
    std::map<std::pair<int, int>, std::vector<glm::vec3>> cells_;
};

// Instance positions are relative to their renderer, so each is transformed to world space before
// it is compared with points on a spline.
Near instancesUnder(engine::Object& holder) {
    Near near;
    for (engine::Renderer* r : holder.getComponentsInChildren<engine::Renderer>(true))
        for (const engine::MeshInstance& i : r->instances())
            near.add(r->transform().transformPoint(i.position));
    return near;
}

// The world is the first member, so it exists before either builder runs and is destroyed after
// the route and the network. The route is loaded in the initialiser list because both builders
// read it.
struct BuiltWorld {
    engine::World world;
    RouteDescription route;
    BuiltRoute built;
    engine::Object* root = nullptr;

    explicit BuiltWorld(const std::string& file) : route(RouteDescription::load(routePath(file))) {
        built = RouteBuilder::build(route);
        root = WorldBuilder::build(route, built, nullptr);
    }
    // The name must be a track of this route, as the lookup result is dereferenced directly. The
    // spline stays owned by the network, so the reference is good only while this BuiltWorld
    // lives.
    const engine::Spline& track(const std::string& name) const { return *built.network.track(name)->track; }
};

class WorldContent : public ::testing::TestWithParam<const char*> {};

TEST_P(WorldContent, PlatformsStandAtTheirSideAndCoverTheirStops) {
    BuiltWorld w(GetParam());
    for (const RoutePlatform& p : w.route.platforms) {
        std::string name = w.route.station(p.station)->name + " P" + std::to_string(p.platform);
        engine::Object* o = w.root->findPath("Platforms/" + name);
        ASSERT_TRUE(o) << name;
        auto* r = o->getComponent<engine::Renderer>();
        ASSERT_TRUE(r && r->mesh.shape == engine::MeshShape::ribbon) << name;
        // The sign of the ribbon's offset gives the side: positive is right of the track. The next
        // check takes the absolute value, so the clearance holds on both sides.
        EXPECT_EQ(r->mesh.offset > 0.0f, p.side == PlatFormPosition::right) << name;
        EXPECT_GT(std::abs(r->mesh.offset), WorldBuilder::kPlatformEdge) << name << ": clear of the train";
        const engine::Spline& spline = w.track(p.track);
        EXPECT_NEAR(
            r->mesh.points.front().y - spline.pointAt(spline.nearestDistance(r->mesh.points.front())).y,
            WorldBuilder::kPlatformHeight, 0.01f)
            << name;
        // The ribbon's first and last points are turned into distances along the track, to be
        // compared with stops on the same scale. This relies on the ribbon's points running in the
        // direction of increasing distance.
        float from = spline.nearestDistance(r->mesh.points.front());
        float to = spline.nearestDistance(r->mesh.points.back());
        for (const RouteStop& stop : p.stops) {
            // A stop that resolves to 500 needs a platform beginning at 480 or earlier and ending
            // at 520 or later.
            float at = stop.at.resolve(spline.length());
            EXPECT_LE(from, at - 20.0f)
                << name << ": a train stopped at " << stop.name << " has platform behind";
            EXPECT_GE(to, at + 20.0f) << name << ": and ahead";
        }
        ASSERT_TRUE(o->child("Edge Line")) << name;
        EXPECT_GT(o->child("Idle Positions")->children().size(), 0u) << name;
    }
}

TEST_P(WorldContent, EveryStationHasNameBoardsShowingItsName) {
    BuiltWorld w(GetParam());
    // Texts are gathered as a set per station, so several boards with the same name count once,
    // while one wrong board adds a second entry and fails the comparison.
    std::map<int, std::set<std::string>> shown;
    for (SignText* t : w.root->getComponentsInChildren<SignText>(true)) {
        // Speed boards carry a SignText too, so other kinds have to be left out here.
        if (t->kind != SignText::Kind::stationName) continue;
        shown[t->stationId].insert(t->text);
        auto* r = t->object().getComponent<engine::Renderer>();
        ASSERT_TRUE(r && r->sharedMaterial() && r->sharedMaterial()->mainTexture());
        EXPECT_EQ(r->sharedMaterial()->mainTexture()->name, t->text) << "the texture is drawn from the text";
    }
    // Stations are reached through their platforms. One without a board gets an empty set from the
    // map lookup and fails, since a set holding its name is expected.
    for (const RoutePlatform& p : w.route.platforms)
        EXPECT_EQ(shown[p.station], std::set<std::string>{w.route.station(p.station)->name}) << p.station;
}

TEST_P(WorldContent, SpeedBoardsShowTheirLimitOnEachFace) {
    BuiltWorld w(GetParam());
    for (const RouteBoard& b : w.route.boards) {
        engine::Object* o = w.root->findPath("Speed Boards/" + b.name);
        ASSERT_TRUE(o) << b.name;
        // The order matters: face k shows speedlimit[k], with index 0 for forward and 1 for
        // backward. The sign of a limit is not shown, so -80 reads "80".
        const char* faces[] = {"Forward", "Backward"};
        for (int k = 0; k < 2; ++k) {
            engine::Object* face = o->child(faces[k]);
            ASSERT_TRUE(face) << b.name << " " << faces[k];
            EXPECT_EQ(face->getComponent<SignText>()->text, std::to_string(std::abs(b.speedlimit[k])));
        }
    }
}

TEST_P(WorldContent, EveryTrackHasTwoRailsAndSleepersAlongItsLength) {
    BuiltWorld w(GetParam());
    engine::Object* track = w.root->child("Track");
    Near rails = instancesUnder(*track->child("Rails"));
    Near sleepers = instancesUnder(*track->child("Sleepers"));
    for (TrackType* t : w.built.network.tracks) {
        const engine::Spline& s = *t->track;
        // Samples keep 5 units away from both ends; a track of 10 units or less gets none.
        for (float at = 5.0f; at < s.length() - 5.0f; at += 25.0f) {
            glm::vec3 p = s.pointAt(at);
            // Up crossed with the tangent points right: for a track running along +z it gives +x.
            // It is normalised because on a slope the product is shorter than one, which would
            // place the rail points too close to the centre.
            glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), s.tangentAt(at)));
            EXPECT_GE(rails.count(p + right * (WorldBuilder::kGauge * 0.5f), 2.5f), 1)
                << t->object().name << " at " << at << ": right rail";
            EXPECT_GE(rails.count(p - right * (WorldBuilder::kGauge * 0.5f), 2.5f), 1)
                << t->object().name << " at " << at << ": left rail";
            EXPECT_GE(sleepers.count(p, 1.0f), 2) << t->object().name << " at " << at;
        }
    }
    // Sleepers, rails and ballast are instance lists: a few draws for the whole line.
    EXPECT_LE(track->getComponentsInChildren<engine::Renderer>(true).size(), 120u);
}

TEST_P(WorldContent, BridgesAndTunnelsHaveZoneBoxesRoundTheirTrack) {
    BuiltWorld w(GetParam());
    // Without this, a route with no structures would pass with the loop never entered.
    ASSERT_FALSE(w.route.structures.empty());
    for (const RouteStructure& st : w.route.structures) {
        engine::Object* zone = w.root->findPath("Structures/" + st.name + "/Zone");
        ASSERT_TRUE(zone) << st.name;
        auto* bound = zone->getComponent<Bound>();
        ASSERT_TRUE(bound);
        EXPECT_EQ(bound->state,
                  st.kind == RouteStructureKind::bridge ? boundState::bridge : boundState::tunnel);
        auto* box = zone->getComponent<engine::BoxCollider>();
        ASSERT_TRUE(box && box->isTrigger);
        // Only the position and the box's centre are added, with no rotation or scale, so the
        // bounds match the collider as long as the zone is aligned with the world axes.
        engine::Bounds b(zone->transform.position() + box->center, box->size);
        const engine::Spline& s = w.track(st.track);
        for (float at = st.from.resolve(s.length()); at <= st.to.resolve(s.length()); at += 10.0f)
            EXPECT_TRUE(b.contains(s.pointAt(at) + glm::vec3(0.0f, 1.0f, 0.0f))) << st.name << " at " << at;
        // A point 40 units before the start has to lie outside, so a box that is simply huge does
        // not pass.
        EXPECT_FALSE(b.contains(s.pointAt(st.from.resolve(s.length()) - 40.0f))) << st.name;
    }
}

TEST_P(WorldContent, TunnelMouthsAreCutOutOfTheGroundAndTheRestIsWhole) {
    BuiltWorld w(GetParam());
    std::vector<engine::Terrain*> tiles = w.root->getComponentsInChildren<engine::Terrain>(true);
    // The opacity at point p of the tile holding it (-1 outside every tile).
    auto opacityAt = [&](const glm::vec3& p) -> float {
        for (engine::Terrain* t : tiles) {
            glm::vec3 local = p - t->transform().position();
            const engine::TerrainData& d = *t->terrainData;
            // Points on an edge count as inside, so on a border shared by two tiles the first one
            // in the list answers.
            if (local.x < 0 || local.z < 0 || local.x > d.size.x || local.z > d.size.z) continue;
            // A tile without the component has nothing cut out, so it is whole everywhere.
            if (!t->getComponent<TerrainTransparency>()) return 1.0f;
            int r = d.alphamapResolution();
            // With r samples there are r - 1 steps across the tile: on a tile 100 wide with 11
            // samples, 34 gives 3.4 and rounds to sample 3.
            int x = static_cast<int>(std::round(local.x / d.size.x * (r - 1)));
            int y = static_cast<int>(std::round(local.z / d.size.z * (r - 1)));
            return TerrainTransparency::opacityGrid(d)[static_cast<std::size_t>(y) * r + x].a;
        }
        // The value -1 matches neither 0 nor 1, so a point that falls off the terrain fails both
        // kinds of check.
        return -1.0f;
    };
    int mouths = 0;
    for (const RouteStructure& st : w.route.structures) {
        if (st.kind != RouteStructureKind::tunnel) continue;
        const engine::Spline& s = w.track(st.track);
        // A tunnel has a mouth at each end, so it adds two to the count.
        for (float at : {st.from.resolve(s.length()), st.to.resolve(s.length())}) {
            EXPECT_EQ(opacityAt(s.pointAt(at)), 0.0f) << st.name << " at " << at;
            // The same mouth must be whole 40 units away on both axes, which keeps the hole local.
            EXPECT_EQ(opacityAt(s.pointAt(at) + glm::vec3(40.0f, 0.0f, 40.0f)), 1.0f) << st.name;
            ++mouths;
        }
    }
    // Only tiles with a mouth carry the cut-out.
    int cut = 0;
    for (engine::Terrain* t : tiles) cut += t->getComponent<TerrainTransparency>() ? 1 : 0;
    // A mouth near a corner where four tiles meet can touch all four, hence the factor.
    EXPECT_LE(cut, 4 * mouths);
    // Ties the two counts both ways: a route without tunnels must have no cut-out at all, and one
    // with tunnels must have some.
    EXPECT_EQ(cut > 0, mouths > 0);
}

TEST_P(WorldContent, StationSceneryGroupsHoldTheirLayersAndTheGroundLiesUnderTheLine) {
    BuiltWorld w(GetParam());
    // The package's scenery entries: each layer stands at its station's place with its prefabs.
    WorldBuilder::install();
    engine::Object* package = RoutePackage::buildTemplate(w.world, w.route, "route");
    // The hook is static and would outlast this test, so it is cleared as soon as the template has
    // been built.
    RouteWorldHook::build = nullptr;
    const auto* assets = package->getComponent<StationAssets>();
    ASSERT_TRUE(assets && assets->common);
    EXPECT_TRUE(assets->common->findPath("World/Track/Rails")) << "the world is one of the shared objects";
    // Entries are matched to the scenery by index, so the sizes have to agree before the loop.
    ASSERT_EQ(assets->_stationDetails.size(), w.route.scenery.size());
    for (std::size_t i = 0; i < w.route.scenery.size(); ++i) {
        const RouteScenery& g = w.route.scenery[i];
        const StationDetails& entry = assets->_stationDetails[i];
        EXPECT_EQ(entry.stationId, g.station);
        const auto* detail =
            entry.stationAssetss ? entry.stationAssetss->getComponent<AssetDetail>() : nullptr;
        ASSERT_TRUE(detail && detail->assets.size() == 1) << g.name;
        const auto& layers = detail->assets.front().details;
        ASSERT_EQ(layers.size(), 4u) << g.name;
        // All four layers are checked for null before any is dereferenced. Their order is fixed:
        // the building is looked for in layer 0 and the lamps in layer 1.
        for (std::size_t m = 0; m < 4; ++m) ASSERT_TRUE(layers[m]) << g.name << " " << m;
        EXPECT_EQ(layers[0]->name, "LowDetails");
        EXPECT_TRUE(layers[0]->child("StationBuilding")) << g.name;
        EXPECT_TRUE(layers[1]->child("PlatformLamps")) << g.name;
        const engine::Spline& s = w.track(g.track);
        EXPECT_LT(glm::length(layers[2]->transform.localPosition - s.pointAt(g.at.resolve(s.length()))),
                  0.01f)
            << g.name;
    }
    // The ground checks below read w.root, which was built separately in the constructor, so the
    // template can go first.
    w.world.destroyTemplate(package);
    // The ground is just below the rails everywhere on plain line.
    std::vector<engine::Terrain*> tiles = w.root->getComponentsInChildren<engine::Terrain>(true);
    ASSERT_FALSE(tiles.empty());
    auto groundAt = [&](const glm::vec3& p) -> float {
        for (engine::Terrain* t : tiles) {
            glm::vec3 local = p - t->transform().position();
            const engine::TerrainData& d = *t->terrainData;
            if (local.x < 0 || local.z < 0 || local.x > d.size.x || local.z > d.size.z) continue;
            int r = d.heightmapResolution();
            int x = static_cast<int>(std::round(local.x / d.size.x * (r - 1)));
            int z = static_cast<int>(std::round(local.z / d.size.z * (r - 1)));
            // Heights are stored as a fraction of the tile's vertical size: 0.25 on a tile 200
            // high is 50 above its base. Here x comes before z, unlike setAlpha, which takes the
            // row first.
            return t->transform().position().y + d.height(x, z) * d.size.y;
        }
        // Any ordinary number could be a real height, so a point outside every tile gives NAN,
        // which the caller tests for before comparing.
        return NAN;
    };
    const RouteTrack& main = w.route.tracks.front();
    const engine::Spline& s = w.track(main.name);
    for (float at = 0.0f; at < s.length(); at += 97.0f) {
        // Ground does not follow the line at bridges and tunnels, so samples within 60 units of
        // one are skipped: a structure from 500 to 600 rules out everything between 440 and 660.
        bool structure = false;
        for (const RouteStructure& st : w.route.structures)
            structure |= st.track == main.name && at > st.from.resolve(s.length()) - 60.0f &&
                         at < st.to.resolve(s.length()) + 60.0f;
        if (structure) continue;
        glm::vec3 p = s.pointAt(at);
        float g = groundAt(p);
        ASSERT_FALSE(std::isnan(g)) << "ground under " << at;
        // The allowed band runs from 1.4 to 0.2 below the track point, so ground level with the
        // rails fails as well as ground too deep.
        EXPECT_NEAR(g, p.y - 0.8f, 0.6f) << main.name << " at " << at;
    }
}

// The values are file names that routePath completes; a name added here runs through every
// parameterised test above.
INSTANTIATE_TEST_SUITE_P(Routes, WorldContent,
                         ::testing::Values("valley_line.json", "ostermeer_branch.json"));

TEST(WorldContent, ABridgeOffItsTrackIsReported) {
    RouteDescription route = RouteDescription::load(routePath("valley_line.json"));
    route.structures = {
        {RouteStructureKind::bridge, "Nowhere Bridge", "Valley Main", {100.0f, false}, {99000.0f, false}}};
    engine::World world;
    // The network is built outside the try block, so an error raised here fails the test instead
    // of passing for the expected one.
    BuiltRoute built = RouteBuilder::build(route);
    try {
        WorldBuilder::build(route, built, nullptr);
        FAIL() << "accepted";
    } catch (const RouteBuildError& e) {
        // The error must name the offending structure, so whoever edits the route can find it.
        EXPECT_EQ(e.error().object, "Nowhere Bridge");
    }
}

TEST(TextTexture, DrawsInkForTextAndKeepsBrokenUtf8) {
    if (!engine::TextTexture::hasFont()) GTEST_SKIP() << "no font at " << engine::TextTexture::fontPath();
    engine::TextTextureStyle style;
    // White on black lets the red channel alone tell ink from paper in the pixel count below.
    style.ink = engine::colors::white;
    style.paper = engine::colors::black;
    auto wide = engine::TextTexture::make("Aldenbrück", style);
    auto narrow = engine::TextTexture::make("Al", style);
    EXPECT_GT(wide->width(), narrow->width());
    // The height depends on the style alone, with padding above and below, so short and long texts
    // come out equally tall.
    EXPECT_EQ(wide->height(), style.pixelHeight + 2 * style.padding);
    int inked = 0;
    for (int y = 0; y < wide->height(); ++y)
        for (int x = 0; x < wide->width(); ++x) inked += wide->getPixel(x, y).r > 0.5f;
    EXPECT_GT(inked, 200);
    // A cut sequence draws a replacement mark instead of reading past the end.
    auto broken = engine::TextTexture::make(std::string("A\xC3", 2), style);
    // The byte 0xC3 announces a two-byte UTF-8 character, but the string ends right after it. Its
    // length is given as 2, and a texture with some width must still come back.
    EXPECT_GT(broken->width(), 0);
}

}  // namespace
