// The download list against the local server: its rows, the chain of downloads, the counter
// reports and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Files.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/content/DownloadList.h"
#include "game/core/AllAssetManager.h"
#include "game/core/EngineClass.h"
#include "game/core/RouteClass.h"
#include "game/core/WebServices.h"
#include "tests/support/ContentTestSupport.h"
#include "tests/support/LocalHttpServer.h"

namespace {

// The one path that counts as a counter report: the server answers it with a fixed 200, and
// counterIds() drops requests for other paths, such as the package downloads.
const char* kCounter = "/ServerCom/TestApplication/DownloadCounterFeed.php";

// Builds a complete download setup for each test: packages in a temporary folder, a server over
// that folder, the registry objects and a closed list with three entries. The folder is declared
// before the server because the server's initialiser reads its path; members are destroyed in
// reverse order, so the folder also outlives the server.
struct DownloadListTest : contenttest::GameWorldTest {
    testsupport::TempFolder served;
    testsupport::LocalHttpServer server{served.path()};
    DownloadList* list = nullptr;
    // Kept in the order in which the list receives them, 1002, 3001, 2001. The expected rows and
    // counter reports follow this order, not the order of the ids.
    std::vector<AssetBundleClass*> entries;

    DownloadListTest() {
        contenttest::buildSamplePackages(contenttest::mirrorFolder(served.path()));
        server.respondStatus(kCounter, 200, "ok");
        (void)engine::Files::writeAtomic(data.path() / WebServices::fileName,
                                         "{\"host\": \"" + server.url("/") + "\"}");
        engine::Object* registry = world.createObject("MainController");
        MainController::assetBundleDownload =
            world.createObject("assetBundleDownload", registry)->addComponent<AssetBundleDownload>();
        auto* catalogue = world.createObject("AllAssetManager", registry)->addComponent<AllAssetManager>();
        catalogue->serverLinks = {server.url("/") + ContentMirrors::folderPath};
        MainController::allAssetManager = catalogue;
        MainController::googlePlayService =
            world.createObject("GooglePlayService", registry)->addComponent<GooglePlayService>();

        // The id is what a finished download reports, so this entry appears in the counter as
        // "1002/1".
        auto* loco = makeEntry(1002, "engines/freight_diesel.assetBundles", "engines/", "freight_diesel");
        loco->assetType = AssetBundleType::engine;
        // Written in mixed case on purpose of the check: the row is expected to show "FREIGHT
        // DIESEL", while the route's name below is expected unchanged.
        loco->object().addComponent<EngineClass>()->nameValue = "Freight diesel";
        // No EngineClass or RouteClass is added here, which makes this the entry whose row falls
        // back on the object's own name, "Entry3001".
        auto* timber = makeEntry(3001, "payloads/timber.assetBundles", "payloads/", "timber");
        timber->assetType = AssetBundleType::payLoad;
        auto* route = makeEntry(2001, "routes/ostermeer_branch.assetBundles", "routes/", "ostermeer_branch");
        route->assetType = AssetBundleType::route;
        route->object().addComponent<RouteClass>()->name = "Ostermeer branch";
        entries = {loco, timber, route};
        for (auto* e : entries) {
            e->downloadState = DownloadState::not_downloaded;
            // A size with one decimal shows the fixed two-decimal format: 12.5 must appear as
            // "12.50MB".
            e->file_size = 12.5f;
        }

        // The list as a scene lays it out: a panel with the rows' parent, a row template and a button.
        engine::Object* root = world.createObject("DownloadList");
        list = root->addComponent<DownloadList>();
        engine::Object* panel = world.createObject("Panel", root);
        list->downloadListParent = panel;
        list->buttonParent = world.createObject("Rows", panel);
        engine::Object* sample = world.createObject("SampleRow", panel);
        // The child names are the paths by which the tests find a row's parts, so the spelling
        // matters, down to the spaces and the trailing 0.
        for (const char* name : {"Model_Name", "Asset_Size", "Category_Name", "Model_Status0"})
            world.createObject(name, sample)->addComponent<engine::Text>();
        world.createObject("Thumbnail", sample);
        world.createObject("Status Symbol0", sample);
        engine::Object* bar = world.createObject("Progress Bar", sample);
        world.createObject("Progress", bar);
        world.createObject("ProgressPercentage", bar)->addComponent<engine::Text>();
        world.createObject("value Size", bar)->addComponent<engine::Text>();
        sample->setActive(false);
        list->sampleButton = sample;
        list->download = world.createObject("Download", panel)->addComponent<engine::Button>();
        // Hidden before the first frame runs, so each test begins with a closed list and opens it
        // through DrawScreen().
        root->setActive(false);
        for (auto* e : entries) list->assetsList.emplace_back(e);
        world.runFrame();
    }
    // The body runs before the members are destroyed, so the server has stopped while its folder
    // still exists.
    ~DownloadListTest() override { server.stop(); }

