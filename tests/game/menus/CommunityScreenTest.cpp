// The community screen's buttons and the coming-soon feed: its entry format and its fetch from the
// web services' host.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/services/GameServices.h"
#include "engine/services/Url.h"
#include "engine/ui/Dialogs.h"
#include "game/content/GameService.h"
#include "game/core/GooglePlayService.h"
#include "game/core/MainController.h"
#include "game/core/WebServices.h"
#include "game/menus/ComingSoonFeature.h"
#include "game/menus/CommunityScreenController.h"
#include "game/menus/MenuController.h"
#include "game/menus/MenuScene.h"
#include "tests/support/ContentTestSupport.h"
#include "tests/support/LocalHttpServer.h"

namespace {

// A missing key and an empty field both give an empty string, so a caller cannot tell the two
// apart from the result. The key is passed with its colon.
TEST(ComingSoonFeed, AKeysValueRunsToTheFirstBarOrTheEntrysEnd) {
    struct Case {
        const char* entry;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"ID:7|NAME:Velmora|Credits:20", "ID:", "7"},        // the key first; later fields do not change it
        {"ID:7|NAME:Velmora|Credits:20", "Credits:", "20"},  // the last field ends with the entry
        {"NAME:|ID:3", "NAME:", ""},                         // a key followed by "|"
        {"Feature:Snow|NAME:x", "NAME:", "x"},               // the order of the fields is free
        {"ID:1|NAME:x", "VersionNumber:", ""},               // a missing key
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComingSoonFeature::getDataValue(c.entry, c.key), c.value) << c.entry;
}

// Builds the whole menu scene, adds the two service components that MainController points to and
// opens the community page, so that a test starts with the page's buttons ready to click.
struct CommunityTest : contenttest::GameWorldTest {
    UIManager* ui = nullptr;
    CommunityScreenController* screen = nullptr;
    engine::GameServices& services = engine::GameServices::current();

    CommunityTest() {
        MenuScene::registerTypes();
        ui = MenuScene::build(world);
        MenuController::ui_manager = ui;
        MainController::googlePlayService =
            world.createObject("GooglePlayService")->addComponent<GooglePlayService>();
        MainController::gameService = world.createObject("GameService")->addComponent<GameService>();
        world.runFrame();
        ui->ShowScreen(ScreenNames::community);
        // The cast gives null if the slot holds another kind of screen, which is why the button
        // test asserts on the pointer before its first click.
        screen = dynamic_cast<CommunityScreenController*>(
            ui->MenuScreens[static_cast<int>(ScreenNames::community)].get());
    }
    // Clicks a button by its index and runs two frames before the caller checks the outcome. The
    // index is not checked here, so a test has to assert the size of the list first.
    void click(int k) {
        screen->SupportButtonButtons[static_cast<std::size_t>(k)]->click();
        world.runFrames(2);
    }
};

TEST_F(CommunityTest, TheFourButtonsActOnceEachHoweverOftenTheScreenOpened) {
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->SupportButtonButtons.size(), 4u);
    // Leaving and reopening the page would expose handlers that are bound again on every opening:
    // with two of them on a button, the first click would open two pages and openCount would be 2,
    // not 1.
    ui->ShowScreen(ScreenNames::mainmenu);
    ui->ShowScreen(ScreenNames::community);

    auto& urls = engine::Url::current();
    click(0);
    ASSERT_EQ(urls.openCount(), 1u);
    // The text is searched in its percent-encoded form, where each space has become %20.
    EXPECT_NE(urls.lastOpened().find("Reporting%20Issue%20in%20Velmora%202"), std::string::npos);
    click(1);
    EXPECT_EQ(urls.lastOpened(), CommunityScreenController::kStorePage);
    click(2);
    EXPECT_EQ(urls.lastOpened(), CommunityScreenController::kTesterPage);
    // The total covers buttons 1 and 2 as well, whose checks above look only at the last address
    // and would miss a page opened twice.
    EXPECT_EQ(urls.openCount(), 3u);

    // Signed out (the main menu signed in by itself): the toast instead of the list.
    services.setSignedIn(false);
    click(3);
    ASSERT_TRUE(engine::Dialogs::instance().currentDialog());
    EXPECT_EQ(engine::Dialogs::instance().currentDialog()->message, "Please Login In Your Account");
    EXPECT_FALSE(services.leaderboardPanelOpen());
    engine::Dialogs::instance().hide();

    services.setSignedIn(true);
    click(3);
    EXPECT_TRUE(services.leaderboardPanelOpen());
    // The count is 1 after two clicks on this button, so the signed-out click did not count as a
    // showing.
    EXPECT_EQ(services.leaderboardShows(), 1u);
}

