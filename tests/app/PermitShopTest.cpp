// The permit shop end to end, headless, worked through engine::Input: the main menu's button, the
// tabs, the grid and the card clicked by their object names, the back key; content packages come
// from the local test server as the game's two mirrors.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/career/CareerScreenController.h"
#include "tests/app/PermitShopProgram.h"

// Follows the card's one action button as its meaning changes with the permit's state, from Unlock
// through Download to Delete and back to Download. It ends with a restart that must find the shop
// where it was left.
TEST_F(PermitShop, UnlocksForGemsDownloadsAndDeletesAndRemembersItsPlace) {
    richPlayer();
    ASSERT_EQ(permit(402).state, PermitState::purchased) << "free at its level once the main menu opened";
    openShop();
    EXPECT_EQ(shop().currentCategory, PermitCategory::Feature) << "nothing stored: the first tab";
    program->click({"Permit", "Tabs", "Loco", "Button"});
    ASSERT_EQ(shop().currentCategory, PermitCategory::Loco);
    // Purchased with a package missing comes first.
    ASSERT_FALSE(shop().temp_sample.empty());
    EXPECT_EQ(shop().temp_sample[0]->permitId, 402);

    program->click({"Permit", "Grid", "Regional Set"});
    EXPECT_EQ(action(), "Unlock");
    EXPECT_EQ(actionValue(), "5 GEMS");
    program->click({"Permit", "Card", "Action"});
    EXPECT_EQ(permit(403).state, PermitState::purchased);
    // The profile started with 10 gems and the permit cost 5, which leaves 5.
    EXPECT_EQ(profile().availableGems, 5);

    program->click({"Permit", "Grid", "Freight Diesel"});
    ASSERT_EQ(action(), "Download");
    EXPECT_EQ(actionValue(), "14.5 MB");
    const AssetBundleClass& diesel = *MainController::allAssetManager->GetAssetFromID(1002);
    ASSERT_FALSE(diesel.isOnDevice());
    // The package's transfer holds (from either mirror) until the refusals below are checked,
    // however quickly the local server would answer.
    const std::string link1 = "/mirror1/" + std::string(ContentMirrors::folderPath) + diesel.server_link;
    const std::string link2 = "/mirror2/" + std::string(ContentMirrors::folderPath) + diesel.server_link;
    server->stallAfter(link1, 0);
    server->stallAfter(link2, 0);
    program->click({"Permit", "Card", "Action"});
    EXPECT_TRUE(MenuProgram::at({"Permit", "Card", "Progress"}).activeInHierarchy());
    EXPECT_EQ(MenuProgram::label({"Permit", "Card", "Progress", "Package"}), "Freight Diesel");
    // Navigation is refused while the queue downloads.
    program->click({"Permit", "Tabs", "Feature", "Button"});
    program->escape();
    EXPECT_EQ(program->ui()._currentScreenNames, ScreenNames::permit);
    EXPECT_EQ(shop().currentCategory, PermitCategory::Loco);
    server->release(link1);
    server->release(link2);
    // Real time passes between the frames, so the server's answer comes long before the stall limit.
    ASSERT_TRUE(testsupport::pumpUntil(
        *program->world, [] { return !MainController::assetInstaller->downloading(); },
        std::chrono::seconds(30), std::chrono::milliseconds(2)));
    program->frames(3);
    EXPECT_EQ(MenuProgram::label({"Permit", "Card", "Progress", "Percent"}), "100%");
    EXPECT_EQ(MenuProgram::label({"Permit", "Card", "Progress", "Size"}), "14.5 MB /14.5 MB");
    EXPECT_TRUE(diesel.isOnDevice());
    EXPECT_EQ(action(), "Delete");
    EXPECT_EQ(actionValue(), "14.5 MB");
    // Either mirror may have been drawn for the package, so the requests to both are added up. A
    // sum of one shows that the held transfer was neither asked for again nor moved to the other
    // mirror.
    EXPECT_EQ(server->requestCount(link1) + server->requestCount(link2), 1u);

    program->click({"Permit", "Card", "Action"});
    EXPECT_FALSE(diesel.isOnDevice());
    EXPECT_EQ(action(), "Download");
    // Read after the deletion and just before leaving, so it is the place the shop has to
    // remember.
    const int position = shop().currentPermitButton;

    program->escape();
    EXPECT_EQ(program->ui()._currentScreenNames, ScreenNames::mainmenu);
    EXPECT_FALSE(PermitScreenController::ispermit);

    // The new program shares only the data folder with the old one. An unused profile opens on the
    // Feature tab, as seen above, so finding Loco here shows that the place was read back from
    // storage.
    start();
    openShop();
    EXPECT_EQ(shop().currentCategory, PermitCategory::Loco);
    EXPECT_EQ(shop().currentPermitButton, position);
}

