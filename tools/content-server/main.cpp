// The content server for local play: serves the built packages folder on 127.0.0.1 as the game's
// two mirrors, and the game's web endpoints, until it is stopped (Ctrl-C or SIGTERM).
//
//   content-server [--folder DIR] [--port N] [--web DIR] [--counts FILE]
//
// The web endpoints (their host is the game's setting "web-services.json"):
//   GET  /ServerCom/TestApplication/GameDetailFetch.php?id=N   the coming-soon feed, web/GameDetailFetch.txt
//   GET  /OnlineAssets/OnlineAssetProject/Android/AssetVersions.txt   the older version list,
//   web/AssetVersions.txt POST /ServerCom/TestApplication/DownloadCounterFeed.php    form fields id and
//   Count: adds Count to the
//        package's download count in the counts file (a JSON object of id to count)
// `id` (and `Count`) must be decimal integers; they never name a file.
//
// The folder appears at /mirror1/AssetBundles/VelmoraPro/Android/version_4_1/ and at the same
// path below /mirror2/, which are the default mirror links of the game's settings file
// ("content-mirrors.json" in the data folder). Any static file server serving the same folder at
// those paths works too.
#include <httplib.h>
#include <signal.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {
constexpr const char* kFolderPath = "/AssetBundles/VelmoraPro/Android/version_4_1/";
constexpr int kDefaultPort = 8642;

int usage(int code) {
    std::cout << "usage: content-server [--folder DIR] [--port N] [--web DIR] [--counts FILE]\n"
                 "  --folder DIR   the built packages (default: " VELMORA_BUILT_PACKAGES
                 ")\n"
                 "  --port N       the port on 127.0.0.1 (default: 8642)\n"
                 "  --web DIR      the web endpoints' files (default: " VELMORA_WEB_FILES
                 ")\n"
                 "  --counts FILE  the download counts (default: download-counts.json beside the packages)\n";
    return code;
}

// A decimal integer of at most nine digits, optionally signed; nothing else.
std::optional<long> decimal(const std::string& text) {
    std::size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (text.size() <= start || text.size() - start > 9) return std::nullopt;
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    return std::strtol(text.c_str(), nullptr, 10);
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The download counts, kept in a JSON file replaced whole on every change.
class Counts {
  public:
    explicit Counts(std::filesystem::path file) : file_(std::move(file)) {}
    bool add(long id, long count) {
        std::lock_guard lock(mutex_);
        nlohmann::json counts = nlohmann::json::object();
        if (auto text = readFile(file_)) {
            auto parsed = nlohmann::json::parse(*text, nullptr, false);
            if (parsed.is_object()) counts = std::move(parsed);
        }
        const std::string key = std::to_string(id);
        const long before =
            counts.contains(key) && counts[key].is_number_integer() ? counts[key].get<long>() : 0;
        counts[key] = before + count;
        const auto temp = file_.string() + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << counts.dump(2) << "\n";
            if (!out.flush()) return false;
        }
        std::error_code ec;
        std::filesystem::rename(temp, file_, ec);
        return !ec;
    }

  private:
    std::filesystem::path file_;
    std::mutex mutex_;
};

void serveText(httplib::Response& res, const std::filesystem::path& file) {
    if (auto text = readFile(file)) {
        res.set_content(*text, "text/plain");
    } else {
        res.status = 404;
        res.set_content("not found\n", "text/plain");
    }
}

void serveWeb(httplib::Server& server, const std::filesystem::path& web, Counts& counts) {
    server.Get("/ServerCom/TestApplication/GameDetailFetch.php",
               [web](const httplib::Request& req, httplib::Response& res) {
                   if (!decimal(req.get_param_value("id"))) {
                       res.status = 400;
                       res.set_content("id must be a decimal integer\n", "text/plain");
                       return;
                   }
                   serveText(res, web / "GameDetailFetch.txt");
               });
    server.Get("/OnlineAssets/OnlineAssetProject/Android/AssetVersions.txt",
               [web](const httplib::Request&, httplib::Response& res) {
                   serveText(res, web / "AssetVersions.txt");
               });
    server.Post("/ServerCom/TestApplication/DownloadCounterFeed.php",
                [&counts](const httplib::Request& req, httplib::Response& res) {
                    auto id = decimal(req.get_param_value("id"));
                    auto count = decimal(req.get_param_value("Count"));
                    if (!id || !count) {
                        res.status = 400;
                        res.set_content("id and Count must be decimal integers\n", "text/plain");
                        return;
                    }
                    if (!counts.add(*id, *count)) {
                        res.status = 500;
                        res.set_content("cannot write the counts\n", "text/plain");
                        return;
                    }
                    res.set_content("ok\n", "text/plain");
                });
}
}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder = VELMORA_BUILT_PACKAGES;
    std::filesystem::path web = VELMORA_WEB_FILES;
    std::filesystem::path countsFile;
    int port = kDefaultPort;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return usage(0);
        if ((arg == "--folder" || arg == "--port" || arg == "--web" || arg == "--counts") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--folder") {
                folder = value;
            } else if (arg == "--web") {
                web = value;
            } else if (arg == "--counts") {
                countsFile = value;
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

    if (countsFile.empty()) countsFile = folder.parent_path() / "download-counts.json";
    Counts counts(countsFile);
    httplib::Server server;
    serveWeb(server, web, counts);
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
