/*
 * Checks the mails that FeatureManager builds from device, scenario and profile facts. SendEmail
 * opens a mailto link through engine::Url, where the tests read it back or count the opens. Given
 * a text it sends a crash report, and given a number it picks a support mail. handleException
 * reaches the same path only when exceptionFlag lets it through.
 */
#include <gtest/gtest.h>

#include <string>

#include "SavedRecordFixture.h"
#include "engine/services/Device.h"
#include "engine/services/Toast.h"
#include "engine/services/Url.h"
#include "game/core/FeatureManager.h"
#include "game/core/GameData.h"
#include "game/core/PlayerData.h"

namespace {
struct FeatureManagerTest : SavedRecordTest {
    // All the facts differ from one another, so a value written under the wrong label would show
    // in the report.
    FeatureManagerTest() {
        engine::DeviceFacts facts;
        facts.appVersion = "4.1.0";
        facts.model = "Tab S";
        facts.operatingSystem = "Android 13";
        facts.graphicsDeviceName = "Mali-G78";
        facts.graphicsMemoryMB = 1024;
        facts.systemMemoryMB = 7800;
        facts.processorType = "ARM64";
        facts.screenWidth = 2560;
        facts.screenHeight = 1600;
        facts.refreshRate = 120;
        engine::Device::current().setFacts(facts);
    }
    static std::string link() { return engine::Url::current().lastOpened(); }
};

// The facts set in the fixture's constructor, in report order. The comparison is exact, so a
// change to either has to be made in both.
const std::string kFacts =
    "Game Version: 4.1.0\nScreen Resoution: 2560 x 1600 @ 120Hz\nDevice Model: Tab S\nDevice OS: Android 13"
    "\nGraphics Device Name: Mali-G78\nGraphics Memory Size: 1024\nSystem Memory Size: 7800\nProcessor Type: "
    "ARM64";
}  // namespace

TEST_F(FeatureManagerTest, CrashReportCarriesDeviceAndGameFactsInOrder) {
    GameData* scenario = world.createObject("GameData")->addComponent<GameData>();
    scenario->coach_id = 21;
    scenario->engine_id = 3;
    scenario->starting_station = 101;
    scenario->ending_station = 105;
    // A negative id is written as it is, while a blank is left for a missing scenario record.
    scenario->payloadId = -1;
    Game::gameData = scenario;
    auto profile = std::make_shared<PlayerData>();
    profile->availableCredits = 1500;
    profile->availableGems = 12;
    profile->driverLevel = 7;
    MainController::playerdata = profile;
    // The screen name comes from a replaceable function, so the report can be tested without a
    // menu.
    FeatureManager::currentScreenName = [] { return std::string("permit"); };

    const std::string body = FeatureManager::crashReportBody("boom");
    EXPECT_EQ(
        body,
        kFacts +
            "\n\n\n\n\n\nException: boom"
            "\n\n\n\n\n\nPlayer Setting Info: "
            "\n\n\n\n\n\nGame Setting Info: "
            "\n\nCoachId :21\n\nEngineId : 3\n\nRouteIdStarting : 101\n\nRouteIdEnding : 105"
            "\n\nPayLoad :-1\n\n credits :1500\n\n gems :12\n\n current Screen :permit\n\n DriverLevel :7");

    FeatureManager::SendEmail(std::string("boom"));
    // The body was checked above as plain text, so here it is enough that the link carries the
    // same text escaped.
    EXPECT_EQ(link(), "mailto:support@velmora.example?subject=Exception%20in%20Velmora%202&body=" +
                          FeatureManager::MyEscapeURL(body));
}

TEST_F(FeatureManagerTest, EscapingKeepsTheLinkStructural) {
    // Letters, digits and -._~ pass unchanged; each other byte becomes a percent sign and two hex
    // digits, so '&' turns into %26 and a two-byte character into two such groups.
    EXPECT_EQ(FeatureManager::MyEscapeURL("a b&c=d?e\nf\r\tg"), "a%20b%26c%3Dd%3Fe%0Af%0D%09g");
    EXPECT_EQ(FeatureManager::MyEscapeURL("Az09-._~"), "Az09-._~");
    EXPECT_EQ(FeatureManager::MyEscapeURL("%/+:@"), "%25%2F%2B%3A%40");
    EXPECT_EQ(FeatureManager::MyEscapeURL("\xC3\xA9"), "%C3%A9");  // UTF-8 bytes

    FeatureManager::SendEmail(std::string("Null reference & more\n at Game.Update ()"));
    const std::string l = link();
    const auto query = l.find('?');
    ASSERT_NE(query, std::string::npos);
    const std::string rest = l.substr(query + 1);
    EXPECT_EQ(rest.find(' '), std::string::npos);
    EXPECT_EQ(rest.find('\n'), std::string::npos);
    // A raw '&' from the message would end the body early in the mail program. Both searches
    // giving the same position means that the first one found is the separator.
    EXPECT_EQ(rest.find('&'), rest.find("&body="));  // the only raw '&' separates subject and body
    EXPECT_EQ(rest.find('&', rest.find("&body=") + 1), std::string::npos);
}

