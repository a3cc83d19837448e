/*
 * Boots a world from scene 0 into the menu scene and checks what the boot leaves behind: registry
 * objects, info objects, stored packages and preferences. Loading scene 0 starts MenuInstantiator,
 * which leads on to scene 1, where the fixture listens to UIManager and notes what was ready when
 * the main menu opened. A second fixture boots the same way, then runs the check for newer
 * packages against a local folder. Stored files and preferences have to be in place before the
 * boot that reads them. The freight diesel's version shows which info object is in use: the
 * built-in one says 1, the sample package says 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/services/Url.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dialogs.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetBundleDownload.h"
#include "game/content/DynamicLoad.h"
#include "game/core/AllAssetManager.h"
#include "game/core/EngineInfo.h"
#include "game/core/GameData.h"
#include "game/core/PlayerDetails.h"
#include "game/menus/MainMenuScreenController.h"
#include "game/menus/UIManager.h"
#include "tests/support/ContentTestSupport.h"

namespace {

// The boot and menu scenes as the program builds them.
struct BootTest : contenttest::GameWorldTest {
    // Empty until the menu opens, so it serves both as the stop condition of the boot and as the
    // guard that records only the first opening.
    std::optional<long long> menuFrame;  // the frame the main menu opened in
    bool permitsLoadedAtMenu = false;
    bool freePermitOwnedAtMenu = false;
    std::vector<std::string> captions;

    BootTest() {
        // The builder runs when the scene is loaded, not here, so a test can still store packages
        // and preferences after the fixture is constructed.
        world.registerScene(0, [](engine::World& w) {
            w.createObject("MainController")->addComponent<MainController>();
            w.createObject("LocalizationManager")->addComponent<LocalizationManager>();
            engine::Object* canvas = w.createObject("mainCanvas");
            canvas->addComponent<engine::RectTransform>();
            canvas->addComponent<engine::Canvas>();
            w.createObject("MenuInstantiator")->addComponent<MenuInstantiator>();
        });
        world.registerScene(1, [this](engine::World& w) {
            auto* ui = w.createObject("UIManager")->addComponent<UIManager>();
            // Only slot 0, the main menu, gets a screen; the other six slots stay empty.
            ui->MenuScreens.resize(7);
            ui->MenuScreens[0] =
                w.createObject("MainMenu", &ui->object())->addComponent<MainMenuScreenController>();
            ui->screenOpened.subscribe([this](ScreenNames s) {
                // Later openings are ignored. Otherwise the flags below could describe a state
                // reached after the first screen was shown, and the order of permit load and menu
                // would go unchecked.
                if (s != ScreenNames::mainmenu || menuFrame) return;
                menuFrame = engine::Time::frameCount();
                // Null when the boot skipped building the registry, in which case both flags stay
                // false.
                PermitController* permits = MainController::permitController.get();
                permitsLoadedAtMenu = permits && permits->loaded;
                // A free permit is one with driver level 0, no gems and no dependency. It must
                // already be purchased at this moment, not merely by the end of the test.
                if (permits)
                    for (Permit* p : permits->permits)
                        if (p->minimumDriverLevel == 0 && p->gems == 0 && p->dependency.empty())
                            freePermitOwnedAtMenu = p->state == PermitState::purchased;
            });
            w.createObject("MenuController")->addComponent<MenuController>()->uiManager = ui;
        });
    }

    // Boots and runs until the main menu is open; records the loading captions on the way.
    bool bootToMainMenu(int maxFrames = 120) {
        // The frame limit turns a boot that hangs into a failed assertion at the caller instead of
        // an endless loop.
        world.loadScene(0);
        return world.runUntil(
            [&] {
                // The condition doubles as a recorder. The loader and its text do not exist from
                // the start, hence the two null checks, and a caption is added only when it
                // differs from the last one: "Setting up" shown for ten frames and then a blank
                // gives two entries.
                if (DynamicLoad* d = MainController::dynamicLoad.get())
                    if (d->loadingDescription &&
                        (captions.empty() || captions.back() != d->loadingDescription->text))
                        captions.push_back(d->loadingDescription->text);
                return menuFrame.has_value();
            },
            maxFrames);
    }

    // The sample packages on the device, where the catalogue expects them.
    void storeOnDevice(const std::vector<std::string>& files) {
        // The whole sample set is built in a scratch folder and only the named files are copied,
        // so a test decides exactly which packages the device holds. copy_file refuses to
        // overwrite, so a file can be stored only once per test.
        testsupport::TempFolder built;
        contenttest::buildSamplePackages(built.path());
        for (const auto& f : files) {
            std::filesystem::create_directories((data.path() / "assets" / f).parent_path());
            std::filesystem::copy_file(built.path() / f, data.path() / "assets" / f);
        }
    }
    bool onDevice(const std::string& f) const { return std::filesystem::exists(data.path() / "assets" / f); }

    AllAssetManager* catalogue() const { return MainController::allAssetManager.get(); }
    // Gives -1 when the catalogue or the entry is missing, which cannot be mistaken for the
    // built-in 1 or the updated 2.
    int freightDieselVersion() const {
        const AssetBundleClass* e = catalogue() ? catalogue()->GetAssetFromID(1002) : nullptr;
        return e ? e->version : -1;
    }
    bool noticeShown() const {
        for (const auto& d : engine::Dialogs::instance().shown())
            if (d.message == MenuInstantiator::migrationNotice) return true;
        return false;
    }
};

std::vector<std::string> childNames(const engine::Object& o) {
    std::vector<std::string> names;
    for (engine::Object* c : o.children()) names.push_back(c->name);
    return names;
}

}  // namespace

TEST(ContentVersion, TheMigrationTableFiresAtMostOnce) {
    struct Case {
        std::optional<int> stored;
        int changed;
        int after;
    };
    // A missing key is a first start: nothing has changed and 11 is stored. Values below 2, even
    // negative ones, give 1; a stored 2 gives 2; 3, 5 and 10 give 3; all of these end at 11. From
    // 11 on the result is 0 and the stored number stays, so 12 is not lowered.
    const std::vector<Case> cases = {
        {std::nullopt, 0, 11}, {-3, 1, 11}, {0, 1, 11}, {1, 1, 11}, {2, 2, 11}, {3, 3, 11}, {5, 3, 11},
        {10, 3, 11},           {11, 0, 11}, {12, 0, 12}};
    for (const auto& c : cases) {
        testsupport::TempFolder data;
        engine::World world;
        // Every case has its own folder, so that the version written by one case is not found by
        // the next; the first case depends on finding none.
        engine::Paths::setPersistentData(data.path());
        if (c.stored) engine::Prefs::setInt("gameversion", *c.stored);
        // The -99 only labels the missing key in a failure message; it is never stored.
        EXPECT_EQ(MenuInstantiator::migrateContentVersion(), c.changed) << c.stored.value_or(-99);
        EXPECT_EQ(engine::Prefs::getInt("gameversion"), c.after) << c.stored.value_or(-99);
    }
}

TEST_F(BootTest, AFirstStartBuildsTheRegistryAndOpensTheMainMenuAfterThePermitLoad) {
    ASSERT_TRUE(bootToMainMenu());
    EXPECT_EQ(world.activeScene(), 1);
    EXPECT_EQ(engine::Prefs::getInt("gameversion"), 11);
    EXPECT_EQ(MenuInstantiator::isVersionChanged, 0);
    EXPECT_FALSE(noticeShown());

    // the permit load has applied the saved states before the first screen opened, and the
    // main menu's permit check has bought the free permits
    EXPECT_TRUE(permitsLoadedAtMenu);
    EXPECT_TRUE(freePermitOwnedAtMenu);

    // the registry and what hangs below its object
    engine::Object* registry = engine::Object::find("MainController");
    ASSERT_NE(registry, nullptr);
    EXPECT_TRUE(registry->isPersistent());
    // Only the presence of the listed names is required, so further children do not break the
    // test.
    const auto names = childNames(*registry);
    for (const char* name :
         {"AssetInstaller", "mainCanvas", "assetBundleDownload", "GameData", "gameInfoAssetBundle",
          "AllAssetManager", "PermitManager", "GameService", "GooglePlayService", "PlayerDetails"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_TRUE(MainController::assetInstaller && MainController::assetBundleDownload &&
                MainController::dynamicLoad && MainController::GameInfoAssetBundle &&
                MainController::localizationManager && MainController::permitController &&
                MainController::playerDetails && MainController::gameService &&
                MainController::googlePlayService && MainController::adObject && MainController::playerdata &&
                MainController::playerHistory && Game::gameData);
    ASSERT_NE(catalogue(), nullptr);
    EXPECT_EQ(catalogue()->object().childCount(), 6) << "the game-info object and the five info objects";
    EXPECT_EQ(catalogue()->serverLinks, ContentMirrors::defaults());
    // Compares addresses: the registry must point at the catalogue's own engine info, not at a
    // second instance that an update would leave behind.
    EXPECT_EQ(MainController::engineInfo.get(), catalogue()->info<EngineInfo>(AssetBundleType::engine));
    EXPECT_TRUE(MainController::routeInfo && MainController::coachinfo);
    EXPECT_EQ(freightDieselVersion(), 1);

    // the loading captions in their order, the last one blank
    ASSERT_GE(captions.size(), 3u);
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Initialising"), captions.end());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Setting up"), captions.end());
    EXPECT_EQ(captions.back(), "");
    EXPECT_EQ(engine::ContentPackage::maximumCacheBytes(), 629000000u);
    EXPECT_EQ(engine::QualitySettings::current().targetFrameRate, -1);
    EXPECT_EQ(engine::QualitySettings::current().vSyncCount, 0);
    EXPECT_TRUE(MenuInstantiator::screenNeverSleeps);
    EXPECT_EQ(engine::Url::current().openCount(), 0u) << "no crash report";
}

TEST_F(BootTest, BuiltInInfoObjectsCostNoFrame) {
    world.loadScene(0);
    // the frame that creates the scenario record also completes the catalogue and asks for scene 1
    ASSERT_TRUE(world.runUntil([] { return engine::Object::find("GameData") != nullptr; }, 20));
    ASSERT_NE(catalogue(), nullptr);
    for (const auto& info : catalogue()->Infos) EXPECT_TRUE(info);
    EXPECT_TRUE(catalogue()->gameInfo);
    // Scene 1 has been requested but not yet entered.
    EXPECT_TRUE(world.sceneLoadPending());
}

TEST_F(BootTest, AnOldContentVersionDeletesEveryStoredPackageAndShowsTheNotice) {
    const std::vector<std::string> stored = {
        "info/gameinfo_velmora.assetBundles", "info/engineinfo.assetBundles",
        "engines/freight_diesel.assetBundles", "payloads/timber.assetBundles"};
    storeOnDevice(stored);
    // With 5 stored the migration returns 3, and the boot then has to remove the packages before
    // it loads any info object. The stored engine info would give version 2, so the 1 expected
    // below shows that it was not used.
    engine::Prefs::setInt("gameversion", 5);
    ASSERT_TRUE(bootToMainMenu());
    for (const auto& f : stored) EXPECT_FALSE(onDevice(f)) << f;
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(MenuInstantiator::isVersionChanged, 3);
    EXPECT_EQ(engine::Prefs::getInt("gameversion"), 11);
    EXPECT_EQ(freightDieselVersion(), 1) << "the info objects come from the built-in resources again";
    EXPECT_EQ(catalogue()->object().childCount(), 6) << "the replaced info objects are gone";
    EXPECT_TRUE(permitsLoadedAtMenu);
}

TEST_F(BootTest, StoredInfoPackagesAreLoadedAndOneThatFailsFallsBackToTheBuiltIn) {
    // a valid stored engine info package (the update) is used ...
    storeOnDevice({"info/engineinfo.assetBundles"});
    // ... and a stored game-info package that cannot be read falls back to the built-in object
    std::filesystem::create_directories(data.path() / "assets/info");
    ASSERT_TRUE(engine::Files::writeAtomic(data.path() / "assets/info/gameinfo_velmora.assetBundles",
                                           std::string("truncated garbage")));
    // With 11 stored the migration returns 0, so both packages are still there when the boot tries
    // to load them.
    engine::Prefs::setInt("gameversion", 11);
    engine::LogCapture log;
    ASSERT_TRUE(bootToMainMenu());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "failed to load"));
    // Version 2 exists only in the stored package, so the broken game info did not push the engine
    // info back to its built-in form.
    EXPECT_EQ(freightDieselVersion(), 2);
    EXPECT_TRUE(onDevice("info/engineinfo.assetBundles"));
    EXPECT_FALSE(noticeShown());
    // The failed load must leave no instance in the list and no download state behind.
    EXPECT_TRUE(MainController::assetBundleDownload->InstanceList.empty());
    EXPECT_EQ(MainController::assetInstaller->downloadstate, AssetDownloadState::Not_downloading);
}

TEST_F(BootTest, ARunWithTheScenarioRecordPresentOpensTheMenuAtOnce) {
    engine::Object* earlier = world.createObject("GameData");
    earlier->addComponent<GameData>();
    // Loading scene 0 would otherwise remove the object before the boot could find it.
    earlier->dontDestroyOnLoad();
    ASSERT_TRUE(bootToMainMenu());
    EXPECT_EQ(engine::Object::find("assetBundleDownload"), nullptr);
    EXPECT_FALSE(MainController::allAssetManager);
    EXPECT_EQ(engine::Prefs::hasKey("gameversion"), false) << "the migration does not run again";
}

TEST_F(BootTest, BootFailuresGoToTheCrashReportAndTheMenuSceneStillOpens) {
    testsupport::TempFolder empty;
    engine::Paths::setResources(empty.path());  // no built-in resources at all
    engine::LogCapture log;
    world.loadScene(0);
    EXPECT_NO_THROW(
        world.runUntil([&] { return world.activeScene() == 1 && MenuController::secondStartDone; }, 120));
    EXPECT_EQ(world.activeScene(), 1);
    EXPECT_GE(engine::Url::current().openCount(), 2u)
        << "the boot's and the second start's failures are mailed";
    EXPECT_TRUE(engine::Url::current().opened()[0].starts_with("mailto:"));
}

// --- the check for newer info packages

namespace {
struct UpdateCheckTest : BootTest {
    testsupport::TempFolder mirror;
    MenuInstantiator* check = nullptr;

    UpdateCheckTest() {
        contenttest::buildSamplePackages(mirror.path());
        // Keeps the migration in the boot from changing anything, which leaves a stored package in
        // place for the update check.
        engine::Prefs::setInt("gameversion", 11);
    }
    // Boots, then gives the check a boot component of its own (disabled, so that it does not boot
    // again) and points the catalogue at the mirror folder.
    void bootWithMirror() {
        ASSERT_TRUE(bootToMainMenu());
        // Can only be set after the boot, because the boot creates the catalogue and fills in the
        // default links.
        catalogue()->serverLinks = {"file://" + mirror.path().string() + "/"};
        check = world.createObject("UpdateCheck")->addComponent<MenuInstantiator>();
        check->setEnabled(false);
    }
    // Stores a check time that lies the given hours in the past, in the serialized form the check
    // reads. For 24 hours that is 86400 seconds, converted to ticks and subtracted from the device
    // clock.
    void stamp(double hoursAgo) {
        TimeCalculation t;
        t.storedTime =
            engine::Timestamp{DeviceClock::now().ticks -
                              static_cast<std::int64_t>(hoursAgo * 3600.0 * TimeSpan::ticksPerSecond)};
        engine::Prefs::setString("stored_time", t.Serialize(t));
    }
    // A negative result means that the stored text could not be decoded.
    double stampAgeHours() const {
        auto t =
            SerializationCorvantis::DeSerialize<TimeCalculation>(engine::Prefs::getString("stored_time"));
        return t ? (*t)->getDifference().totalHours() : -1.0;
    }
    // DownloadAssets may decline to start, so an empty handle counts as finished just like a
    // routine that has stopped running. The result therefore says that the check ended within 300
    // frames, not that it succeeded.
    bool runCheck() {
        check->DownloadAssets();
        return world.runUntil(
            [&] { return !check->downloadAssets || !world.isRunning(check->downloadAssets); }, 300);
    }
    // The mirror's engine info package with another supported version for the freight diesel.
    void supportedVersion(int v) {
        const auto file = mirror.path() / "info/engineinfo.assetBundles";
        auto contents = engine::ContentPackage::decode(*engine::Files::readBytes(file));
        std::string& json = contents->assets[0].data;
        const std::string id = "\"id\": 1002,";
        // The inner search finds the freight diesel's id and the outer one takes the first
        // supported version after it, so other engines stay untouched. If the id is missing, the
        // outer search starts at npos and fails too, which the assertion catches.
        auto at = json.find("\"supported_bundle_version\": 1", json.find(id));
        ASSERT_NE(at, std::string::npos);
        // 29 is the length of the searched text including its final 1, so key and value are
        // replaced together.
        json.replace(at, 29, "\"supported_bundle_version\": " + std::to_string(v));
        ASSERT_TRUE(engine::Files::writeAtomic(file, engine::ContentPackage::encode(*contents)));
    }
};
}  // namespace

TEST_F(UpdateCheckTest, TheCheckRunsAtMostEveryTwoDays) {
    bootWithMirror();
    // One day is inside the two-day limit: no routine starts, and the age still above 23 hours
    // shows that a refused check does not renew the stamp. The 72 hours further down are past the
    // limit.
    stamp(24.0);
    check->DownloadAssets();
    EXPECT_FALSE(check->downloadAssets);
    EXPECT_GT(stampAgeHours(), 23.0);

    stamp(72.0);
    ASSERT_TRUE(runCheck());
    EXPECT_LT(stampAgeHours(), 1.0) << "re-stamped";
    EXPECT_EQ(freightDieselVersion(), 2);
}

// The engine kind's info package changed: it replaces the current one, and the stored freight
// diesel package (version 1, the update is 2) counts as an update; it is deleted when the update
// no longer supports version 1, else marked.
void checkUpdate(UpdateCheckTest& t, int supported, bool keepsPackage) {
    // Changes only the info package in the mirror. The engine package stored next comes from a
    // fresh sample set, and the boot still uses the built-in info until the check runs.
    t.supportedVersion(supported);
    t.storeOnDevice({"engines/freight_diesel.assetBundles"});
    t.bootWithMirror();
    // These handles turn false once their object is destroyed, so they can be tested after the
    // update, where a plain pointer would dangle.
    const engine::Ref<engine::Object> oldEngineInfo = t.catalogue()->Infos[0];
    const engine::Ref<engine::Object> oldGameInfo = t.catalogue()->gameInfo;
    ASSERT_TRUE(t.runCheck());
    t.world.runFrame();

    EXPECT_EQ(t.freightDieselVersion(), 2);
    EXPECT_FALSE(oldEngineInfo) << "the current info object is destroyed";
    EXPECT_FALSE(oldGameInfo);
    ASSERT_TRUE(t.catalogue()->gameInfo);
    EXPECT_EQ(t.catalogue()->gameInfo->parent(), &t.catalogue()->object());
    // Still one game-info object and five info objects: the new ones replace the old instead of
    // being added beside them.
    EXPECT_EQ(t.catalogue()->object().childCount(), 6);
    // One flag per info kind, in the order of Infos. Only the engine entry is true, as no other
    // kind has changed.
    EXPECT_EQ(t.check->downloadInfoCheck, (std::vector<bool>{true, false, false, false, false}));
    // The count is 1 in both variants, so a package that gets deleted counts as an update as well.
    EXPECT_EQ(MenuInstantiator::UpdateCount, 1);
    EXPECT_EQ(engine::Prefs::getInt("updateCount"), 1);
    EXPECT_EQ(engine::Prefs::getInt("engine"), 9001);
    EXPECT_EQ(t.onDevice("engines/freight_diesel.assetBundles"), keepsPackage);
    // The key ends in the asset's id, 1002. A kept package is marked with 1, a deleted one reads
    // as 0.
    EXPECT_EQ(engine::Prefs::getInt("AssetState1002"), keepsPackage ? 1 : 0);
    EXPECT_TRUE(t.onDevice("info/gameinfo_velmora.assetBundles")) << "the downloaded info packages are kept";
    EXPECT_TRUE(t.onDevice("info/engineinfo.assetBundles"));
}

TEST_F(UpdateCheckTest, ACompatibleStoredPackageIsMarkedAsUpdatable) {
    // The update still supports version 1, the stored package's version, so the file stays and is
    // marked.
    checkUpdate(*this, 1, true);
}

TEST_F(UpdateCheckTest, AnIncompatibleStoredPackageIsDeleted) {
    // With 2 as the supported version, the stored version 1 is too old and the file goes.
    checkUpdate(*this, 2, false);
}

TEST_F(UpdateCheckTest, AFailedDownloadStopsTheCheckAndChangesNothing) {
    bootWithMirror();
    // Only this file is missing; the game info is still available in the mirror. Its absence from
    // the device at the end shows that a check that breaks off part-way keeps nothing.
    std::filesystem::remove(mirror.path() / "info/engineinfo.assetBundles");
    engine::LogCapture log;
    ASSERT_TRUE(runCheck());
    EXPECT_FALSE(check->downloadAssets);
    // Still the built-in object from the boot, so the current info is not given up before its
    // replacement has arrived.
    EXPECT_EQ(freightDieselVersion(), 1);
    EXPECT_EQ(MainController::assetInstaller->downloadstate, AssetDownloadState::Not_downloading);
    EXPECT_FALSE(onDevice("info/gameinfo_velmora.assetBundles")) << "the next check sees the update again";
}
