/*
 * Holds the state of one transfer from construction to its end. While it runs, libcurl calls
 * onHeader and onBody to fill in the reason phrase and the body, and readTransferInfo refreshes
 * the length and status. It ends through finish, fail or abort, each of which releases the handle,
 * marks the request done and stamps the end time. An empty error_ on a done request is what counts
 * as success, so a path that ends in failure has to set it.
 */
#include "engine/net/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/net/Http.h"

namespace engine {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

HttpRequest::Failure failureOf(CURLcode code, int status) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            return HttpRequest::Failure::connection;
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            // Status 0 means no response was seen, so the server counts as not reached; with a
            // status, the same error means the answer broke off.
            return status == 0 ? HttpRequest::Failure::connection : HttpRequest::Failure::truncated;
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
            return HttpRequest::Failure::truncated;
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpRequest::Failure::redirect;
        case CURLE_UNSUPPORTED_PROTOCOL:
            // The first address's scheme was accepted: only a redirect can lead to another one.
            return status >= 300 && status < 400 ? HttpRequest::Failure::redirect
                                                 : HttpRequest::Failure::other;
        default:
            return HttpRequest::Failure::other;
    }
}

}  // namespace

// The error buffer is zero-filled, so finish reads an empty string when libcurl wrote no detail.
// Both clocks start together, which makes secondsSinceLastByte count from the start until a byte
// arrives.
HttpRequest::HttpRequest(std::string url, Method method, std::size_t maxBodyBytes)
    : url_(std::move(url)), method_(method), maxBodyBytes_(maxBodyBytes), curlError_(CURL_ERROR_SIZE, '\0') {
    fileScheme_ = startsWithNoCase(url_, "file:");
    startedAt_ = lastByteAt_ = Time::wallClock();
}

double HttpRequest::secondsRunning() const {
    return (endedAt_ >= 0.0 ? endedAt_ : Time::wallClock()) - startedAt_;
}

double HttpRequest::secondsSinceLastByte() const {
    return Time::wallClock() - lastByteAt_;
}

HttpRequest::~HttpRequest() {
    releaseHandle();
}

// With 50 of 200 announced bytes it gives 0.25. An unknown or zero length gives 0 until
// completion, which also avoids dividing by zero.
float HttpRequest::progress() const {
    if (complete_) return 1.0f;
    if (contentLength_ <= 0) return 0.0f;
    double p = static_cast<double>(body_.size()) / static_cast<double>(contentLength_);
    return static_cast<float>(std::clamp(p, 0.0, 1.0));
}

void HttpRequest::abort() {
    if (done_) return;
    // Removal from the owner may drop the last reference, so this one keeps the object alive until
    // the method returns.
    auto keep = shared_from_this();
    Http* owner = owner_;
    // Comes before remove, which clears the owner_ that releaseHandle needs to detach from the
    // multi handle.
    releaseHandle();
    done_ = true;
    endedAt_ = Time::wallClock();
    error_ = "aborted";
    failure_ = Failure::aborted;
    if (owner) owner->remove(this);
}

std::size_t HttpRequest::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<HttpRequest*>(self);
    std::size_t n = size * count;
    // No capacity yet means this is the first data, the moment to refuse an announced oversize
    // body before storing any of it, or to reserve the whole length at once.
    if (r->body_.empty() && r->body_.capacity() == 0 && r->easy_) {
        curl_off_t announced = -1;
        curl_easy_getinfo(r->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced > 0 && static_cast<std::uint64_t>(announced) > r->maxBodyBytes_) {
            r->tooLarge_ = true;
            return 0;
        }
        if (announced > 0) r->body_.reserve(static_cast<std::size_t>(announced));
    }
    // The body never grows past the limit, so the subtraction cannot wrap. With a limit of 100 and
    // 90 bytes held, a chunk of 10 fits and one of 11 stops the transfer.
    if (n > r->maxBodyBytes_ - r->body_.size()) {
        r->tooLarge_ = true;
        return 0;  // anything but n stops the transfer
    }
    r->body_.insert(r->body_.end(), data, data + n);
    if (n > 0) r->lastByteAt_ = Time::wallClock();
    return n;
}

// Called for each header line, including those of redirect responses, so the last status line
// wins. A line without a second space, such as "HTTP/2 404", leaves the reason empty. Returning
// anything but n would stop the transfer.
std::size_t HttpRequest::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<HttpRequest*>(self);
    std::size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        // "HTTP/1.1 404 Not Found": keep the reason phrase of the latest status line.
        r->reason_.clear();
        auto codeAt = line.find(' ');
        if (codeAt != std::string_view::npos) {
            auto reasonAt = line.find(' ', codeAt + 1);
            if (reasonAt != std::string_view::npos) {
                auto reason = line.substr(reasonAt + 1);
                while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n'))
                    reason.remove_suffix(1);
                r->reason_ = std::string(reason);
            }
        }
    }
    return n;
}

void HttpRequest::readTransferInfo() {
    if (!easy_) return;
    curl_off_t announced = -1;
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK)
        contentLength_ = announced >= 0 ? static_cast<std::int64_t>(announced) : -1;
    // File transfers have no HTTP status, so status_ stays 0 and finish skips its 2xx check for
    // them.
    if (!fileScheme_) {
        long code = 0;
        if (curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK)
            status_ = static_cast<int>(code);
    }
}

void HttpRequest::finish(int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    std::string detail(curlError_.data());
    releaseHandle();
    done_ = true;
    endedAt_ = Time::wallClock();
    // With no announced length, any body size is accepted.
    bool lengthMatches = contentLength_ < 0 || body_.size() == static_cast<std::uint64_t>(contentLength_);
    complete_ = code == CURLE_OK && lengthMatches;
    // Tested first because stopping in onBody also makes libcurl report a write error, which would
    // hide the real cause.
    if (tooLarge_) {
        error_ = "the body is larger than the limit of " + std::to_string(maxBodyBytes_) + " bytes";
        failure_ = Failure::tooLarge;
        complete_ = false;
    } else if (code != CURLE_OK) {
        error_ = curl_easy_strerror(code);
        if (!detail.empty()) error_ += ": " + detail;
        failure_ = failureOf(code, status_);
    } else if (!lengthMatches) {
        error_ = "incomplete body: received " + std::to_string(body_.size()) + " of " +
                 std::to_string(contentLength_) + " bytes";
        failure_ = Failure::truncated;
    } else if (!fileScheme_ && (status_ < 200 || status_ >= 300)) {
        error_ = "HTTP " + std::to_string(status_);
        if (!reason_.empty()) error_ += " " + reason_;
        failure_ = Failure::status;
    }
}

void HttpRequest::fail(std::string error) {
    releaseHandle();
    done_ = true;
    endedAt_ = Time::wallClock();
    error_ = std::move(error);
    failure_ = Failure::other;
}

// Can be called repeatedly, as the handle is cleared afterwards. libcurl wants an easy handle
// removed from its multi handle before it is cleaned up.
void HttpRequest::releaseHandle() {
    if (!easy_) return;
    if (owner_) curl_multi_remove_handle(static_cast<CURLM*>(owner_->multi_), easy_);
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
}

}  // namespace engine
