// The route loader: the detail level, the station walk on small graphs and on every pair of the
// sample world, the first pass and a later pass over the station groups, and the drives whose
// route cannot be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/ContentPackage.h"
#include "engine/core/Time.h"
#include "engine/services/Analytics.h"
#include "engine/services/Url.h"
#include "game/content/DynamicLoad.h"
#include "game/core/OptionsData.h"
#include "game/presentation/HelpController.h"
#include "game/track/StationAssets.h"
#include "tests/game/core/StationGraphFixture.h"
#include "tests/support/DrivingSceneFixture.h"

using namespace drivetest;

namespace {

// Keeps the order of the list, since the tests compare the order of the walk as well as its
// members. A reference to nothing becomes 0, an id that is in none of the expected lists, so it
// shows up as a mismatch instead of being dereferenced.
std::vector<int> ids(const std::vector<engine::Ref<CityClass>>& nodes) {
    std::vector<int> out;
    for (const auto& c : nodes) out.push_back(c ? c->stationid : 0);
    return out;
}

// Replaces the whole options object, so nothing set earlier carries over. The level goes into row
// 0; the second row keeps its defaults.
void graphicsLevel(int level) {
    MainController::optionData = std::make_shared<OptionsData>();
    MainController::optionData->graphicsData.resize(2);
    MainController::optionData->graphicsData[0].graphicsButton = level;
}

}  // namespace

TEST(RouteLoaderDetail, TheGraphicsLevelGivesTheLayersAndTheNightAtMostTwo) {
    testsupport::resetAllRegistries();
    engine::World world;
    auto* scenario = world.createObject("GameData")->addComponent<GameData>();
    Game::gameData.reset(scenario);
    struct Case {
        int level;  // -1: no graphics row
        float hour;
        int expected;
    };
    std::vector<Case> cases;
    for (int level = -1; level <= 3; ++level)
        for (float hour : {5.0f, 6.0f, 20.0f, 21.0f}) {
            // Without a graphics row the loader is expected to act as at level 1.
            const int day = level < 0 ? 1 : level;
            // Both comparisons are strict, so 6.0 and 20.0 still count as day while 5.0 and 21.0
            // are night; the four hours sit on and just outside the two borders.
            const bool night = hour < 6.0f || hour > 20.0f;
            // Night caps the value but never raises it: level 3 gives 3 at 20.0 and 1 at 21.0,
            // while level 0 stays 0 at both.
            cases.push_back({level, hour, night ? std::min(day, 1) : day});
        }
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.hour));
        if (c.level < 0) {
            // Fresh options stand for the case without a graphics row; they also drop the row left
            // by the case before.
            MainController::optionData = std::make_shared<OptionsData>();
        } else {
            graphicsLevel(c.level);
        }
        scenario->timer = c.hour;
        EXPECT_EQ(LoadRouteAssets::detailLevel(), c.expected);
    }
    // Called while the local world still exists, because the static registries were pointed at
    // objects of that world.
    testsupport::resetAllRegistries();
}

namespace {
// The walk on a small station graph of its own.
struct Walk : ::testing::Test {
    engine::World world;
    // Built from the world, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    StationGraph g{world};
    LoadRouteAssets* loader = nullptr;
    GameData* scenario = nullptr;

    void SetUp() override {
        testsupport::resetAllRegistries();
        auto* manager = world.createObject("AllAssetManager")->addComponent<AllAssetManager>();
        manager->Infos.resize(5);
        // The graph's root takes slot 2 and the other slots stay empty. The manager is published
        // below because walk() looks its start station up through it.
        manager->Infos[2] = g.root;
        MainController::allAssetManager = manager;
        scenario = world.createObject("GameData")->addComponent<GameData>();
        Game::gameData.reset(scenario);
        loader = world.createObject("Loader")->addComponent<LoadRouteAssets>();
    }
    // Runs before the fixture's members are destroyed, so the registries are reset while the world
    // they refer to is still there.
    void TearDown() override { testsupport::resetAllRegistries(); }

