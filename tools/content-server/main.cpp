// The content server for local play: serves the built packages folder on 127.0.0.1 as the game's
// two mirrors, until it is stopped (Ctrl-C or SIGTERM).
//
//   content-server [--folder DIR] [--port N]
//
// The folder appears at /mirror1/AssetBundles/VelmoraPro/Android/version_4_1/ and at the same
// path below /mirror2/, which are the default mirror links of the game's settings file
// ("content-mirrors.json" in the data folder). Any static file server serving the same folder at
// those paths works too.
#include <httplib.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

namespace {
constexpr const char* kFolderPath = "/AssetBundles/VelmoraPro/Android/version_4_1/";
constexpr int kDefaultPort = 8642;

int usage(int code) {
    std::cout << "usage: content-server [--folder DIR] [--port N]\n"
                 "  --folder DIR  the built packages (default: " VELMORA_BUILT_PACKAGES
                 ")\n"
                 "  --port N      the port on 127.0.0.1 (default: 8642)\n";
    return code;
}
}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder = VELMORA_BUILT_PACKAGES;
    int port = kDefaultPort;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return usage(0);
        if ((arg == "--folder" || arg == "--port") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--folder") {
                folder = value;
            } else {
                char* end = nullptr;
                long p = std::strtol(value.c_str(), &end, 10);
                if (!end || *end || p <= 0 || p > 65535) return usage(2);
                port = static_cast<int>(p);
            }
        } else {
            return usage(2);
        }
    }
    if (!std::filesystem::is_directory(folder)) {
        std::cerr << "content-server: no folder " << folder
                  << " (build the packages first: the velmora_packages target)\n";
        return 1;
    }

    // Stop signals are taken by the main thread only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    for (const char* mirror : {"/mirror1", "/mirror2"}) {
        if (!server.set_mount_point(std::string(mirror) + kFolderPath, folder.string())) {
            std::cerr << "content-server: cannot serve " << folder << "\n";
            return 1;
        }
    }
    if (!server.bind_to_port("127.0.0.1", port)) {
        std::cerr << "content-server: port " << port << " on 127.0.0.1 is not free\n";
        return 1;
    }
    std::thread listener([&] { server.listen_after_bind(); });
    std::cout << "content-server: serving " << folder.string() << " at http://127.0.0.1:" << port
              << "/mirror1" << kFolderPath << " and /mirror2" << kFolderPath << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    listener.join();
    std::cout << "content-server: stopped\n";
    return 0;
}