// A local server plays the web host. The settings file names it, the component fetches and splits
// the feed, and the event hands the first entry to the test.
TEST_F(CommunityTest, TheFeedIsFetchedFromTheWebServicesHostAndLogged) {
    testsupport::LocalHttpServer server;
    // Semicolons separate entries and bars separate fields. The second entry lacks most fields and
    // has no closing semicolon, yet it must still count, which makes two details.
    server.serveBytes(
        "/ServerCom/TestApplication/GameDetailFetch.php",
        "ID:1|NAME:Velmora 2|VersionNumber:4.2|Feature:Night freight|ExpectedReleaseDate:2027-03-01|"
        "Credits:500;ID:2|NAME:Other",
        "text/plain");
    // The file is in place before the component is created, so the fetch finds the local host
    // whenever it reads the setting.
    ASSERT_TRUE(engine::Files::writeAtomic(engine::Paths::persistentData() / WebServices::fileName,
                                           "{\"host\": \"" + server.url("/") + "\"}"));
    auto* feed = world.createObject("Feed")->addComponent<ComingSoonFeature>();
    ComingSoonData got;
    // Subscribed before the world is pumped, so the result is not missed. The handler copies the
    // data into got, and a non-empty id there is what ends the wait below.
    feed->comingSoonDataEvent.subscribe([&](const ComingSoonData& d) { got = d; });
    engine::LogCapture log;
    ASSERT_TRUE(testsupport::pumpUntil(world, [&] { return !got.id.empty(); }));
    EXPECT_EQ(got.name, "Velmora 2");
    EXPECT_EQ(got.version, "4.2");
    EXPECT_EQ(got.feature, "Night freight");
    EXPECT_EQ(got.releasingDate, "2027-03-01");
    EXPECT_EQ(got.credits, "500");
    EXPECT_EQ(feed->details.size(), 2u);
    EXPECT_TRUE(log.contains("coming soon: Velmora 2 4.2: Night freight"));
    const auto requests = server.requests();
    // A single request brought both entries. The assertion is fatal because the next line reads
    // the first element.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("id"), "1");
}

TEST_F(CommunityTest, ABrokenWebServicesSettingFallsBackToTheLocalServer) {
    const auto file = engine::Paths::persistentData() / WebServices::fileName;
    // One text for each kind of bad setting: a scheme other than http, an address with a query,
    // and text that is not JSON.
    for (const char* text : {"{\"host\": \"file:///etc/\"}", "{\"host\": \"http://a/b?c\"}", "not json"}) {
        ASSERT_TRUE(engine::Files::writeAtomic(file, std::string(text)));
        // A new capture for each text means that the message must come from this reading and not
        // from an earlier one.
        engine::LogCapture log;
        EXPECT_EQ(WebServices::host(), WebServices::defaultHost) << text;
        EXPECT_TRUE(log.contains("web service settings")) << text;
    }
    (void)engine::Files::remove(file);
    // Reading the host has a side effect: with the file gone, the same call returns the default
    // and also creates the file, as the next check shows.
    EXPECT_EQ(WebServices::host(), WebServices::defaultHost);
    EXPECT_TRUE(engine::Files::exists(file)) << "a missing setting is written with the default";
}

}  // namespace
