/*
 * Drives the package store through real HTTP transfers from a local server into a temporary device
 * folder, running world frames until results arrive. A request starts with downloadAsset or
 * loadFromLocal, reports through downloadResultEvent, and leaves the store's list; the completed
 * event follows when that list is empty. The fixture's handlers record both events, and the tests
 * compare them with the files, the package cache, the log and the dialogs. Cases in a loop share
 * one catalogue entry, one server and one store, so each loop puts back what its cases change.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/ui/Dialogs.h"
#include "game/core/AllAssetManager.h"
#include "tests/support/ContentTestSupport.h"
#include "tests/support/LocalHttpServer.h"

using contenttest::GameWorldTest;

namespace {
// This is the path the store asks for when the entry has its normal server link. Server scripts,
// handlers and request counts are all keyed by it, so it has to match the mirror folder plus that
// link.
const std::string kLocoPath =
    std::string("/") + ContentMirrors::folderPath + "engines/freight_diesel.assetBundles";

// The served folder is declared before the server, which takes its path on construction. Members
// are destroyed in reverse order, so the folder also outlives the server.
struct StoreTest : GameWorldTest {
    testsupport::TempFolder servedFolder;
    testsupport::LocalHttpServer server{servedFolder.path()};
    AssetBundleDownload* store = nullptr;
    AssetBundleClass* loco = nullptr;
    std::vector<DownloadResultDataNew> results;
    std::vector<std::string> names;  // the asset's name as the handlers saw it
    // Counts how often the list of requests ran empty, not how many requests ended: two requests
    // in flight together add one.
    int completed = 0;

    StoreTest() {
        contenttest::buildSamplePackages(contenttest::mirrorFolder(servedFolder.path()));
        engine::Object* registry = world.createObject("MainController");
        store = world.createObject("assetBundleDownload", registry)->addComponent<AssetBundleDownload>();
        MainController::assetBundleDownload = store;
        auto* catalogue = world.createObject("AllAssetManager", registry)->addComponent<AllAssetManager>();
        catalogue->serverLinks = {server.url("/") + ContentMirrors::folderPath};
        MainController::allAssetManager = catalogue;
        MainController::googlePlayService =
            world.createObject("GooglePlayService", registry)->addComponent<GooglePlayService>();
        // The name is copied inside the handler because the asset may be destroyed right after it.
        // For a Temporary bundle the recorded reference is already empty when the test looks at
        // it.
        store->downloadResultEvent.subscribe([this](const DownloadResultDataNew& r) {
            results.push_back(r);
            names.push_back(r.asset ? r.asset->name : std::string());
        });
        store->DownloadResultCompletedEvent.subscribe([this] { ++completed; });
        loco = makeEntry(1002, "engines/freight_diesel.assetBundles", "engines/", "freight_diesel");
        engine::Time::setTimeScale(0.0f);  // nothing stalls unless a case says so
    }
    ~StoreTest() override {
        // A test may install a clock that refers to its own local variable. That variable is gone
        // when the fixture is destroyed, so the source is removed before anything else happens
        // here.
        engine::Time::setWallClockSource(nullptr);
        server.stop();
    }

    // The number is the total recorded since results was last cleared, not the number of new ones.
    // Tests that do not clear the list therefore wait for 1, 2, 3 and so on.
    bool waitForResults(std::size_t n = 1) {
        return testsupport::pumpUntil(world, [&] { return results.size() >= n; });
    }
    // The device path comes from the local link and the asset name; the server link plays no part.
    // The link must bring its own slash: "engines/" and "freight_diesel" give
    // assets/engines/freight_diesel.assetBundles. An absolute link replaces the whole left side of
    // the path, which is how the case with "/etc/" looks outside the data folder.
    std::filesystem::path deviceFile(const AssetBundleClass& e) const {
        return data.path() / "assets" / (e.local_link + e.asset_name + ".assetBundles");
    }
    // Reads the file in the mirror folder, not the answer scripted on the server, so it stays the
    // good package while a case makes the server misbehave.
    std::vector<std::uint8_t> servedBytes() const {
        return *engine::Files::readBytes(contenttest::mirrorFolder(servedFolder.path()) /
                                         "engines/freight_diesel.assetBundles");
    }
    // A failed ASSERT leaves this helper, not the calling test, which goes on with the failure
    // recorded.
    void putOnDevice(const AssetBundleClass& e, const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(engine::Files::writeAtomic(deviceFile(e), bytes));
    }
    bool toastShown(const std::string& text) const {
        for (const auto& d : engine::Dialogs::instance().shown())
            if (d.message == text) return true;
        return false;
    }
};
}  // namespace

// Every request kind against every way it can end: the result, the files left on the device and
// the state of the store afterwards.
TEST_F(StoreTest, EveryRequestEndsWithExactlyOneResultAndTheRightFiles) {
    enum Kind { download, local };
    enum File { none, kept, served };  // what the device holds afterwards
    struct Case {
        const char* name;
        Kind kind;
        std::function<void(StoreTest&)> setUp;
        bool success;
        bool alreadyExists;
        File file;
        bool toast;
        const char* assetName;
    };
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'a', 'c', 'k'};
    // Each setUp changes one thing from a working state. Failures are expected to leave no usable
    // file, no cached package and an empty asset name. The successes carry a suffix that tells the
    // source: "web" with the download's number, or "local".
    std::vector<Case> cases = {
        {"download ok", download, [](StoreTest&) {}, true, false, served, false,
         "freight_dieselwebduplicateweb0"},
        {"download 404", download, [](StoreTest& t) { t.server.respondStatus(kLocoPath, 404); }, false, false,
         none, false, ""},
        {"download 500", download, [](StoreTest& t) { t.server.respondStatus(kLocoPath, 500); }, false, false,
         none, false, ""},
        {"download cut", download, [](StoreTest& t) { t.server.cutAfter(kLocoPath, 500); }, false, false,
         none, false, ""},
        {"download corrupt package", download,
         [](StoreTest& t) { t.server.serveBytes(kLocoPath, "certainly not a content package"); }, false,
         false, none, false, ""},
        {"download without the asset", download, [](StoreTest& t) { t.loco->asset_name = "other_loco"; },
         false, false, none, false, ""},
        {"download parent server link", download,
         [](StoreTest& t) { t.loco->server_link = "../../../engines/freight_diesel.assetBundles"; }, false,
         false, none, false, ""},
        {"download server link with a host", download,
         [](StoreTest& t) { t.loco->server_link = "http://elsewhere.example/x.assetBundles"; }, false, false,
         none, false, ""},
        {"download local link out of the folder", download,
         [](StoreTest& t) { t.loco->local_link = "../../"; }, false, false, none, false, ""},
        {"download backslash in the name", download, [](StoreTest& t) { t.loco->asset_name = "..\\x"; },
         false, false, none, false, ""},
        {"local ok", local, [](StoreTest& t) { t.putOnDevice(*t.loco, t.servedBytes()); }, true, false,
         served, false, "freight_dieselduplicatelocal"},
        {"local missing", local, [](StoreTest&) {}, false, false, none, false, ""},
        {"local corrupt (kept aside)", local, [&](StoreTest& t) { t.putOnDevice(*t.loco, garbage); }, false,
         false, none, false, ""},
        {"local absolute link", local, [](StoreTest& t) { t.loco->local_link = "/etc/"; }, false, false, none,
         false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // a fresh device, server and store state for each case
        std::filesystem::remove_all(data.path() / "assets");
        server.clearScript(kLocoPath);
        server.clearRequests();
        loco->server_link = "engines/freight_diesel.assetBundles";
        loco->local_link = "engines/";
        loco->asset_name = "freight_diesel";
        // A successful Manual case leaves its package open in the cache, and the next request
        // would be answered from there without reaching the server or the file.
        store->removeFromMemory();
        // The counter is part of the name of a downloaded asset, so it has to start at 0 for the
        // expected "web0".
        store->counter = 0;
        engine::Dialogs::instance().clear();
        results.clear();
        names.clear();
        completed = 0;
        // Runs after the reset, which would otherwise undo the case's change to the entry, the
        // server or the device.
        c.setUp(*this);

        engine::LogCapture log;
        if (c.kind == download)
            store->downloadAsset(*loco, BundleType::Manual);
        else
            store->loadFromLocal(*loco, BundleType::Manual);
        ASSERT_TRUE(waitForResults());
        // The result can come before the request has left the list. The extra frames let the store
        // finish and would also bring out a second result for the same request.
        world.runFrames(10);

        ASSERT_EQ(results.size(), 1u);
        const auto& r = results[0];
        EXPECT_EQ(r.success, c.success);
        EXPECT_EQ(r.alreadyExists, c.alreadyExists);
        EXPECT_EQ(r.id, 1002);
        EXPECT_EQ(names[0], c.assetName);
        EXPECT_EQ(static_cast<bool>(r.ab), c.success);
        EXPECT_TRUE(store->InstanceList.empty());
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(store->object().childCount(), 0) << "the instance object is destroyed";
        EXPECT_EQ(store->assetsCache.size(), c.success ? 1u : 0u);
        EXPECT_EQ(toastShown("No Internet Connection"), c.toast);

        const auto file = deviceFile(*loco);
        // For a failed download not even the assets folder may exist, since it was removed at the
        // start of the case. A local case can still have the folder, because a damaged package is
        // renamed within it.
        if (c.file == none) {
            EXPECT_FALSE(engine::Files::exists(file));
            if (c.kind == download) {
                EXPECT_FALSE(engine::Files::exists(data.path() / "assets"))
                    << "nothing written before the save";
            }
        } else {
            ASSERT_TRUE(engine::Files::exists(file));
            if (c.file == served) {
                EXPECT_EQ(*engine::Files::readBytes(file), servedBytes());
                EXPECT_EQ(store->checkIfExists(*loco), CheckResult::downloaded);
            }
        }
        // The unsafe entries are recognised by "link" or "name" in the case's title, so a new or
        // renamed case has to follow that wording to get, or to avoid, these checks.
        if (std::string(c.name).find("link") != std::string::npos ||
            std::string(c.name).find("name") != std::string::npos) {
            EXPECT_EQ(server.requestCount(kLocoPath), 0u) << "an unsafe entry makes no request";
            EXPECT_TRUE(log.contains(engine::LogLevel::Error, "refused"));
        }
    }
}

// The stall limit is wall-clock time: frames without a byte, however many, stall nothing while the
// clock stands, and the limit passed on the clock fails the download at once.
TEST_F(StoreTest, AStalledDownloadFailsAfterTheStallLimitOfWallClockTime) {
    // Time stands still unless the test moves this variable, so the real duration of the transfer
    // cannot trigger the limit.
    double clock = 1000.0;
    engine::Time::setWallClockSource([&] { return clock; });
    struct Case {
        BundleType kind;
        double quiet;     // still in flight after this long without a byte
        double failedBy;  // failed by then
    };
    // The times bracket the limit of each kind: about 5 seconds for Manual and 12 for Temporary,
    // tested 0.1 seconds before and after.
    for (const Case& c : {Case{BundleType::Manual, 4.9, 5.1}, Case{BundleType::Temporary, 11.9, 12.1}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        results.clear();
        server.stallAfter(kLocoPath, 1000);
        store->downloadAsset(*loco, c.kind);
        // A plain pointer into the list, usable while the request is in flight. It is not touched
        // again after the wait below, because the failed request is removed.
        const DownloadInstance* instance = store->InstanceList.back().get();
        // The quiet time has to start from a transfer that has really begun. The request may not
        // exist yet in the first frames, hence the test for null before its byte count is read.
        ASSERT_TRUE(testsupport::pumpUntil(
            world, [&] { return instance->request() && instance->request()->receivedBytes() >= 1000; }));
        const double lastByte = clock;
        world.runFrames(60 * 60);  // a minute of game time, no time on the clock
        EXPECT_TRUE(results.empty());

        clock = lastByte + c.quiet;
        world.runFrames(3);
        EXPECT_TRUE(results.empty());
        clock = lastByte + c.failedBy;
        world.runFrames(3);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].success);
        EXPECT_EQ(results[0].failure, DownloadFailure::stalled);
        EXPECT_FALSE(results[0].alreadyExists);
        EXPECT_FALSE(engine::Files::exists(deviceFile(*loco)));
        EXPECT_TRUE(store->InstanceList.empty());
        EXPECT_FALSE(toastShown("No Internet Connection"));
        server.clearScript(kLocoPath);
    }
}

// The steps build on each other: the Temporary download leaves the file that both local loads
// open, and the Manual load leaves the cached package that the last download meets. Results are
// not cleared, so their indices run through the whole test.
TEST_F(StoreTest, BundleTypesDecideWhatHappensToThePackage) {
    // Temporary: the handlers see the asset; afterwards package and asset are gone, the file stays.
    store->downloadAsset(*loco, BundleType::Temporary);
    ASSERT_TRUE(waitForResults(1));
    EXPECT_TRUE(results[0].success);
    // The reference in the result empties itself when the object is destroyed, so this shows that
    // the asset did not outlive the handlers.
    EXPECT_FALSE(results[0].asset);
    EXPECT_FALSE(engine::ContentPackage::isOpen("velmora.engine.freight_diesel"));
    EXPECT_TRUE(store->checkIfLocal(*loco));
    EXPECT_TRUE(store->assetsCache.empty());

    // Permanent: the package closes, the asset stays usable.
    store->loadFromLocal(*loco, BundleType::Permanent);
    ASSERT_TRUE(waitForResults(2));
    ASSERT_TRUE(results[1].asset);
    EXPECT_EQ(results[1].asset->childCount(), 4);
    EXPECT_FALSE(engine::ContentPackage::isOpen("velmora.engine.freight_diesel"));

    // Manual: kept open in the cache; a download of the same package is refused by the facility
    // and served from the cache instead.
    store->loadFromLocal(*loco, BundleType::Manual);
    ASSERT_TRUE(waitForResults(3));
    ASSERT_EQ(store->assetsCache.size(), 1u);
    EXPECT_TRUE(engine::ContentPackage::isOpen("velmora.engine.freight_diesel"));
    // The package is already open, so the result is a success marked alreadyExists. It hands out
    // the cached package itself and adds no second cache entry.
    store->downloadAsset(*loco, BundleType::Manual);
    ASSERT_TRUE(waitForResults(4));
    EXPECT_TRUE(results[3].success);
    EXPECT_TRUE(results[3].alreadyExists);
    EXPECT_EQ(results[3].ab, store->assetsCache[0]);
    EXPECT_EQ(store->assetsCache.size(), 1u);

    // removeFromMemory closes the cached package and destroys what was taken from it
    engine::Ref<engine::Object> taken = results[2].asset;
    // The cache owns the Manual asset, and references held elsewhere do not keep it alive. The
    // Permanent asset from the second result has no such tie and survives.
    store->removeFromMemory();
    EXPECT_FALSE(taken);
    EXPECT_TRUE(store->assetsCache.empty());
    EXPECT_FALSE(engine::ContentPackage::isOpen("velmora.engine.freight_diesel"));
    EXPECT_TRUE(results[1].asset) << "the Permanent asset is not the cache's";
}

TEST_F(StoreTest, TheCacheServesExactNamesAndAHitWithoutAnAssetFails) {
    putOnDevice(*loco, servedBytes());
    store->loadFromLocal(*loco, BundleType::Manual);
    ASSERT_TRUE(waitForResults(1));
    ASSERT_TRUE(results[0].success);

    // a hit never touches the device file; the result comes a frame later, the list empties four
    // frames after that
    std::filesystem::remove(deviceFile(*loco));
    store->loadFromLocal(*loco, BundleType::Manual);
    // A size of 1 shows that the first load has left the list and that even a cache hit is queued
    // rather than answered within the call.
    EXPECT_EQ(store->InstanceList.size(), 1u);
    world.runFrame();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].success);
    EXPECT_EQ(results[1].asset, results[0].asset);
    EXPECT_EQ(results[1].ab, store->assetsCache[0]);
    EXPECT_EQ(completed, 1);
    world.runFrames(3);
    EXPECT_EQ(completed, 1);
    world.runFrame();
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(store->InstanceList.empty());

    // a name that is only part of the cached asset's name is not served from the cache
    AssetBundleClass* part = makeEntry(77, "", "engines/", "freight");
    // No file of this name exists on the device, so the request could succeed only if the cache
    // matched "freight" against part of "freight_diesel".
    store->loadFromLocal(*part, BundleType::Manual);
    ASSERT_TRUE(waitForResults(3));
    EXPECT_FALSE(results[2].success);
    EXPECT_FALSE(results[2].alreadyExists);

    // a cached package that holds the name but cannot build the asset gives a failure
    const auto bytes = engine::ContentPackage::encode(
        {"velmora.test.pair", {{"good", "prefab", R"({"name": "good"})"}, {"bad", "prefab", "[1]"}}});
    // Both entries name assets of one package, but the file is stored under the first name alone.
    // The second request can therefore be answered only by the cached package, where its content
    // is an array instead of an object.
    AssetBundleClass* good = makeEntry(80, "", "pair/", "good");
    AssetBundleClass* bad = makeEntry(81, "", "pair/", "bad");
    putOnDevice(*good, bytes);
    store->loadFromLocal(*good, BundleType::Manual);
    ASSERT_TRUE(waitForResults(4));
    ASSERT_TRUE(results[3].success);
    engine::LogCapture log;
    store->loadFromLocal(*bad, BundleType::Manual);
    ASSERT_TRUE(waitForResults(5));
    EXPECT_FALSE(results[4].success);
    EXPECT_FALSE(results[4].asset);

    // after removeFromMemory the device file is opened again
    store->removeFromMemory();
    // The file was removed earlier in the test, so this load can succeed only from the cache. Its
    // failure shows that the cache has really been emptied.
    store->loadFromLocal(*loco, BundleType::Manual);
    ASSERT_TRUE(waitForResults(6));
    EXPECT_FALSE(results[5].success) << "the file was deleted while the package was cached";
}

// The tag uses the counter before it is raised: the fourth download is named with web3 while the
// counter ends at 4. Temporary bundles leave nothing in the cache, so each round is a full
// download.
TEST_F(StoreTest, DownloadTagsCountEveryDownloadStarted) {
    for (int i = 0; i < 4; ++i) {
        store->downloadAsset(*loco, BundleType::Temporary);
        ASSERT_TRUE(waitForResults(static_cast<std::size_t>(i) + 1));
    }
    EXPECT_EQ(names[3], "freight_dieselwebduplicateweb3");
    EXPECT_EQ(store->counter, 4);
    EXPECT_EQ(store->typeS, "web3");
}

TEST_F(StoreTest, NoWayOutLeavesARequestWithoutItsResult) {
    // a handler that throws: the store still finishes the request
    auto throwing = store->downloadResultEvent.subscribe(
        [](const DownloadResultDataNew&) { throw std::runtime_error("handler failure"); });
    engine::LogCapture log;
    putOnDevice(*loco, servedBytes());
    store->loadFromLocal(*loco, BundleType::Permanent);
    // Waits for the list rather than for a result, because what matters here is that the request
    // is cleared away after a handler has thrown.
    ASSERT_TRUE(testsupport::pumpUntil(world, [&] { return store->InstanceList.empty(); }));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "handler failure"));
    EXPECT_EQ(completed, 1);
    // The handler would otherwise throw again for the second half of the test.
    store->downloadResultEvent.unsubscribe(throwing);

    // an instance destroyed in flight still yields one (failed) result
    results.clear();
    // The stall keeps the transfer open, so the instance is certain to be destroyed before it has
    // finished.
    server.stallAfter(kLocoPath, 100);
    store->downloadAsset(*loco, BundleType::Manual);
    store->InstanceList.back()->object().destroy();
    ASSERT_TRUE(waitForResults(1));
    // Further frames give a second result the chance to appear before the count is checked.
    world.runFrames(5);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].success);
    EXPECT_TRUE(store->InstanceList.empty());
}

TEST_F(StoreTest, DeletingAndCheckingFilesFollowTheEntryNames) {
    EXPECT_EQ(store->checkIfExists(*loco), CheckResult::not_downloaded);
    putOnDevice(*loco, servedBytes());
    EXPECT_TRUE(store->checkIfLocal(*loco));
    EXPECT_TRUE(store->deleteLocalData(*loco));
    EXPECT_FALSE(store->checkIfLocal(*loco));
    EXPECT_TRUE(store->deleteLocalData(*loco)) << "deleting nothing is no error";

    AssetBundleClass* builtIn = makeEntry(1, "", "Trains/StarterElectric", "");
    builtIn->downloadState = DownloadState::built_in;
    EXPECT_FALSE(store->checkIfLocal(*builtIn));

    // an unsafe entry never reaches a file outside the content folder
    std::filesystem::create_directories(data.path() / "outside");
    ASSERT_TRUE(engine::Files::writeAtomic(data.path() / "outside/victim.assetBundles", std::string("keep")));
    // The link leads from the assets folder to a file that does exist. Both calls returning false
    // therefore shows a refusal, not a missing file; deleting a missing file returns true, as
    // above.
    AssetBundleClass* escape = makeEntry(2, "", "../outside/", "victim");
    engine::LogCapture log;
    EXPECT_FALSE(store->checkIfLocal(*escape));
    EXPECT_FALSE(store->deleteLocalData(*escape));
    EXPECT_TRUE(engine::Files::exists(data.path() / "outside/victim.assetBundles"));
}

TEST_F(StoreTest, FinishedRequestsLeaveTheListByIdentity) {
    server.respondStatus(kLocoPath, 404);
    std::vector<std::size_t> inFlight;
    // The size is taken while the handlers run, when the finished request is still in the list.
    // Two requests for the same entry thus give 2 and then 1; removing by entry would have taken
    // both at once.
    store->downloadResultEvent.subscribe(
        [&](const DownloadResultDataNew&) { inFlight.push_back(store->InstanceList.size()); });
    store->downloadAsset(*loco, BundleType::Manual);
    store->downloadAsset(*loco, BundleType::Manual);
    ASSERT_TRUE(waitForResults(2));
    // the first result takes only its own request out of the list, not every one of the same entry
    EXPECT_EQ(inFlight, (std::vector<std::size_t>{2, 1}));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(store->InstanceList.empty());
}

// Servers that lie, break off or crawl: each download fails with its own cause and an error line,
// keeps no file, leaves the good package already on the device as it was, and only a server that
// cannot be reached tells the player there is no connection.
TEST_F(StoreTest, HostileServersFailWithTheirCauseAndKeepThePreviousPackage) {
    using Request = const httplib::Request&;
    using Response = httplib::Response&;
    const std::vector<std::uint8_t> good = servedBytes();
    const std::string goodText(good.begin(), good.end());
    std::string badChecksum = goodText;
    // Flipping bits in the last byte keeps the length and leaves a package that differs from its
    // checksum, so the failure comes from the content and not from the transfer.
    badChecksum.back() = static_cast<char>(badChecksum.back() ^ 0x5A);
    struct Case {
        const char* name;
        std::function<void()> serve;
        DownloadFailure failure;
        const char* cause;         // a fragment of the cause and of the error line
        double rateWindow = 30.0;  // a drip shows within two seconds
    };
    const std::vector<Case> cases = {
        {"truncated, with a length", [&] { server.cutAfter(kLocoPath, good.size() / 2); },
         DownloadFailure::truncated, ""},
        {"truncated, without a length",
         [&] {
             // Without a length, the client cannot tell that half the body is missing: the chunked
             // answer ends properly. The loss shows when the package is read, hence notAPackage
             // here and truncated in the case before.
             server.respondWith(kLocoPath, [&](Request, Response res) {
                 res.set_chunked_content_provider("application/octet-stream",
                                                  [&](std::size_t, httplib::DataSink& sink) {
                                                      sink.write(goodText.data(), goodText.size() / 2);
                                                      sink.done();
                                                      return true;
                                                  });
             });
         },
         DownloadFailure::notAPackage, "not a valid package"},
        {"a wrong checksum", [&] { server.serveBytes(kLocoPath, badChecksum); }, DownloadFailure::notAPackage,
         "checksum"},
        {"HTML with 200",
         [&] { server.serveBytes(kLocoPath, "<html><body>Sign in</body></html>", "text/html"); },
         DownloadFailure::notAPackage, "not a valid package"},
        {"404", [&] { server.respondStatus(kLocoPath, 404); }, DownloadFailure::serverError, "HTTP 404"},
        {"500", [&] { server.respondStatus(kLocoPath, 500); }, DownloadFailure::serverError, "HTTP 500"},
        {"a redirect to file://",
         [&] {
             server.respondWith(kLocoPath,
                                [](Request, Response res) { res.set_redirect("file:///etc/passwd"); });
         },
         DownloadFailure::badRedirect, ""},
        {"a redirect loop",
         [&] {
             server.respondWith(kLocoPath, [](Request req, Response res) { res.set_redirect(req.path); });
         },
         DownloadFailure::badRedirect, ""},
        {"a stall", [&] { server.stallAfter(kLocoPath, 1000); }, DownloadFailure::stalled, "stalled"},
        {"a drip of a byte now and then",
         [&] {
             server.respondWith(kLocoPath, [&](Request, Response res) {
                 res.set_content_provider(goodText.size(), "application/octet-stream",
                                          [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              // One byte every 20 milliseconds is far too often to
                                              // count as a stall, so only the limit on the rate
                                              // can end this transfer. Returning false once the
                                              // server is stopping ends the answer early.
                                              std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                              return !server.stopping() &&
                                                     sink.write(goodText.data() + offset, 1);
                                          });
             });
         },
         DownloadFailure::tooSlow, "too slow", 2.0},
        {"a huge length",
         [&] {
             server.respondWith(kLocoPath, [&](Request, Response res) {
                 // Announces 2 to the power of 40 bytes, one tebibyte, while sending 1024 at a
                 // time. The expected cause is the size, so the download must not wait for the
                 // body to arrive.
                 res.set_content_provider(std::size_t{1} << 40, "application/octet-stream",
                                          [&](std::size_t, std::size_t, httplib::DataSink& sink) {
                                              return sink.write(goodText.data(), 1024);
                                          });
             });
         },
         DownloadFailure::tooLarge, "larger than the limit"},
        {"a server that cannot be reached",
         [&] {
             MainController::allAssetManager->serverLinks = {std::string("http://127.0.0.1:1/") +
                                                             ContentMirrors::folderPath};
         },
         DownloadFailure::noConnection, ""},
    };
    // The pace limits on a wall clock running ten times as fast: the stall in half a second.
    const auto steady = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    // The clock starts at the present reading and then gains ten seconds for each real one. The
    // Manual stall limit of about 5 seconds passes in half a second, and the drip's window of 2
    // seconds in a fifth of one.
    engine::Time::setWallClockSource(
        [steady, start = steady()] { return start + (steady() - start) * 10.0; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putOnDevice(*loco, good);
        results.clear();
        engine::Dialogs::instance().clear();
        // Comes before serve(), because the case of the unreachable server replaces these links
        // and would otherwise be overwritten.
        MainController::allAssetManager->serverLinks = {server.url("/") + ContentMirrors::folderPath};
        c.serve();
        // The limits are static and shared by all downloads, so each case writes its window; the
        // short one of the drip would otherwise carry over to the cases after it.
        DownloadInstance::transferLimits.rateWindowSeconds = c.rateWindow;
        engine::LogCapture log;
        store->downloadAsset(*loco, BundleType::Manual);
        ASSERT_TRUE(waitForResults());
        ASSERT_EQ(results.size(), 1u);
        const DownloadResultDataNew& r = results[0];
        EXPECT_FALSE(r.success);
        EXPECT_FALSE(r.alreadyExists);
        EXPECT_EQ(r.failure, c.failure) << r.cause;
        EXPECT_FALSE(r.cause.empty());
        // Cases with an empty fragment match here whatever the cause says. For them the check
        // above, that the cause is not empty, is what counts, together with the failure kind.
        EXPECT_NE(r.cause.find(c.cause), std::string::npos) << r.cause;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, r.cause)) << log.text();
        EXPECT_FALSE(log.contains("ALREADY IN CACHE"));
        EXPECT_EQ(toastShown("No Internet Connection"), c.failure == DownloadFailure::noConnection);
        // Nothing kept: the good package is as it was and no temporary file is left.
        EXPECT_EQ(*engine::Files::readBytes(deviceFile(*loco)), good);
        for (const auto& e : std::filesystem::recursive_directory_iterator(data.path() / "assets"))
            EXPECT_FALSE(engine::Files::isTemporaryName(e.path().filename().string())) << e.path();
        // The game goes on, and the good package still loads.
        EXPECT_TRUE(store->InstanceList.empty());
        // Scripted answers and custom handlers are cleared separately, and a case uses one or the
        // other. The handlers also refer to local variables of this test, so none may stay behind.
        server.clearScript(kLocoPath);
        server.clearHandler(kLocoPath);
        world.runFrames(3);
    }
    engine::Time::setWallClockSource(nullptr);
    results.clear();
    store->loadFromLocal(*loco, BundleType::Temporary);
    ASSERT_TRUE(waitForResults());
    EXPECT_TRUE(results[0].success);
}

// A package on the device that does not open is kept aside with its cause as an error, and counts
// as not on the device from then on; the one availability check agrees.
TEST_F(StoreTest, ADamagedPackageOnTheDeviceIsSetAsideAndCountsAsNotDownloaded) {
    const std::vector<std::uint8_t> good = servedBytes();
    std::vector<std::uint8_t> badChecksum = good;
    badChecksum.back() ^= 0x5A;
    std::vector<std::uint8_t> truncated(good.begin(),
                                        good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c : {Case{"a bad checksum", badChecksum}, Case{"truncated", truncated},
                          Case{"not a package", {'<', 'h', 't', 'm', 'l', '>'}}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data.path() / "assets");
        putOnDevice(*loco, c.bytes);
        // The check looks for the file and does not open it, so a damaged package still counts as
        // downloaded until the first load finds out.
        EXPECT_EQ(store->checkIfExists(*loco), CheckResult::downloaded);
        results.clear();
        engine::LogCapture log;
        store->loadFromLocal(*loco, BundleType::Temporary);
        ASSERT_TRUE(waitForResults());
        EXPECT_FALSE(results[0].success);
        EXPECT_EQ(results[0].failure, DownloadFailure::notAPackage);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "damaged")) << log.text();
        EXPECT_EQ(store->checkIfExists(*loco), CheckResult::not_downloaded);
        EXPECT_FALSE(loco->isOnDevice());
        // The damaged file moves to the same name with ".bad" added, byte for byte, so it can
        // still be examined. With the original name free, the entry counts as not downloaded.
        EXPECT_EQ(*engine::Files::readBytes(data.path() / "assets/engines/freight_diesel.assetBundles.bad"),
                  c.bytes);
    }
}
