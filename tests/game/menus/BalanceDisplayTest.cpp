/*
 * Checks that changing the player's credits or gems stops at zero, refreshes the menu's counters
 * and stores the profile. The fixture puts new player objects behind MainController's static
 * pointers, and the test adds a UIManager whose text counters are reached through
 * MenuController::ui_manager. Each case sets a starting balance, calls CreditCountChanged once and
 * compares the profile in memory, the counter's text and the reloaded save with the same expected
 * number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Text.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDetails.h"
#include "game/core/PlayerHistory.h"
#include "game/core/SaveTextFile.h"
#include "game/menus/MenuController.h"
#include "game/menus/UIManager.h"
#include "tests/support/ContentTestSupport.h"

// A change of the profile's balance, shown in the menu scene's counters.
namespace {
struct BalanceDisplay : contenttest::GameWorldTest {
    PlayerDetails* details = nullptr;

    BalanceDisplay() {
        MainController::playerdata = std::make_shared<PlayerData>();
        MainController::playerHistory = std::make_shared<PlayerHistory>();
        details = world.createObject("PlayerDetails")->addComponent<PlayerDetails>();
        MainController::playerDetails = details;
        details->Init();
    }
    PlayerData& profile() { return *MainController::playerdata; }
};
}  // namespace

TEST_F(BalanceDisplay, BalancesAreFlooredShownAndSaved) {
    auto* ui = world.createObject("UIManager")->addComponent<UIManager>();
    MenuController::ui_manager = ui;
    auto text = [&](const char* name) { return world.createObject(name)->addComponent<engine::Text>(); };
    engine::Text* credits = text("credits");
    engine::Text* gone = text("gone");
    engine::Text* gems = text("gems");
    engine::Text* level = text("level");
    ui->creditText = {credits, gone};
    ui->gemText = {gems};
    ui->driverLevelText = {level};
    // creditText still lists this text after its object is destroyed, so the credit changes below
    // also meet a counter that no longer exists and must still update the live one.
    gone->object().destroy();
    world.runFrame();  // the menu's text is gone with its scene

    struct Case {
        int start;
        int amount;
        bool credits;
        int after;
    };
    for (const Case& c :
         {Case{300, -500, true, 0}, Case{100, 50, true, 150}, Case{3, -1, false, 2}, Case{0, -1, false, 0}}) {
        // With the stored profile removed first, the load below can succeed only if this case's
        // own change wrote it; a save left by the case before would hide a missing one.
        SaveTextFile::RemovedData("PlayerData");
        (c.credits ? profile().availableCredits : profile().availableGems) = c.start;
        // The change does not touch the level, yet its counter must read 7, so the call refreshes
        // the level text along with the balance.
        profile().driverLevel = 7;
        details->CreditCountChanged(c.amount, c.credits);
        EXPECT_EQ(c.credits ? profile().availableCredits : profile().availableGems, c.after);
        EXPECT_EQ((c.credits ? credits : gems)->text, std::to_string(c.after));
        EXPECT_EQ(level->text, "7");
        auto saved = SaveTextFile::LoadData<PlayerData>("PlayerData");
        ASSERT_TRUE(saved);
        EXPECT_EQ(c.credits ? saved->availableCredits : saved->availableGems, c.after);
    }
}
