/*
 * Runs the menu program against content packages served over local HTTP, as a base for the permit
 * shop's tests. SetUp fills two mirror folders with the same samples, starts a server on them and
 * writes the mirror list into the program's data folder before the first boot. A test can then
 * call start again to replace the program while keeping that folder, so stored state carries over.
 */
#pragma once
// The program's menus with the permit shop's content packages served by the local test server as
// the game's two mirrors, on a data folder that outlives a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/data/Files.h"
#include "engine/data/Prefs.h"
#include "engine/services/Ads.h"
#include "game/content/AssetInstaller.h"
#include "game/content/ContentMirrors.h"
#include "game/content/DownloadInstance.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/MainController.h"
#include "game/core/Permit.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/menus/PermitScreenController.h"
#include "tests/app/MenuProgram.h"
#include "tests/support/ContentTestSupport.h"
#include "tests/support/LocalHttpServer.h"

struct PermitShop : ::testing::Test {
    // Members are destroyed in reverse order, so the program goes first, then the server, and the
    // folders they use go last.
    testsupport::TempFolder data;
    testsupport::TempFolder served;
    std::unique_ptr<testsupport::LocalHttpServer> server;
    std::unique_ptr<MenuProgram> program;

    void SetUp() override {
        // Both mirrors serve the sample packages.
        contenttest::buildSamplePackages(contenttest::mirrorFolder(served.path() / "mirror1"));
        contenttest::buildSamplePackages(contenttest::mirrorFolder(served.path() / "mirror2"));
        server = std::make_unique<testsupport::LocalHttpServer>(served.path());
        // The addresses come from the server object, so the list can be written only once that
        // exists, and it must be on disk before start boots the program.
        const std::string mirrors = R"({"mirrors": [")" + server->url("/mirror1/") +
                                    ContentMirrors::folderPath + R"(", ")" + server->url("/mirror2/") +
                                    ContentMirrors::folderPath + R"("]})";
        ASSERT_TRUE(engine::Files::writeAtomic(data.path() / ContentMirrors::fileName, mirrors));
        start();
    }
    void start() {
        // Destroys the old program before the new one is built; assigning alone would leave both
        // alive on the same folder for a moment.
        program.reset();
        program = std::make_unique<MenuProgram>(data);
        ASSERT_TRUE(program->bootToMainMenu());
    }
    PlayerData& profile() { return *MainController::playerdata; }
    Permit& permit(int id) { return *MainController::permitController->GetPermit(id); }
    PermitScreenController& shop() { return *PermitScreenController::current(); }
    std::string action() { return MenuProgram::label({"Permit", "Card", "Action", "Label"}); }
    std::string actionValue() { return MenuProgram::label({"Permit", "Card", "Action", "Value"}); }
    bool actionShown() { return MenuProgram::at({"Permit", "Card", "Action"}).activeInHierarchy(); }
    void openShop() {
        program->click({"PermitButton"});
        ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::permit);
    }
    // A profile of 10 gems at driver level 5, seen by the main menu's permit check.
    void richPlayer() {
        // The values are set after boot, so the shop is opened and left again to make the main
        // menu open once more and see them.
        profile().availableGems = 10;
        profile().driverLevel = 5;
        openShop();
        program->escape();
        ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::mainmenu);
    }
};