    // The path is relative to the row and must lead to a child with a Text component, since
    // neither lookup is checked before use.
    std::string text(engine::Object* row, const char* path) const {
        return row->findPath(path)->getComponent<engine::Text>()->text;
    }
    // Joins the id and Count fields of each report in the order the server holds its requests, for
    // example "1002/1". A comparison with this list therefore checks order, number and content at
    // once.
    std::vector<std::string> counterIds() const {
        std::vector<std::string> ids;
        for (const auto& r : server.requests())
            if (r.path == kCounter) ids.push_back(r.field("id") + "/" + r.field("Count"));
        return ids;
    }
    // Holds the key down for one frame and then runs two more after the release, so a later call
    // is a new press and the list has had time to react.
    void backKey() {
        auto& input = engine::Input::of(world);
        input.pressKey(engine::Key::Escape);
        world.runFrame();
        input.releaseKey(engine::Key::Escape);
        world.runFrames(2);
    }
};

TEST_F(DownloadListTest, ThreeEntriesDownloadInOrderWithThreeCounterReports) {
    list->DrawScreen();
    ASSERT_EQ(list->btns.size(), 3u);
    // Usable only while the row exists. The finished chain removes the rows, so nothing may read
    // this pointer after the wait below.
    engine::Object* first = list->btns[0].get();
    EXPECT_EQ(first->name, "DownloadList 1");
    EXPECT_EQ(list->btns[2]->name, "DownloadList 3");
    EXPECT_EQ(text(first, "Model_Name"), "FREIGHT DIESEL");
    EXPECT_EQ(text(list->btns[1].get(), "Model_Name"), "Entry3001") << "a payload goes by its entry's name";
    EXPECT_EQ(text(list->btns[2].get(), "Model_Name"), "Ostermeer branch");
    EXPECT_EQ(text(first, "Asset_Size"), "12.50MB");
    EXPECT_EQ(text(first, "Category_Name"), "ENGINE");
    EXPECT_EQ(text(first, "Model_Status0"), "FREE");
    EXPECT_FALSE(first->findPath("Progress Bar")->activeSelf());

    // The next two checks run without a frame in between, so the click itself has to hide the
    // button and show the first row's bar.
    list->download->click();
    EXPECT_FALSE(list->download->object().activeSelf()) << "the button hides while the chain runs";
    EXPECT_TRUE(first->findPath("Progress Bar")->activeSelf());
    // Must come before the wait for the reports: once the chain has ended, the same key closes the
    // list, as the next test shows.
    backKey();
    EXPECT_TRUE(list->isOpen()) << "the back key does nothing during a download";

    // Three reports mark the end of the chain, one for each entry. A wait on the download state
    // would not show that the last report had reached the server.
    ASSERT_TRUE(testsupport::pumpUntil(world, [&] { return counterIds().size() == 3; }));
    EXPECT_EQ(counterIds(), (std::vector<std::string>{"1002/1", "3001/1", "2001/1"}));
    for (auto* e : entries) {
        EXPECT_EQ(e->downloadState, DownloadState::fully_downloaded);
        EXPECT_TRUE(e->isOnDevice()) << e->asset_name;
    }
    EXPECT_EQ(DownloadList::downloadstate, AssetDownloadState::Not_downloading);
    // Gives the list one more frame to drop its last row before the children are counted.
    world.runFrame();
    EXPECT_EQ(list->buttonParent->childCount(), 0) << "each finished row is removed";
}

TEST_F(DownloadListTest, AFailureLeavesTheRowWaitingAndBackCloses) {
    // Only the first package fails; the other two are still served. The empty counter at the end
    // therefore shows that the chain stops at the failure instead of going on to the next entry.
    server.respondStatus(
        std::string("/") + ContentMirrors::folderPath + "engines/freight_diesel.assetBundles", 500);
    list->DrawScreen();
    list->download->click();
    // This relies on the click having already moved the state away from Not_downloading; otherwise
    // the wait would end before anything was tried.
    ASSERT_TRUE(testsupport::pumpUntil(
        world, [&] { return DownloadList::downloadstate == AssetDownloadState::Not_downloading; }));
    world.runFrame();
    // Unlike a finished row, a failed one stays in the list, so its pointer can be read after the
    // chain has ended.
    engine::Object* first = list->btns[0].get();
    EXPECT_TRUE(first->findPath("Model_Status0")->activeSelf());
    EXPECT_EQ(text(first, "Model_Status0"), "FREE");
    EXPECT_FALSE(first->findPath("Progress Bar")->activeSelf());
    EXPECT_TRUE(list->download->object().activeSelf()) << "the button waits to start again";
    EXPECT_EQ(list->startingDownload, 0);
    EXPECT_TRUE(counterIds().empty());

    // Nothing is downloading now, so the key that was ignored in the test above closes the list.
    backKey();
    EXPECT_FALSE(list->isOpen());
    EXPECT_TRUE(list->assetsList.empty()) << "a closed list has used up its entries";
}

}  // namespace
