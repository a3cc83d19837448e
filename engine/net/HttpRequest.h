#pragma once
// One HTTP (or file://) transfer started by engine::Http and advanced once per frame by the world.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Http;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  public:
    enum class Method { Get, Post };
    // What ended a failed transfer: no server reached at all (`connection`), a server that answered
    // with a status other than 2xx, a body cut short, a body over the limit, a redirect the client
    // refuses (to another scheme, or one too many), an abort, or anything else.
    enum class Failure { none, connection, status, truncated, tooLarge, redirect, aborted, other };

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    const std::string& url() const { return url_; }
    Method method() const { return method_; }

    // True once the transfer ended: completed, failed or aborted.
    bool isDone() const { return done_; }
    // 0..1 from the announced length while running; 1 once the body arrived complete.
    float progress() const;
    std::uint64_t receivedBytes() const { return body_.size(); }
    // The announced body length, -1 while unknown (or when none was announced).
    std::int64_t contentLength() const { return contentLength_; }
    // Empty while running and after success; otherwise what went wrong.
    const std::string& error() const { return error_; }
    // `none` while running and after success.
    Failure failure() const { return failure_; }
    // The HTTP status of the last response; 0 before one arrived and for file:// transfers.
    int status() const { return status_; }
    const std::vector<std::uint8_t>& bytes() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    // Done, a 2xx status (or a file that was read) and the complete body.
    bool succeeded() const { return done_ && error_.empty(); }

    // Wall-clock seconds (engine::Time::wallClock) since the transfer started, up to its end.
    double secondsRunning() const;
    // Wall-clock seconds since a body byte last arrived (since the start while none has).
    double secondsSinceLastByte() const;

    // Stops a running transfer: it becomes done with the error "aborted". Does nothing once done.
    void abort();

  private:
    friend class Http;
    HttpRequest(std::string url, Method method, std::size_t maxBodyBytes);

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    void readTransferInfo();
    void finish(int curlCode);
    void fail(std::string error);
    void releaseHandle();

    std::string url_;
    Method method_;
    std::size_t maxBodyBytes_;
    Http* owner_ = nullptr;  // while the transfer runs
    void* easy_ = nullptr;   // the libcurl easy handle while the transfer runs
    bool fileScheme_ = false;
    bool done_ = false;
    bool tooLarge_ = false;
    bool complete_ = false;  // the transfer ended with the whole body
    int status_ = 0;
    std::string reason_;
    std::int64_t contentLength_ = -1;
    std::string error_;
    Failure failure_ = Failure::none;
    std::vector<std::uint8_t> body_;
    std::string postBody_;
    std::vector<char> curlError_;
    double startedAt_ = 0.0;  // wall clock
    double lastByteAt_ = 0.0;
    double endedAt_ = -1.0;  // -1 while running
};

}  // namespace engine