    // The stations listed walking from `from` towards `to`, as the station pass starts it.
    std::vector<int> walk(int from, int to) {
        // The target is handed over through the scenario's stop list, not as an argument of
        // Traverse.
        scenario->stationid = {from, to};
        CityClass* start = MainController::allAssetManager->GetCityClassFromID(from);
        // The list is replaced by the start station alone. The walk appends to it, so this both
        // puts the start first and keeps one call's result out of the next.
        loader->toRoutes = {engine::Ref<CityClass>(start)};
        loader->Traverse(start, 2);
        return ids(loader->toRoutes);
    }
};
}  // namespace

TEST_F(Walk, ListsTheWayTheStationsBesideItAndOneJunctionBeyondTheTarget) {
    // 1 - 2 - 3 - J - 4, and J - 6 - 7
    CityClass* a = g.station(1, "A", {1});
    CityClass* b = g.station(2, "B", {1});
    CityClass* c = g.station(3, "C", {1, 2});
    CityClass* j = g.station(-1, "J", {1, 2, 2});
    CityClass* d = g.station(4, "D", {1});
    CityClass* v = g.station(6, "V", {2});
    CityClass* o = g.station(7, "O", {2});
    StationGraph::link(a, b, 1.0f, 1.0f);
    StationGraph::link(b, c, 1.0f, 1.0f);
    // Each arm gets its own link to J: it lies ahead of 3 but behind 4 and 6. The junction's links
    // to all three arms are then given in one call.
    c->next_cities.push_back({engine::Ref<CityClass>(j), 1.0f, 1.0f});
    d->previous_cities.push_back({engine::Ref<CityClass>(j), 1.0f, 1.0f});
    v->previous_cities.push_back({engine::Ref<CityClass>(j), 1.0f, 1.0f});
    StationGraph::junctionLinks(j, {{c, 1.0f}, {d, 1.0f}, {v, 1.0f}});
    StationGraph::link(v, o, 1.0f, 1.0f);
    struct Case {
        const char* name;
        int from, to;
        std::vector<int> listed;
    };
    // The expected lists fix the order too. From 3 to 6 the walk meets J, lists the other branch
    // (4) before the target (6), and adds the station behind the start (2) last; 7 lies beyond the
    // target and is left out. J itself has no place in any list.
    const std::vector<Case> cases = {
        {"along a line", 1, 3, {1, 2, 3}},
        {"the station behind joins", 2, 3, {2, 3, 1}},
        {"backwards, the far branches first", 3, 1, {3, 4, 6, 7, 2, 1}},
        {"through the junction, the other branch first", 3, 6, {3, 4, 6, 2}},
        {"across the junction from a branch", 4, 7, {4, 3, 6, 7, 2}},
        {"starting at the target: one junction beyond it", 3, 3, {3, 4, 6}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(walk(k.from, k.to), k.listed);
    }
}

TEST_F(Walk, AJunctionNextToAJunctionIsNotWalkedIntoAndIsLogged) {
    // 1 - J1 - J2 - 2: a broken catalogue that would recurse for ever.
    CityClass* a = g.station(1, "A", {1});
    CityClass* j1 = g.station(-1, "J1", {1});
    CityClass* j2 = g.station(-1, "J2", {1});
    CityClass* b = g.station(2, "B", {1});
    StationGraph::link(a, j1, 1.0f, 1.0f);
    StationGraph::link(j1, j2, 1.0f, 1.0f);
    // With the link above, this makes each junction a neighbour of the other in both directions,
    // so a walk that went from junction to junction could circle between them.
    StationGraph::link(j2, j1, 1.0f, 1.0f);
    StationGraph::link(j2, b, 1.0f, 1.0f);
    engine::LogCapture log;
    // Only the start remains: station 2 can be reached only through both junctions, and the walk
    // stops at the first. The warning names them in the order in which the walk meets them.
    EXPECT_EQ(walk(1, 2), (std::vector<int>{1}));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "the junction J1 adjoins the junction J2"));
}

