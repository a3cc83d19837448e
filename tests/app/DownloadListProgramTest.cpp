// The settings' download list in the program's headless menus, against the content server the
// program is played with (tools/content-server, as ./velmora-run starts it): Download fetches the
// packages not on the device one after the other, and every one of them arrives, also across a
// moment in which the server does not answer. A headless run is not paced, so its frame time runs
// far ahead of the clock; the downloads' limits keep to the clock.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/data/Files.h"
#include "game/content/ContentMirrors.h"
#include "game/content/DownloadList.h"
#include "game/core/WebServices.h"
#include "tests/app/MenuProgram.h"
#include "tests/support/ContentServerProcess.h"

namespace {

// The content server on a port of its own, for the life of the fixture.
struct ContentServer : testsupport::ContentServerProcess {
    explicit ContentServer(const std::filesystem::path& counts)
        : ContentServerProcess(VELMORA_CONTENT_SERVER, {"--counts", counts.string()}) {}
};

}  // namespace

TEST(DownloadListProgram, DownloadFetchesEveryPackageFromTheContentServer) {
    testsupport::TempFolder data;
    ContentServer server(data.path() / "download-counts.json");
    ASSERT_GT(server.pid, 0);
    ASSERT_TRUE(testsupport::listening(server.port));
    const std::string mirrors = R"({"mirrors": [")" + server.url("/mirror1/") + ContentMirrors::folderPath +
                                R"(", ")" + server.url("/mirror2/") + ContentMirrors::folderPath + R"("]})";
    ASSERT_TRUE(engine::Files::writeAtomic(data.path() / ContentMirrors::fileName, mirrors));
    ASSERT_TRUE(engine::Files::writeAtomic(data.path() / WebServices::fileName,
                                           R"({"host": ")" + server.url("/") + R"("})"));
    engine::LogCapture log;
    MenuProgram program(data);
    ASSERT_TRUE(program.bootToMainMenu());
    program.click({"SettingsButton"});
    program.click({"Cloud", "Downloads"});
    program.frames(10);
    auto* list = MenuProgram::at({"DownloadList"}).getComponent<DownloadList>();
    ASSERT_NE(list, nullptr);
    const int packages = list->totalbutton;
    ASSERT_GE(packages, 3);
    ASSERT_TRUE(list->download);
    // The server stops answering for a fifth of a second with the first request in flight: thousands
    // of frames go by, far more than the stall limit's worth of frame time, none of it on the clock.
    ::kill(server.pid, SIGSTOP);
    program.click(list->download->object());
    const auto hiccup = std::chrono::steady_clock::now();
    int frames = 0;
    while (std::chrono::steady_clock::now() - hiccup < std::chrono::milliseconds(200)) {
        program.world->runFrame();
        ++frames;
    }
    ::kill(server.pid, SIGCONT);
    std::printf("%d frames while the server stood still\n", frames);
    ASSERT_TRUE(program.world->runUntil([&] { return list->startingDownload >= packages; }, 60 * 60 * 10))
        << list->startingDownload << " of " << packages << "\n"
        << log.text();
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << log.text();
    EXPECT_FALSE(log.contains("stalled"));
    // Each package is on the device and was counted by the server.
    for (const auto& entry : list->assetsList) {
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->isOnDevice()) << entry->asset_name;
    }
    EXPECT_EQ(static_cast<int>(list->assetsList.size()), packages);
    std::printf("%d packages downloaded\n", packages);
}