TEST_F(FeatureManagerTest, EarlyBootReportWritesMissingFactsEmptyAndNeverThrows) {
    // No scenario record, no profile, no menu yet.
    EXPECT_NO_THROW(FeatureManager::SendEmail(std::string("early")));
    const std::string body = FeatureManager::crashReportBody("early");
    // The labels stay in place with nothing after them, so the report keeps its layout when the
    // records are absent.
    EXPECT_NE(body.find("\n\nCoachId :\n\nEngineId : \n\nRouteIdStarting : \n\nRouteIdEnding : \n\nPayLoad :"
                        "\n\n credits :\n\n gems :\n\n current Screen :\n\n DriverLevel :"),
              std::string::npos);
    EXPECT_EQ(engine::Url::current().openCount(), 1u);

    // A failure while collecting facts must not stop the report, so the open count still rises to
    // 2.
    FeatureManager::currentScreenName = []() -> std::string { throw std::runtime_error("menu gone"); };
    EXPECT_NO_THROW(FeatureManager::SendEmail(std::string("menu gone")));
    EXPECT_EQ(engine::Url::current().openCount(), 2u);

    // A scenario record read after the menus opened, before any drive: its initial ids.
    Game::gameData = world.createObject("GameData")->addComponent<GameData>();
    // An existing record gives 0 for its ids, which tells it apart from the blank written when
    // there is no record.
    EXPECT_NE(FeatureManager::crashReportBody("x").find("\n\nCoachId :0\n\nEngineId : 0"), std::string::npos);
}

// A plain TEST, because the fixture brings a world with it and this case needs none.
TEST(FeatureManagerNoWorldTest, SendEmailWithoutAWorldDoesNothing) {
    EXPECT_NO_THROW(FeatureManager::SendEmail(std::string("no world")));
    EXPECT_NO_THROW(FeatureManager::SendEmail(2));
    EXPECT_NO_THROW(FeatureManager::showToast("x"));
}

TEST_F(FeatureManagerTest, SupportMailsByNumber) {
    // Number 1 carries three device facts, and number 2 adds graphics, memory and processor.
    // Number 3 has no text of its own, yet still opens a mail with empty subject and body.
    FeatureManager::SendEmail(1);
    EXPECT_EQ(link(),
              "mailto:support@velmora.example?subject=Suggestions%20for%20Velmora%202&body=" +
                  FeatureManager::MyEscapeURL("Game Version: 4.1.0\nDevice Model: Tab S\nDevice OS: Android "
                                              "13\n\n\n\n\n\n"));
    FeatureManager::SendEmail(2);
    EXPECT_EQ(
        link(),
        "mailto:support@velmora.example?subject=Reporting%20Issue%20in%20Velmora%202&body=" +
            FeatureManager::MyEscapeURL(
                "Game Version: 4.1.0\nDevice Model: Tab S\nDevice OS: Android 13\nGraphics Device Name: "
                "Mali-G78\nGraphics Memory Size: 1024\nSystem Memory Size: 7800\nProcessor Type: "
                "ARM64\n\n\n\n\n\n"));
    FeatureManager::SendEmail(3);
    EXPECT_EQ(link(), "mailto:support@velmora.example?subject=&body=");
}

TEST_F(FeatureManagerTest, PerFrameFailuresSendNothingWhileTheGateIsClosed) {
    // True means closed: handleException sends nothing while the flag is set, which keeps a
    // failure repeated in each frame from opening a mail each time.
    EXPECT_TRUE(FeatureManager::exceptionFlag);
    FeatureManager::handleException("at TrainPathFinder.getNextSwitch");
    EXPECT_EQ(engine::Url::current().openCount(), 0u);
    FeatureManager::exceptionFlag = false;  // only if something opened the gate
    FeatureManager::handleException("trace");
    EXPECT_EQ(engine::Url::current().openCount(), 1u);
}

TEST_F(FeatureManagerTest, NoticesNeedTheGameServicesObject) {
    // No game-services object is created in this test, so the notice is dropped without an error
    // and the toast history stays empty.
    FeatureManager::showToast("No Internet Connection");
    EXPECT_TRUE(engine::Toast::current().history().empty());
}