TEST_F(DrivingScene, TheWalkGivesItsListsForEveryPairOfTheSampleWorld) {
    // The loader is made by hand and no driving scene is loaded, so only the walk runs, on the
    // fixture's catalogue and scenario.
    auto* loader = world.createObject("Loader")->addComponent<LoadRouteAssets>();
    struct Case {
        int from, to;
        std::vector<int> listed;
    };
    // Stations 1 Aldenbrück, 2 Kirchwald, 3 Hohenfeld, 4 Maranne, 5 Belcourt, 6 Vilvaux, 7 Ostermeer.
    // Junctions are passed again where the walk comes back to them: a walk that never passed a
    // node twice would give other lists for 16 of these pairs (Maranne to Vilvaux among them).
    const std::vector<Case> cases = {
        // clang-format off
        {1, 2, {1, 2}},
        {1, 3, {1, 2, 3}},
        {1, 4, {1, 2, 3, 4, 6}},
        {1, 5, {1, 2, 3, 4, 5, 6}},
        {1, 6, {1, 2, 3, 4, 5, 6}},
        {1, 7, {1, 2, 3, 4, 5, 6, 7}},
        {2, 1, {2, 3, 4, 5, 6, 7, 1}},
        {2, 3, {2, 3, 1}},
        {2, 4, {2, 3, 4, 6, 1}},
        {2, 5, {2, 3, 4, 5, 6, 1}},
        {2, 6, {2, 3, 4, 5, 6, 1}},
        {2, 7, {2, 3, 4, 5, 6, 7, 1}},
        {3, 1, {3, 4, 5, 6, 7, 2, 1}},
        {3, 2, {3, 4, 5, 6, 7, 2}},
        {3, 4, {3, 4, 6, 2}},
        {3, 5, {3, 4, 5, 6, 2}},
        {3, 6, {3, 4, 5, 6, 2}},
        {3, 7, {3, 4, 5, 6, 7, 2}},
        {4, 1, {4, 5, 3, 6, 7, 2, 1}},
        {4, 2, {4, 5, 3, 6, 7, 2}},
        {4, 3, {4, 5, 3, 6}},
        {4, 5, {4, 5}},
        {4, 6, {4, 5, 3, 6, 2}},
        {4, 7, {4, 5, 3, 6, 7, 2}},
        {5, 1, {5, 4, 3, 6, 7, 2, 1}},
        {5, 2, {5, 4, 3, 6, 7, 2}},
        {5, 3, {5, 4, 3, 6}},
        {5, 4, {5, 4}},
        {5, 6, {5, 4, 3, 6, 2}},
        {5, 7, {5, 4, 3, 6, 7, 2}},
        {6, 1, {6, 7, 3, 4, 5, 2, 1}},
        {6, 2, {6, 7, 3, 4, 5, 2}},
        {6, 3, {6, 7, 3, 4}},
        {6, 4, {6, 7, 3, 4, 2}},
        {6, 5, {6, 7, 3, 4, 5, 2}},
        {6, 7, {6, 7}},
        {7, 1, {7, 6, 3, 4, 5, 2, 1}},
        {7, 2, {7, 6, 3, 4, 5, 2}},
        {7, 3, {7, 6, 3, 4}},
        {7, 4, {7, 6, 3, 4, 2}},
        {7, 5, {7, 6, 3, 4, 5, 2}},
        {7, 6, {7, 6}},
        // clang-format on
    };
    // Seven stations with six targets each give 42 ordered pairs. Both directions are needed
    // because the lists are not mirror images: 1 to 2 gives {1, 2}, but 2 to 1 gives {2, 3, 4, 5,
    // 6, 7, 1}.
    ASSERT_EQ(cases.size(), 42u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        scenario->stationid = {c.from, c.to};
        CityClass* start = catalogue->GetCityClassFromID(c.from);
        // Each pair starts from a list holding its start station alone, as in Walk::walk, so the
        // pairs do not depend on one another.
        loader->toRoutes = {engine::Ref<CityClass>(start)};
        loader->Traverse(start, 2);
        EXPECT_EQ(ids(loader->toRoutes), c.listed);
    }
}

