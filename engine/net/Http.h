#pragma once
// The HTTP client: a world service owning one libcurl multi handle, advanced once per frame.
//
//   auto request = engine::Http::get("http://127.0.0.1:8080/packages/loco.assetBundles");
//   ... each frame: request->progress(), request->receivedBytes(); once request->isDone():
//   request->succeeded() ? use(request->bytes()) : log(request->error());
//
// Nothing waits: the world's frame hook calls curl_multi_perform once, which only does what the
// sockets allow without blocking. http://, https:// and file:// are accepted; redirects are
// followed over http(s) only.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

class World;

using HttpForm = std::vector<std::pair<std::string, std::string>>;

class Http {
  public:
    static constexpr std::size_t defaultMaxBodyBytes = std::size_t{512} * 1024 * 1024;

    Http();
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // On the current world's client.
    static std::shared_ptr<HttpRequest> get(std::string url);
    // Sends the fields as an application/x-www-form-urlencoded body.
    static std::shared_ptr<HttpRequest> post(std::string url, HttpForm form);
    // The current world's client.
    static Http& current();

    std::shared_ptr<HttpRequest> startGet(std::string url);
    std::shared_ptr<HttpRequest> startPost(std::string url, HttpForm form);

    // A body longer than this fails its request (applies to requests started afterwards).
    void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }
    std::size_t maxBodyBytes() const { return maxBodyBytes_; }
    // Transfers still running.
    std::size_t activeCount() const { return active_.size(); }

  private:
    friend class HttpRequest;
    std::shared_ptr<HttpRequest> start(std::shared_ptr<HttpRequest> request);
    void attach();
    void poll();
    void remove(HttpRequest* request);

    void* multi_ = nullptr;
    World* world_ = nullptr;  // the world whose frame polls this client
    std::size_t maxBodyBytes_ = defaultMaxBodyBytes;
    std::vector<std::shared_ptr<HttpRequest>> active_;
};

}  // namespace engine