// Next on a train that is not bought leads to the shop with that train selected. The shop must
// also remember where it was entered from, because Escape has to return to the drive screen and
// not to the main menu.
TEST_F(PermitShop, ALockedLocomotiveOpensTheShopOnItAndBackReturnsToTheFreeDrivePage) {
    program->click({"DriveButton"});
    program->click({"Drive", "Train", "Grid", "Card2"});  // the regional set, not bought
    program->click({"BottomBar", "NextGroup", "Next"});
    ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::permit);
    EXPECT_EQ(PermitScreenController::previousScreenValue, 2);
    EXPECT_EQ(shop().currentCategory, PermitCategory::Loco);
    EXPECT_EQ(shop().currentPermit->permitId, 403);
    EXPECT_EQ(MenuProgram::label({"Permit", "Card", "Name"}), "Regional Set");
    program->escape();
    EXPECT_EQ(program->ui()._currentScreenNames, ScreenNames::drive);
}

TEST_F(PermitShop, ARewardedVideoUnlocksThePermitItWasOfferedFor) {
    // The permit costs 5 gems and the player has none, but the level is met and a reward is due,
    // so the card offers a video instead of the purchase. These values are set before the shop
    // opens, so the card is first drawn with them.
    profile().availableGems = 0;
    profile().driverLevel = 5;
    profile().isRewardAds = true;
    openShop();
    program->click({"Permit", "Tabs", "Loco", "Button"});
    program->click({"Permit", "Grid", "Regional Set"});
    ASSERT_EQ(action(), "Watch Ad to unlock");
    program->click({"Permit", "Card", "Action"});
    program->frames(3);
    EXPECT_EQ(permit(403).state, PermitState::purchased);
    // The reward is used up by the unlock: the flag is cleared and the count starts again from
    // zero.
    EXPECT_FALSE(profile().isRewardAds);
    EXPECT_EQ(profile().rewardAdsCount, 0.0f);
    EXPECT_NE(action(), "Watch Ad to unlock");
}

// The career screen and the shop share one side panel, which moves from one parent to the other.
// The test keeps a reference to the panel and clicks the same buttons on both screens, where
// button 0 leads to the map, 1 to the profile and 2 to the shop.
TEST_F(PermitShop, FromTheCareerScreenTheShopTakesItsSidePanelAndItsMapTabLeadsBack) {
    program->click({"CareerButton"});
    ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::career);
    // The cast is to a reference, so a screen of another type throws and fails the test here
    // instead of giving a null pointer.
    auto& career = dynamic_cast<CareerScreenController&>(*program->ui().screen(ScreenNames::career));
    engine::Object& panel = career.sideSelection->object();
    program->click(career.careerCategoryButtons[2]->object());
    ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::permit);
    EXPECT_EQ(panel.parent(), &shop().object());
    EXPECT_TRUE(panel.activeInHierarchy());
    EXPECT_FALSE(shop().careerTabs->activeSelf()) << "one row of side tabs";
    EXPECT_TRUE(shop().yellowBG->activeSelf());
    // The grid stands clear of the side panel.
    const engine::Rect side = engine::RectTransform::screenRectOf(panel, engine::Rect{0, 0, 1280, 720});
    const engine::Rect first = engine::RectTransform::screenRectOf(shop().permitButtons.at(0)->object(),
                                                                   engine::Rect{0, 0, 1280, 720});
    EXPECT_GT(first.x, side.x + side.width);

    program->click(career.careerCategoryButtons[0]->object());
    EXPECT_EQ(program->ui()._currentScreenNames, ScreenNames::career);
    EXPECT_NE(panel.parent(), &shop().object()) << "the career screen took its panel back";
    EXPECT_EQ(career.currentCareerSubMenu, CareerSubScreenNames::map);

    // The shop's profile tab opens the career screen on its profile page.
    program->click(career.careerCategoryButtons[2]->object());
    ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::permit);
    program->click(career.careerCategoryButtons[1]->object());
    EXPECT_EQ(program->ui()._currentScreenNames, ScreenNames::career);
    EXPECT_EQ(career.currentCareerSubMenu, CareerSubScreenNames::profile);
}
