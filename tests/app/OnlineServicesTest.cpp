// The game services in the program's menus, worked by clicks: the main menu's sign-in and its cloud
// pass, the career screen's driver profile page (rows, bar, designation, its buttons and the
// leaderboard submissions), the settings' cloud Save and the community screen's leaderboards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/GameServices.h"
#include "engine/ui/Dialogs.h"
#include "engine/ui/Image.h"
#include "game/career/CareerScreenController.h"
#include "game/content/GameService.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "tests/app/MenuProgram.h"

namespace {

struct OnlineServices : ::testing::Test {
    testsupport::TempFolder data;
    std::unique_ptr<MenuProgram> program;

    engine::GameServices& services() { return engine::GameServices::current(); }
    std::size_t submitted() { return services().submissions().size(); }
    std::int64_t progress(const char* record) {
        auto s = services().storedSnapshot(record);
        return s ? s->progressValue : -1;
    }
    void boot() {
        program = std::make_unique<MenuProgram>(data);
        ASSERT_TRUE(program->bootToMainMenu());
    }
    // The profile as a driver at level 1 with 75 points of experience after some driving.
    static void driveSome() {
        PlayerData& p = *MainController::playerdata;
        p.driverLevel = 1;
        p.playerXp = 75;
        p.milesDriven = 1999;
        p.totalPlayableTime = 25 * 3600;
        p.topSpeed = 100;
        p.simulationCompleted = 6;
        p.playerName = "Ada";
    }
    void openProfile() {
        program->click({"CareerButton"});
        ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::career);
        program->frames(3);
        program->click({"ProfileTab"});
        ASSERT_EQ(CareerScreenController::instance()->currentCareerSubMenu, CareerSubScreenNames::profile);
    }
    void careerToMainMenu() {
        program->escape();  // the profile: back to the map
        program->escape();  // the map: the quit box
        program->click({"ExitContainer", "Panel", "Yes"});
        ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::mainmenu);
    }
    static std::string row(const char* name) { return MenuProgram::label({"ProfileStats", name, "Value"}); }
};

TEST_F(OnlineServices, SignInProfileCloudSaveAndLeaderboardsByClicks) {
    boot();
    // The main menu signs in by itself on its first opening; the sign-in submits the five scores
    // twice each and runs the cloud pass.
    ASSERT_TRUE(program->world->runUntil([&] { return progress("CareerData") == 1; }, 60));
    EXPECT_TRUE(services().isSignedIn());
    EXPECT_EQ(services().signInRequests(), 1u);
    EXPECT_EQ(submitted(), 10u);
    for (const char* record : {"PlayerData", "PermitData", "CareerData"}) {
        EXPECT_EQ(progress(record), 1) << record;
        EXPECT_FALSE(services().storedSnapshot(record)->bytes.empty()) << record;
    }
    for (const char* record : {"OptionData", "DriverData"}) {
        ASSERT_TRUE(services().storedSnapshot(record)) << record;
        EXPECT_TRUE(services().storedSnapshot(record)->bytes.empty()) << record;
    }

    // Career, profile tab: the page shows the profile and submits its scores again.
    driveSome();
    openProfile();
    EXPECT_EQ(row("Row0"), "6");
    EXPECT_EQ(row("Row2"), "1kms");
    EXPECT_EQ(row("Row5"), "1hours");
    EXPECT_EQ(row("Row6"), "124.28mph");  // in the default unit, as the heads-up display showed it
    EXPECT_EQ(MenuProgram::label({"DriverCard", "Name"}), "Ada");
    EXPECT_EQ(MenuProgram::label({"DriverCard", "Designation"}), "TRAINEE");
    EXPECT_EQ(MenuProgram::label({"DriverCard", "Xp"}), "75XP");
    EXPECT_EQ(MenuProgram::label({"DriverCard", "Badge", "Level"}), "1");
    EXPECT_FLOAT_EQ(
        MenuProgram::at({"DriverCard", "Bar", "Fill"}).getComponent<engine::Image>()->fillAmount(), 0.5f);
    ASSERT_EQ(submitted(), 20u);
    EXPECT_EQ(services().submissions()[10].leaderboardId, GameService::leaderboardId("MilesDriven"));
    EXPECT_EQ(services().submissions()[10].score, 1999);

    // Opened again (map, then profile), a row with a leaderboard opens the list once; a row
    // without one opens nothing.
    MainController::playerdata->driverLevel = 2;  // the same experience fills a quarter of the bar
    program->click({"MapTab"});
    program->click({"ProfileTab"});
    EXPECT_EQ(submitted(), 30u);
    EXPECT_FLOAT_EQ(
        MenuProgram::at({"DriverCard", "Bar", "Fill"}).getComponent<engine::Image>()->fillAmount(), 0.25f);
    program->click({"ProfileStats", "Row3"});
    EXPECT_EQ(services().leaderboardShows(), 0u);
    program->click({"ProfileStats", "Row2"});
    EXPECT_EQ(services().leaderboardShows(), 1u);
    EXPECT_TRUE(services().leaderboardPanelOpen());
    services().closeLeaderboardPanel();

    // The page's Save runs the cloud pass.
    program->click({"ProfileServices", "Save"});
    program->frames(4);
    EXPECT_EQ(progress("PlayerData"), 2);
    careerToMainMenu();

    // Settings, the cloud page's Save.
    program->click({"SettingsButton"});
    program->click({"Cloud", "Save"});
    program->frames(4);
    EXPECT_EQ(progress("PlayerData"), 3);
    program->escape();
    ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::mainmenu);

    // Community, LeaderBoard: the list; signed out, the toast.
    program->click({"CommunityButton"});
    program->click({"Community", "LeaderBoard"});
    EXPECT_EQ(services().leaderboardShows(), 2u);
    EXPECT_TRUE(services().leaderboardPanelOpen());
    services().closeLeaderboardPanel();
    program->frames(2);
    services().setSignedIn(false);
    program->click({"Community", "LeaderBoard"});
    ASSERT_TRUE(engine::Dialogs::instance().currentDialog());
    EXPECT_EQ(engine::Dialogs::instance().currentDialog()->message, "Please Login In Your Account");
    EXPECT_EQ(services().leaderboardShows(), 2u);
}

TEST_F(OnlineServices, SignedOutTheProfileSubmitsNothingUntilItsSignInButton) {
    boot();
    ASSERT_TRUE(program->world->runUntil([&] { return progress("CareerData") == 1; }, 60));
    services().setSignedIn(false);  // signed out by the control surface
    const std::size_t before = submitted();
    openProfile();
    EXPECT_EQ(submitted(), before);
    program->click({"ProfileStats", "Row2"});  // the list is asked for, and refused signed out
    EXPECT_FALSE(services().leaderboardPanelOpen());

    program->click({"ProfileServices", "SignIn"});
    ASSERT_TRUE(program->world->runUntil([&] { return progress("PlayerData") == 2; }, 60));
    EXPECT_EQ(submitted(), before + 10) << "the sign-in reaches the profile page once";
    program->click({"ProfileServices", "LeaderBoard"});
    EXPECT_TRUE(services().leaderboardPanelOpen());
}

}  // namespace
