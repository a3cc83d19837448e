/*
 * Runs HTTP and file transfers on one libcurl multi handle, advanced from a hook on the world's
 * frame. A get or post builds a request, and start gives it an easy handle that points back at it.
 * While a transfer runs, active_ shares ownership of the request, so libcurl's raw pointers into
 * it stay valid even if the caller drops its own pointer. Each poll lets libcurl work, copies
 * transfer state into the requests, then finishes and removes those that ended. A request's owner_
 * must stay set until its easy handle is released, because the release reaches the multi handle
 * through it.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The function-local static runs the global setup once however many clients are built, and C++
// makes that first run thread-safe.
void initialiseCurlOnce() {
    static const bool initialised = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)initialised;
}

// Joins percent-encoded pairs in form order, keeping duplicate names: {a: "1 2"}, {b: "&"} gives
// "a=1%202&b=%26". The '=' is written even for an empty pair, so the body is non-empty from the
// second pair on and the separator test holds.
std::string encodeForm(CURL* easy, const HttpForm& form) {
    std::string body;
    for (const auto& [name, value] : form) {
        if (!body.empty()) body += '&';
        char* n = curl_easy_escape(easy, name.data(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(easy, value.data(), static_cast<int>(value.size()));
        if (n) body += n;
        body += '=';
        if (v) body += v;
        curl_free(n);
        curl_free(v);
    }
    return body;
}

}  // namespace

Http::Http() {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
}

Http::~Http() {
    for (auto& r : active_) {
        // Each request must release its handle while owner_ and multi_ are still valid, so the
        // multi handle is cleaned up last. Callers may still hold these requests, so they are
        // marked done and lose their pointer to this client.
        r->releaseHandle();
        r->done_ = true;
        r->error_ = "cancelled: the world closed";
        r->owner_ = nullptr;
    }
    active_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<HttpRequest> Http::get(std::string url) {
    return current().startGet(std::move(url));
}

std::shared_ptr<HttpRequest> Http::post(std::string url, HttpForm form) {
    return current().startPost(std::move(url), std::move(form));
}

Http& Http::current() {
    return World::current().service<Http>();
}

std::shared_ptr<HttpRequest> Http::startGet(std::string url) {
    return start(std::shared_ptr<HttpRequest>(
        new HttpRequest(std::move(url), HttpRequest::Method::Get, maxBodyBytes_)));
}

std::shared_ptr<HttpRequest> Http::startPost(std::string url, HttpForm form) {
    auto request = std::shared_ptr<HttpRequest>(
        new HttpRequest(std::move(url), HttpRequest::Method::Post, maxBodyBytes_));
    // Escaping takes an easy handle, and the transfer's own is not created until start, so a
    // temporary one serves here.
    if (CURL* scratch = curl_easy_init()) {
        request->postBody_ = encodeForm(scratch, form);
        curl_easy_cleanup(scratch);
    }
    return start(std::move(request));
}

// Failures to create or add a transfer come back as a request that is already done with an error,
// not as a null pointer; attach can still throw.
std::shared_ptr<HttpRequest> Http::start(std::shared_ptr<HttpRequest> request) {
    attach();
    HttpRequest& r = *request;
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
        r.fail("could not create a transfer");
        log::error("Http: could not create a transfer for " + r.url_);
        return request;
    }
    r.easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Velmora");
    // libcurl keeps this address and the &r pointers below, so the request must neither move nor
    // die before its handle is released.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.curlError_.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpRequest::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
    if (r.method_ == HttpRequest::Method::Post) {
        // The size has to be set before COPYPOSTFIELDS, which uses it to decide how many bytes to
        // copy.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.postBody_.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.postBody_.c_str());
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        r.fail("could not start the transfer");
        log::error("Http: could not start the transfer for " + r.url_);
        return request;
    }
    // Set only after the add succeeded: on the failure path above, releaseHandle sees no owner and
    // skips removing a handle that was never added.
    r.owner_ = this;
    active_.push_back(request);
    return request;
}

// The first start binds the client to the current world and registers the frame hook; later calls
// return at once, so there is one hook per client.
void Http::attach() {
    if (world_) return;
    World* world = World::currentOrNull();
    if (!world || world->findService<Http>() != this)
        throw std::logic_error("engine::Http used while its world is not the current one");
    world_ = world;
    world->addFrameHook([this] { poll(); });
}

void Http::poll() {
    if (active_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    // Must precede the message loop, because finish releases the easy handle and then judges the
    // result by the length and status stored here.
    for (auto& r : active_) r->readTransferInfo();
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // Copied out now because the message is no longer valid once finish removes its handle
        // from the multi handle.
        CURLcode result = message->data.result;
        char* privateData = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privateData);
        auto* r = reinterpret_cast<HttpRequest*>(privateData);
        if (!r) continue;
        // remove drops the reference in active_, which may be the last one, and r is still read
        // for the log line.
        auto keep = r->shared_from_this();
        r->finish(static_cast<int>(result));
        remove(r);
        if (!r->error_.empty()) log::debug("Http: " + r->url_ + ": " + r->error_);
    }
}

void Http::remove(HttpRequest* request) {
    request->owner_ = nullptr;
    auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& r) { return r.get() == request; });
    if (it != active_.end()) active_.erase(it);
}

}  // namespace engine
