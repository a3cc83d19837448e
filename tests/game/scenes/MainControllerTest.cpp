/*
 * Drives MainController in a small world, partly through frames that run its start routine and key
 * handling, partly by calling its functions directly. What it sets up is read back through static
 * members, so the tests compare those with the objects and values they created. The last test
 * leaves the controller aside and follows a timed event from a publishing component to a listener.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/services/Ads.h"
#include "engine/services/Analytics.h"
#include "game/core/OptionsData.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveTextFile.h"
#include "game/core/SubscribingClass.h"
#include "tests/support/ContentTestSupport.h"

using contenttest::GameWorldTest;

namespace {
// Looks at root objects only, which is enough for the ad object because it has no parent.
int objectsNamed(engine::World& world, const std::string& name) {
    int n = 0;
    for (engine::Object* o : world.rootObjects()) n += o->name == name ? 1 : 0;
    return n;
}
}  // namespace

TEST_F(GameWorldTest, TheStartRoutineSetsUpTheRegistryInItsFirstFrame) {
    // Written before the controller gets its frame, since the start routine reads the saved
    // options there; the 4 must come back through optionData.
    OptionsData saved;
    saved.language = 0;
    saved.OptionSubMenuSelection = 4;
    ASSERT_TRUE(SaveTextFile::SaveData("OptionData", saved));
    auto* texts = world.createObject("LocalizationManager")->addComponent<LocalizationManager>();
    engine::Object* registry = world.createObject("MainController");
    registry->addComponent<MainController>();
    world.runFrame();
    EXPECT_TRUE(registry->isPersistent());
    ASSERT_TRUE(MainController::assetInstaller);
    EXPECT_EQ(MainController::assetInstaller->object().parent(), registry);
    EXPECT_EQ(MainController::localizationManager.get(), texts);
    EXPECT_EQ(MainController::optionData->OptionSubMenuSelection, 4);
}

TEST_F(GameWorldTest, AdvertisementsAreCreatedOnceAndLaterCallsHideTheBanner) {
    auto* registry = world.createObject("MainController")->addComponent<MainController>();
    registry->AdScriptInit();
    ASSERT_TRUE(MainController::adObject);
    EXPECT_FALSE(AdScript::adscriptInit);
    EXPECT_TRUE(MainController::adObject->object().isPersistent());
    EXPECT_EQ(MainController::adObject->object().parent(), nullptr) << "an object of its own";

    auto& ads = engine::Ads::current();
    // Gives the second AdScriptInit call a requested and loaded banner to hide.
    ads.showBanner();
    ads.load(engine::AdKind::Banner);
    world.runFrame();
    registry->AdScriptInit();
    EXPECT_EQ(objectsNamed(world, MainController::adObject->object().name), 1);
    EXPECT_FALSE(ads.isBannerVisible());
}

TEST_F(GameWorldTest, AnalyticsLoggerAndTheDeveloperKey) {
    MainController::AnalyticsScreen("Drive", "Loco");
    const auto* event = engine::Analytics::current().last();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->name, "Drive");
    // The second argument arrives as a parameter key with an empty value.
    EXPECT_EQ(event->parameters, (engine::AnalyticsParameters{{"Loco", ""}}));

    MainController::playerdata = std::make_shared<PlayerData>();
    auto& p = *MainController::playerdata;
    p.playerXp = 12;
    p.driverLevel = 3;
    p.availableCredits = 40;
    p.availableGems = 5;
    {
        engine::LogCapture log;
        MainController::Logger();
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text,
                  "maincontroller: playerxp12   drivelevel3   availablecredits40   availablegems5");
    }

    world.createObject("MainController")->addComponent<MainController>();
    auto& input = engine::Input::of(world);
    // The order matters: a developer press leaves 100 and 10000 behind, so the ordinary press has
    // to be checked first. The release and its frame make the second press a new one.
    for (bool developer : {false, true}) {
        world.setDeveloper(developer);
        input.pressKey(engine::Key::B);
        world.runFrame();
        input.releaseKey(engine::Key::B);
        world.runFrame();
        EXPECT_EQ(p.driverLevel, developer ? 100 : 3);
        EXPECT_EQ(p.availableCredits, developer ? 10000 : 40);
        EXPECT_EQ(p.availableGems, developer ? 10000 : 5);
    }
}

TEST_F(GameWorldTest, TheDemonstrationEventFiresOnceAfterThreeSeconds) {
    world.createObject("Publisher")->addComponent<SubscribedClass>();
    world.createObject("Listener")->addComponent<SubscribingClass>();
    engine::LogCapture log;
    // At sixty frames a second, 170 frames are about 2.83 s and the further 20 reach 3.17 s,
    // either side of the three seconds.
    world.runFrames(170);
    EXPECT_FALSE(log.contains("event fired"));
    world.runFrames(20);
    EXPECT_TRUE(log.contains("event fired\t10"));
    EXPECT_FALSE(SubscribedClass::Myevent.hasSubscribers()) << "the handler unsubscribed itself";
}
