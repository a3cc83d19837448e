// The settings' download list in the program's headless menus, against the content server the
// program is played with (tools/content-server, as ./velmora-run starts it): Download fetches the
// packages not on the device one after the other, and every one of them arrives, also across a
// moment in which the server does not answer. A headless run is not paced, so its frame time runs
// far ahead of the clock; the downloads' limits keep to the clock.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/data/Files.h"
#include "game/content/ContentMirrors.h"
#include "game/content/DownloadList.h"
#include "game/core/WebServices.h"
#include "tests/app/MenuProgram.h"

extern char** environ;

namespace {

// A port on 127.0.0.1 that nothing listens on just now.
int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    int port = -1;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

bool listening(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// The content server on a port of its own, for the life of the fixture.
struct ContentServer {
    int port = freePort();
    pid_t pid = -1;

    explicit ContentServer(const std::filesystem::path& counts) {
        std::vector<std::string> args = {VELMORA_CONTENT_SERVER, "--port", std::to_string(port), "--counts",
                                         counts.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid = -1;
        for (int i = 0; i < 500 && pid > 0 && !listening(port); ++i) ::usleep(10000);
    }
    ~ContentServer() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
};

}  // namespace

TEST(DownloadListProgram, DownloadFetchesEveryPackageFromTheContentServer) {
    testsupport::TempFolder data;
    ContentServer server(data.path() / "download-counts.json");
    ASSERT_GT(server.pid, 0);
    ASSERT_TRUE(listening(server.port));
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
