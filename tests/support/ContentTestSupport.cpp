/*
 * Gives content tests a known start: the registries are reset before and after each test, and the
 * engine's paths point at the source assets and at the fixture's own data folder.
 */
#include "tests/support/ContentTestSupport.h"

#include <utility>

namespace contenttest {

std::filesystem::path mirrorFolder(const std::filesystem::path& root) {
    return root / ContentMirrors::folderPath;
}

std::vector<engine::BuiltPackage> buildSamplePackages(const std::filesystem::path& outputRoot) {
    auto built = engine::ContentPackageBuilder::buildAll(
        std::filesystem::path(VELMORA_SOURCE_ASSETS) / "packages", outputRoot);
    // A failed build marks the test as failed but does not stop it, so the caller carries on with
    // an empty list.
    EXPECT_TRUE(built) << built.error();
    return built ? *built : std::vector<engine::BuiltPackage>{};
}

GameWorldTest::GameWorldTest() {
    testsupport::resetAllRegistries();
    engine::registerRenderComponents();  // the shipped vehicles have bodies, as at the program's start
    engine::Paths::setPersistentData(data.path());
    engine::Paths::setResources(std::filesystem::path(VELMORA_SOURCE_ASSETS) / "resources");
    engine::Paths::setStreamingAssets(std::filesystem::path(VELMORA_SOURCE_ASSETS) / "streaming");
}

GameWorldTest::~GameWorldTest() {
    // Runs before the members `world` and `data` are destroyed, so the world's objects still exist
    // during the reset.
    testsupport::resetAllRegistries();
}

// The entry is not added to a catalogue here; a test that needs it found by id has to do that
// itself.
AssetBundleClass* GameWorldTest::makeEntry(int id, std::string serverLink, std::string localLink,
                                           std::string assetName) {
    auto* e = world.createObject("Entry" + std::to_string(id))->addComponent<AssetBundleClass>();
    e->id = id;
    e->downloadState = DownloadState::not_downloaded;
    e->server_link = std::move(serverLink);
    e->local_link = std::move(localLink);
    e->asset_name = std::move(assetName);
    return e;
}

}  // namespace contenttest