namespace {
// The station groups now built: (name, station id, layers) in creation order.
struct Group {
    std::string name;
    int id;
    std::vector<std::string> layers;
    // Compares name, id and layers, the layers in order; comparing two vectors of groups therefore
    // checks the order of creation as well.
    bool operator==(const Group&) const = default;
};
std::vector<Group> groups(const LoadRouteAssets& loader) {
    std::vector<Group> out;
    for (const RouteObject& r : loader.routeObject) {
        // A group whose object has been destroyed but is still listed appears as "(gone)" with its
        // id and no layers, so a failed comparison shows which one it was.
        Group g{r.routeObjectData ? r.routeObjectData->name : "(gone)", r.id, {}};
        if (engine::Object* o = r.routeObjectData.get())
            for (int i = 0; i < o->childCount(); ++i) g.layers.push_back(o->childAt(i)->name);
        out.push_back(g);
    }
    return out;
}
const std::vector<std::string> kThreeLayers = {"LowDetails", "MediumDetails", "HighDetails"};
}  // namespace

// The first pass builds the roots one step per frame and the groups of the start station and the
// first stop up to the detail level; a pass at the first stop keeps its groups, destroys the
// others one each 0.5 s, then builds the way ahead and the station behind.
TEST_F(DrivingScene, TheFirstPassBuildsTheRootsAndTheFirstLegAndALaterPassMovesOn) {
    trip({1, 2, 3});
    graphicsLevel(2);
    // Eight o'clock is day, so the night cap does not apply and level 2 gives all three layers.
    scenario->timer = 8.0f;
    world.loadScene(2);
    LoadRouteAssets* loader = nullptr;
    long long essentials = -1, instantor = -1, tracks = -1, switches = -1;
    // The condition doubles as a probe: each time it is asked it notes the first frame in which a
    // root exists. A slot at -1 has not been seen yet, and a filled slot is never overwritten.
    ASSERT_TRUE(ran(
        [&] {
            if (!loader)
                if (engine::Object* o = engine::Object::find("LoadRouteAssets"))
                    loader = o->getComponent<LoadRouteAssets>();
            // A second scenery entry for the start station: as many groups of the same name.
            if (StationAssets* assets = LoadRouteAssets::routeAssets
                                            ? LoadRouteAssets::routeAssets->getComponent<StationAssets>()
                                            : nullptr;
                assets && assets->_stationDetails.size() == 5)
                assets->_stationDetails.push_back(assets->_stationDetails.front());
            const long long f = engine::Time::frameCount();
            if (essentials < 0 && engine::Object::find("Essentials")) essentials = f;
            if (instantor < 0 && engine::Object::find("GameInstantor")) instantor = f;
            if (tracks < 0 && engine::Object::find("TrackManager")) tracks = f;
            if (switches < 0 && engine::Object::find("TrackChangeTechController")) switches = f;
            // Three groups for two stations: the doubled scenery entry gives Aldenbrück two and
            // Kirchwald has one. Hohenfeld, the third stop, is not part of the first leg.
            return loader && loader->routeObject.size() == 3 && loader->toRoutes.size() == 2;
        },
        60 * 5));
    // With Essentials in frame f, GameInstantor and TrackManager appear in f + 2 and
    // TrackChangeTechController in f + 4. Two roots never seen would differ by 0 and fail here.
    EXPECT_EQ(instantor - essentials, 2);
    EXPECT_EQ(tracks, instantor);
    EXPECT_EQ(switches - essentials, 4);
    // AssetsParent here and Assets_Parent on the next line are two different objects; the
    // underscore matters.
    EXPECT_EQ(engine::Object::find("Essentials")->parent(), engine::Object::find("AssetsParent"));
    EXPECT_EQ(engine::Object::find("TrackManager")->parent(), engine::Object::find("Assets_Parent"));
    EXPECT_EQ(LoadRouteAssets::timeindex, 2);
    // Two frames per layer copied, then one frame and 8 s before the clock starts.
    const long long built = engine::Time::frameCount();
    ASSERT_TRUE(ran([&] { return loader->loadingScreenClosed; }, 60 * 10));
    // That is 6 + 1 + 480 = 487 frames at 60 per second. The count starts when the third group is
    // first seen, so the six frames are for that group's three layers.
    EXPECT_NEAR(static_cast<double>(engine::Time::frameCount() - built), 2 * 3 + 1 + 8 * 60, 2);
    EXPECT_TRUE(Game::gameTimeData->isTimer);
    ASSERT_TRUE(Game::inputController && Game::inputController->helpController);
    // The door hint, for passenger coaches (asked again by the penalty for doors not opened).
    EXPECT_GE(Game::inputController->helpController->asked[static_cast<std::size_t>(HelpType::Door)], 1);
    // Compared only now, because the last group was still without its full set of layers when the
    // wait above ended.
    EXPECT_EQ(groups(*loader), (std::vector<Group>{{"Aldenbrück", 1, kThreeLayers},
                                                   {"Aldenbrück", 1, kThreeLayers},
                                                   {"Kirchwald", 2, kThreeLayers}}));
    // Looks inside a layer, since the group comparison sees only the layers' names and would also
    // accept empty ones.
    const engine::Object* building =
        engine::Object::find("Aldenbrück")->findPath("LowDetails/StationBuilding");
    ASSERT_NE(building, nullptr);
    // Analytics once per process, in their order.
    std::vector<std::string> sent;
    // Other events are left out. GameData is let through although it is not expected, so that
    // sending it would break the comparison below.
    for (const engine::AnalyticsEvent& e : engine::Analytics::current().events())
        if (e.name == "Graphics" || e.name == "Language" || e.name == "GameData") sent.push_back(e.name);
    EXPECT_EQ(sent, (std::vector<std::string>{"Graphics", "Language"}));
    EXPECT_EQ(engine::Analytics::current().events().front().parameters.front().first, "HighDetails");
    EXPECT_FALSE(LoadRouteAssets::isSetting);

    // At Kirchwald: two groups of Aldenbrück go, 0.5 s apart, before anything is built.
    Game::next_station_index = 2;
    const long long called = engine::Time::frameCount();
    loader->startRoutine(loader->InstantiateObject(2, 3, false), "second pass");
    long long firstBuilt = -1;
    bool emptied = false;
    ASSERT_TRUE(ran(
        [&] {
            const std::vector<Group> now = groups(*loader);
            // The count falls from 3 through 2 to 1 before it rises again. Without this flag the 2
            // on the way down would be taken for the first group built.
            emptied |= now.size() == 1;
            if (emptied && firstBuilt < 0 && now.size() == 2) firstBuilt = engine::Time::frameCount();
            // The fourth group is listed before its layers are complete, so the wait also asks for
            // its three layers.
            return now.size() == 4 && now.back().layers.size() == 3;
        },
        60 * 5));
    // Two groups destroyed at 30 frames each make 60 frames. Kirchwald is kept and adds no wait.
    EXPECT_NEAR(static_cast<double>(firstBuilt - called), 2 * 30, 2) << "n x 0.5 s";
    EXPECT_EQ(groups(*loader), (std::vector<Group>{{"Kirchwald", 2, kThreeLayers},
                                                   {"Hohenfeld", 3, kThreeLayers},
                                                   {"Aldenbrück", 1, kThreeLayers},
                                                   {"Aldenbrück", 1, kThreeLayers}}))
        << "kept, then the way ahead, then the station behind";
    // Aldenbrück stands here once although it has two groups: the walk lists stations, and the
    // number of groups follows from the scenery entries.
    EXPECT_EQ(ids(loader->toRoutes), (std::vector<int>{2, 3, 1}));
}

