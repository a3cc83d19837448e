#pragma once
// Shared set-up of the content and boot tests: clean registries, a world with its own data folder,
// and the sample packages built from assets/packages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ContentPackage.h"
#include "engine/assets/ContentPackageBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "engine/render/RenderComponents.h"
#include "game/content/AdScript.h"
#include "game/content/AssetBundleDownload.h"
#include "game/content/AssetInstaller.h"
#include "game/content/ContentMirrors.h"
#include "game/content/DownloadInstance.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/GooglePlayService.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/SubscribedClass.h"
#include "game/menus/MenuController.h"
#include "game/scenes/MenuInstantiator.h"
#include "tests/engine/data/TempFolder.h"

namespace contenttest {

// Every registry of the game back to its process-start values.
inline void resetRegistries() {
    MainController::reset();
    MenuInstantiator::reset();
    MenuController::reset();
    Game::reset();
    PermitController::reset();
    LocalizationManager::reset();
    FeatureManager::reset();
    AssetInstaller::reset();
    GooglePlayService::reset();
    AdScript::reset();
    DownloadInstance::reset();
    SubscribedClass::reset();
    engine::Files::reset();
}

// The mirror folder below a served root.
inline std::filesystem::path mirrorFolder(const std::filesystem::path& root) {
    return root / ContentMirrors::folderPath;
}

// Builds the sample packages into `outputRoot`; fails the test when they do not build.
inline std::vector<engine::BuiltPackage> buildSamplePackages(const std::filesystem::path& outputRoot) {
    auto built = engine::ContentPackageBuilder::buildAll(
        std::filesystem::path(VELMORA_SOURCE_ASSETS) / "packages", outputRoot);
    EXPECT_TRUE(built) << built.error();
    return built ? *built : std::vector<engine::BuiltPackage>{};
}

// A world with its own data folder and clean registries.
struct GameWorldTest : ::testing::Test {
    testing_support::TempFolder data;
    engine::World world;

    GameWorldTest() {
        resetRegistries();
        engine::registerRenderComponents();  // the shipped vehicles have bodies, as at the program's start
        engine::Paths::setPersistentData(data.path());
        engine::Paths::setResources(std::filesystem::path(VELMORA_SOURCE_ASSETS) / "resources");
        engine::Paths::setStreamingAssets(std::filesystem::path(VELMORA_SOURCE_ASSETS) / "streaming");
    }
    ~GameWorldTest() override { resetRegistries(); }

    // A catalogue entry on an object of its own.
    AssetBundleClass* makeEntry(int id, std::string serverLink, std::string localLink,
                                std::string assetName) {
        auto* e = world.createObject("Entry" + std::to_string(id))->addComponent<AssetBundleClass>();
        e->id = id;
        e->downloadState = DownloadState::not_downloaded;
        e->server_link = std::move(serverLink);
        e->local_link = std::move(localLink);
        e->asset_name = std::move(assetName);
        return e;
    }
};

}  // namespace contenttest
