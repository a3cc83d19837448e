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
#include "game/core/AssetBundleClass.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/GooglePlayService.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/SubscribedClass.h"
#include "game/menus/MenuController.h"
#include "game/scenes/MenuInstantiator.h"
#include "tests/support/Registries.h"
#include "tests/support/TempFolder.h"

namespace contenttest {

// The mirror folder below a served root.
std::filesystem::path mirrorFolder(const std::filesystem::path& root);

// Builds the sample packages into `outputRoot`; fails the test when they do not build.
std::vector<engine::BuiltPackage> buildSamplePackages(const std::filesystem::path& outputRoot);

// A world with its own data folder and clean registries.
struct GameWorldTest : ::testing::Test {
    testsupport::TempFolder data;
    engine::World world;

    GameWorldTest();
    ~GameWorldTest() override;

    // A catalogue entry on an object of its own.
    AssetBundleClass* makeEntry(int id, std::string serverLink, std::string localLink, std::string assetName);
};

}  // namespace contenttest