// A route that cannot be had ends the drive: a dialog naming the route, the loading screen closed,
// no handler left at the store, the menu scene.
TEST_F(DrivingScene, ADriveWhoseRouteCannotBeHadEndsWithADialogNamingTheRoute) {
    DynamicLoad::registerTemplate();
    engine::Object* screen =
        engine::instantiate(*engine::Resources::load(world, DynamicLoad::templatePath), registry);
    MainController::dynamicLoad = screen->getComponent<DynamicLoad>();
    // Where the device keeps this route's package. The first case leaves the file absent, and the
    // next two write their own version of it.
    const auto packageFile = data_path() / "assets/routes/ostermeer_branch.assetBundles";
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* reason;
        bool report;  // a crash report with the stops (and the route id from the result)
        bool stall = false;
    };
    const std::vector<Case> cases = {
        {"not on the device", [] {}, "the route Ostermeer Branch is not on this device", false},
        {"a corrupt package",
         [&] {
             // The file exists, so the check for a route missing from the device is passed and the
             // drive fails on the content instead.
             std::filesystem::create_directories(packageFile.parent_path());
             std::ofstream(packageFile) << "not a package";
         },
         "the route Ostermeer Branch could not be loaded", true},
        {"a package without the route's object",
         [&] {
             // This package is properly encoded and carries the route's id, but its one asset has
             // another name. Loading gets past the decoding and fails on the missing object, with
             // the same message as a corrupt file.
             engine::PackageContents contents;
             contents.id = "velmora.route.ostermeer_branch";
             contents.assets.push_back({"something else", "text", "{}"});
             const std::vector<std::uint8_t> bytes = engine::ContentPackage::encode(contents);
             std::filesystem::create_directories(packageFile.parent_path());
             // Binary mode keeps the encoded bytes as they are; text mode may translate line ends
             // on some platforms.
             std::ofstream(packageFile, std::ios::binary)
                 .write(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()));
         },
         "the route Ostermeer Branch could not be loaded", true},
        {"no result in time", [&] { packagesOnDevice(); }, "the route Ostermeer Branch did not load in time",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before arrange(), which may write packages: the files of one case would
        // otherwise decide the outcome of the next.
        std::filesystem::remove_all(data_path() / "assets");
        c.arrange();
        // The waits below look at the last dialog and the last scene loaded, so leftovers from the
        // case before would satisfy them at once.
        engine::Dialogs::instance().clear();
        engine::Url::current().clear();
        scenesLoaded.clear();
        trip({3, 6});
        // Route 2 is the one the expected messages name, and its id is the last number looked for
        // in the report.
        scenario->route_id = 2;
        MainController::dynamicLoad->Initialize();
        engine::LogCapture log;
        world.loadScene(2);
        // The store never answers: its requests stop with it.
        if (c.stall) {
            // The store is switched off only once it lists a request, so the request has been
            // accepted and its result is what stays away.
            ASSERT_TRUE(ran([&] {
                if (store->InstanceList.empty()) return false;
                store->object().setActive(false);
                return true;
            }));
        }
        ASSERT_TRUE(ran([&] { return lastDialog() != nullptr; }, 60 * 15));
        // Undoes the stall; the fixture's store serves all the cases.
        store->object().setActive(true);
        EXPECT_EQ(lastDialog()->message, c.reason);
        EXPECT_EQ(Game::failure, c.reason);
        // The store outlives the drive, so a handler left on either event could still be called
        // after its drive has ended.
        EXPECT_EQ(store->downloadResultEvent.subscriberCount(), 0u);
        EXPECT_EQ(store->DownloadResultCompletedEvent.subscriberCount(), 0u);
        EXPECT_FALSE(MainController::dynamicLoad->isShowing());
        // A report is opened only where a package was present but unusable. A missing package or a
        // late result shows the dialog alone.
        EXPECT_EQ(engine::Url::current().openCount(), c.report ? 1u : 0u);
        if (c.report) {
            const std::string mail = engine::Url::current().lastOpened();
            // "   Stations      ", the package's name, 8 blanks, 3, 5 blanks, 6, 11 blanks, 2.
            EXPECT_NE(mail.find("%20%20%20Stations%20%20%20%20%20%20ostermeer_branch%20%20%20%20%20%20%20%203"
                                "%20%20%20%20%206%20%20%20%20%20%20%20%20%20%20%202"),
                      std::string::npos)
                << mail;
        }
        // The menu scene has to follow within ten frames of the dialog, without waiting for an
        // answer to it.
        ASSERT_TRUE(ran([&] { return !scenesLoaded.empty() && scenesLoaded.back() == 1; }, 10));
        world.runFrames(2);
    }
}
