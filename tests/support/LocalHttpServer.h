#pragma once
// A local HTTP server for tests, on 127.0.0.1 at a free port, running on its own thread.
//
//   testsupport::LocalHttpServer server(folder);        // serves the folder's files at once
//   server.respondStatus("/missing.bin", 404);
//   server.stallAfter("/big.bin", 1000);                 // 1000 body bytes, then silence
//   server.cutAfter("/cut.bin", 500);                    // 500 body bytes, then the connection closes
//   auto request = engine::Http::get(server.url("/big.bin"));
//   testsupport::pumpUntil(world, [&] { return request->receivedBytes() == 1000; });
//   server.release("/big.bin");                          // the rest of the body flows
//
// A scripted path answers its script; any other path is served from the folder (404 when absent).
// Stalled and cut bodies come from the script's bytes, or else from the folder's file.
// Only tests use this: it runs threads, game code never does.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class LocalHttpServer {
  public:
    struct Request {
        std::string method;  // "GET", "POST"
        std::string path;
        std::multimap<std::string, std::string> fields;  // query and form fields
        std::string body;
        std::string field(const std::string& name) const {
            auto it = fields.find(name);
            return it == fields.end() ? std::string() : it->second;
        }
    };

    explicit LocalHttpServer(std::filesystem::path folder = {}) : folder_(std::move(folder)) {
        server_.set_keep_alive_max_count(1);  // every response closes its connection: stop() never lingers
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("LocalHttpServer: no free port on 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // httplib's stop() only acts on a running server: wait until it runs.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ~LocalHttpServer() { stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void serveFolder(std::filesystem::path folder) {
        std::lock_guard lock(mutex_);
        folder_ = std::move(folder);
    }
    // The path answers the status, with the body as text.
    void respondStatus(const std::string& path, int status, std::string body = {}) {
        script(path, Script{Script::Kind::Status, status, std::move(body), 0});
    }
    // The path answers 200 with exactly these bytes.
    void serveBytes(const std::string& path, std::string bytes,
                    std::string contentType = "application/octet-stream") {
        Script s{Script::Kind::Bytes, 200, std::move(bytes), 0};
        s.contentType = std::move(contentType);
        script(path, std::move(s));
    }
    // The path announces its whole length, sends `bytes` body bytes and then holds the connection
    // without sending more until release(path) or stop().
    void stallAfter(const std::string& path, std::size_t bytes, std::optional<std::string> body = {}) {
        script(path, Script{Script::Kind::Stall, 200, std::move(body), bytes});
    }
    // The path announces its whole length, sends `bytes` body bytes and closes the connection.
    void cutAfter(const std::string& path, std::size_t bytes, std::optional<std::string> body = {}) {
        script(path, Script{Script::Kind::Cut, 200, std::move(body), bytes});
    }
    // Lets the stalled transfers of the path (and later ones) send the rest of their body.
    void release(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto it = scripts_.find(path);
        if (it != scripts_.end()) it->second.released = true;
        wake_.notify_all();
    }
    // The path is served from the folder again.
    // Answers the path with a handler of the test's own (redirects, drips, lying lengths); it runs
    // on the server's thread.
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    void respondWith(const std::string& path, Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_[path] = std::move(handler);
    }
    void clearHandler(const std::string& path) {
        std::lock_guard lock(mutex_);
        handlers_.erase(path);
    }
    bool stopping() const {
        std::lock_guard lock(mutex_);
        return stopping_;
    }

    void clearScript(const std::string& path) {
        std::lock_guard lock(mutex_);
        scripts_.erase(path);
        wake_.notify_all();
    }
    // Waits (in real time) until a transfer of the path sits stalled.
    bool waitForStall(const std::string& path, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, timeout, [&] { return stalledNow_[path] > 0; });
    }

    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::size_t requestCount(const std::string& path) const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const auto& r : requests_) n += r.path == path ? 1 : 0;
        return n;
    }
    void clearRequests() {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }

    // Stops serving; stalled transfers are let go (their connections close). Safe to call twice.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_all();
        }
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

  private:
    struct Script {
        enum class Kind { Status, Bytes, Stall, Cut };
        Kind kind;
        int status = 200;
        std::optional<std::string> body;
        std::size_t after = 0;
        std::string contentType = "application/octet-stream";
        bool released = false;
    };

    void script(const std::string& path, Script s) {
        std::lock_guard lock(mutex_);
        scripts_[path] = std::move(s);
        wake_.notify_all();
    }

    static std::string contentTypeOf(const std::filesystem::path& file) {
        auto ext = file.extension().string();
        if (ext == ".json") return "application/json";
        if (ext == ".txt") return "text/plain";
        if (ext == ".xml") return "application/xml";
        return "application/octet-stream";
    }

    // The folder's file for a request path; none for paths that leave the folder.
    std::optional<std::string> readFromFolder(const std::string& path, std::filesystem::path folder) const {
        if (folder.empty() || path.find("..") != std::string::npos) return std::nullopt;
        auto file = folder / std::filesystem::path(path).relative_path();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        Handler custom;
        std::optional<Script> s;
        std::filesystem::path folder;
        {
            std::lock_guard lock(mutex_);
            Request r{req.method, req.path, {}, req.body};
            for (const auto& [k, v] : req.params) r.fields.emplace(k, v);
            requests_.push_back(std::move(r));
            auto it = scripts_.find(req.path);
            if (it != scripts_.end()) s = it->second;
            folder = folder_;
            if (auto h = handlers_.find(req.path); h != handlers_.end()) custom = h->second;
        }
        if (custom) {
            custom(req, res);
            return;
        }
        if (s && s->kind == Script::Kind::Status) {
            res.status = s->status;
            res.set_content(s->body.value_or(std::string()), "text/plain");
            return;
        }
        std::optional<std::string> body = s ? s->body : std::nullopt;
        if (!body) body = readFromFolder(req.path, folder);
        if (!body) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        std::string type = s && s->kind == Script::Kind::Bytes ? s->contentType : contentTypeOf(req.path);
        if (!s || s->kind == Script::Kind::Bytes) {
            res.status = 200;
            res.set_content(*body, type);
            return;
        }
        auto data = std::make_shared<const std::string>(std::move(*body));
        bool cut = s->kind == Script::Kind::Cut;
        std::size_t after = std::min(s->after, data->size());
        std::string path = req.path;
        res.status = 200;
        res.set_content_provider(
            data->size(), type,
            [this, data, cut, after, path](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                constexpr std::size_t chunk = 16 * 1024;
                if (offset >= after) {
                    if (cut) return false;  // closes the connection
                    if (!waitUntilReleased(path)) return false;
                    std::size_t n = std::min(length, chunk);
                    return sink.write(data->data() + offset, n);
                }
                std::size_t n = std::min({after - offset, length, chunk});
                return sink.write(data->data() + offset, n);
            });
    }

    // Holds a stalled transfer; false when the server stops or the path's stall was withdrawn.
    bool waitUntilReleased(const std::string& path) {
        std::unique_lock lock(mutex_);
        ++stalledNow_[path];
        wake_.notify_all();
        wake_.wait(lock, [&] {
            if (stopping_) return true;
            auto it = scripts_.find(path);
            return it == scripts_.end() || it->second.released || it->second.kind != Script::Kind::Stall;
        });
        --stalledNow_[path];
        return !stopping_;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::filesystem::path folder_;
    std::map<std::string, Script> scripts_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, int> stalledNow_;
    std::vector<Request> requests_;
    bool stopping_ = false;
};

// Runs frames of the world until the condition holds or the real-time limit passes; a local
// server needs real time to answer, so the frames are paced by a short sleep.
template <class World, class Predicate>
bool pumpUntil(World& world, Predicate&& done, std::chrono::milliseconds limit = std::chrono::seconds(20),
               std::chrono::microseconds pause = std::chrono::microseconds(200)) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        world.runFrame();
        std::this_thread::sleep_for(pause);
    }
    return true;
}

// Runs frames of the world for the given real time.
template <class World>
void pumpFor(World& world, std::chrono::milliseconds duration) {
    auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
        world.runFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace testsupport
