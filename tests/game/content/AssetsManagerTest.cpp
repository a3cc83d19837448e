// The older version list and its downloader: the list's XML, the stored preference, a package
// fetched from the local server, kept on the device, loaded from there and deleted.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/Files.h"
#include "engine/data/Prefs.h"
#include "game/content/AssetsManager.h"
#include "game/content/WrapperClass.h"
#include "tests/support/ContentTestSupport.h"
#include "tests/support/LocalHttpServer.h"

namespace {

// Member order matters here: the server is built from the folder's path, so the folder is declared
// first. The destructor body runs before the members are destroyed, so the server has stopped by
// the time its folder goes away.
struct AssetsManagerTest : contenttest::GameWorldTest {
    testsupport::TempFolder served;
    testsupport::LocalHttpServer server{served.path()};
    ~AssetsManagerTest() override { server.stop(); }
};

TEST_F(AssetsManagerTest, TheListReadsBackAndBadTextIsAnError) {
    const std::vector<AssetType> list = {{"http://h/a.assetBundles", 4, "new cab", "freight_diesel"},
                                         {"http://h/b.assetBundles", 2, "", "timber"}};
    // A round trip through both functions, including an entry whose changes text is empty. The two
    // ASSERTs that follow guard the dereference and the indexing below them.
    auto back = AssetsManager::Deserialize(AssetsManager::Serialize(list));
    ASSERT_TRUE(back) << back.error();
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].link, "http://h/a.assetBundles");
    EXPECT_EQ((*back)[0].version, 4);
    EXPECT_EQ((*back)[0].changes, "new cab");
    EXPECT_EQ((*back)[1].label, "timber");
    EXPECT_FALSE(AssetsManager::Deserialize("<ArrayOfAssetType><AssetType>"));
    // Unlike the text above, whose elements are never closed, this one is well formed; it has to
    // be refused because its version is not a number.
    EXPECT_FALSE(
        AssetsManager::Deserialize("<ArrayOfAssetType><AssetType><version>x</version></AssetType>"
                                   "</ArrayOfAssetType>"));
    // A label never leaves the device folder.
    for (const char* label : {"../x", "a/b", "", ".hidden", "a\\b"})
        EXPECT_FALSE(AssetsManager::devicePath(label)) << label;
}

TEST_F(AssetsManagerTest, AFetchedPackageIsKeptLoadedFromTheDeviceAndDeleted) {
    contenttest::buildSamplePackages(contenttest::mirrorFolder(served.path()));
    const std::string link =
        server.url("/") + ContentMirrors::folderPath + "engines/freight_diesel.assetBundles";
    const std::string list = AssetsManager::Serialize({{link, 4, "", "freight_diesel"}});
    server.serveBytes("/OnlineAssets/OnlineAssetProject/Android/AssetVersions.txt", list, "text/xml");
    // Stored before the component is added, because the manager reads this preference as it is
    // made; set later, current_asset_bundles would not hold the entry.
    engine::Prefs::setString(AssetsManager::kStoredList, list);

    engine::Object* o = world.createObject("AssetsManager");
    auto* manager = o->addComponent<AssetsManager>();
    EXPECT_EQ(manager->current_asset_bundles.size(), 1u) << "the stored list is read when made";
    // The address has to point at the local server before the routine starts, since that routine
    // fetches the list the entry below is taken from.
    manager->online_XML_URL = server.url("/OnlineAssets/OnlineAssetProject/Android/AssetVersions.txt");
    manager->startRoutine(manager->downloadWhatsRequired());
    ASSERT_TRUE(testsupport::pumpUntil(world, [&] { return manager->isInitialized; }));
    auto* entry = o->addComponent<AssetTypeMono>();
    entry->setValues(manager->online_asset_bundles.at(0));
    // Puts the entry at index 0, the index given to the check, load and delete calls below.
    manager->asset_bundles_temp.emplace_back(entry);
    EXPECT_EQ(manager->checkIfExists(0), CheckResult::not_downloaded);

    std::vector<DownloadResultData> results;
    // Subscribed before the first load starts so that no result is missed. The vector is never
    // cleared, which is why the load from the device waits for a size of 2.
    manager->downloadResultEvent.subscribe([&](const DownloadResultData& r) { results.push_back(r); });
    manager->startRoutine(manager->LoadAsset(0));
    ASSERT_TRUE(testsupport::pumpUntil(world, [&] { return !results.empty(); }));
    EXPECT_TRUE(results[0].success);
    EXPECT_TRUE(manager->flag);
    EXPECT_EQ(manager->checkIfExists(0), CheckResult::downloaded);
    EXPECT_NE(manager->status.find("Asset loaded freight_diesel"), std::string::npos) << manager->status;

    manager->startRoutine(manager->LoadAssetFromLocal(0));
    ASSERT_TRUE(testsupport::pumpUntil(world, [&] { return results.size() == 2; }));
    EXPECT_TRUE(results[1].success);
    EXPECT_TRUE(manager->deleteLocalData(0));
    EXPECT_EQ(manager->checkIfExists(0), CheckResult::not_downloaded);
}

TEST_F(AssetsManagerTest, ThePanelsButtonsAreLaidOutByTheScreenWidth) {
    engine::Object* o = world.createObject("Panel");
    auto* manager = o->addComponent<AssetsManager>();
    auto* panel = o->addComponent<WrapperClass>();
    panel->assMan = manager;
    world.runFrame();
    // Integer division: 1280 / 90 is 14. The button width then comes to 426 - (14 + 4) = 408.
    EXPECT_EQ(panel->offset, 1280 / 90);
    EXPECT_EQ(panel->bwidth, 1280 / 3 - (14 + 14 / 3));
}

}  // namespace
