// The content server for local play: serves the built packages folder on 127.0.0.1 as the game's
// two mirrors, and the game's web endpoints, until it is stopped (Ctrl-C or SIGTERM).
//
// One thread serves every connection from a poll loop, one request per connection. A connection
// has kHeaderSeconds from its accept to send its whole request head and as long again for its body,
// so clients that trickle bytes are closed and cannot hold the server from others. A body longer
// than kMaxBody is refused (413) from its Content-Length, before any of it is read. Only regular
// files that lie inside the served folder once every link is followed are served.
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
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr const char* kFolderPath = "/AssetBundles/VelmoraPro/Android/version_4_1/";
constexpr int kDefaultPort = 8642;
constexpr int kHeaderSeconds = 10;           // from the accept to the end of the request head
constexpr int kIdleSeconds = 30;             // a reply that makes no progress for this long is dropped
constexpr std::size_t kMaxHead = 16 * 1024;  // request line and headers
constexpr std::size_t kMaxBody = 64 * 1024;  // the only body taken is a small form
constexpr std::size_t kMaxConnections = 512;

using Clock = std::chrono::steady_clock;

int usage(std::ostream& out, int code) {
    out << "usage: content-server [--folder DIR] [--port N] [--web DIR] [--counts FILE]\n"
           "  --folder DIR   the built packages (default: " VELMORA_BUILT_PACKAGES
           ")\n"
           "  --port N       the port on 127.0.0.1 (default: 8642)\n"
           "  --web DIR      the web endpoints' files (default: " VELMORA_WEB_FILES
           ")\n"
           "  --counts FILE  the download counts (default: download-counts.json beside the packages)\n";
    return code;
}

int misuse(const std::string& problem) {
    std::cerr << "content-server: " << problem << "\n";
    return usage(std::cerr, 2);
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
};

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding (and '+' as a space in forms); nothing when an escape is broken.
std::optional<std::string> unescape(std::string_view text, bool form) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            const int hi = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += form && text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// name=value pairs joined by '&', as a query string or a form body.
void addParams(std::string_view text, std::map<std::string, std::string>& params) {
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        const std::size_t eq = pair.find('=');
        auto name = unescape(pair.substr(0, eq), true);
        auto value = unescape(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1), true);
        if (name && value && !name->empty()) params.emplace(*name, *value);
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
}

struct Request {
    std::string method;
    std::string path;                            // decoded
    std::map<std::string, std::string> headers;  // lower-case names
    std::map<std::string, std::string> params;
    std::string body;
    std::string param(const std::string& name) const {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    }
};

// What goes back: a status and either a text or an open file.
struct Reply {
    int status = 200;
    std::string text;
    int file = -1;
    off_t fileSize = 0;
};

Reply textReply(int status, std::string text) {
    Reply r;
    r.status = status;
    r.text = std::move(text);
    return r;
}

const char* reason(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        default:
            return "Unknown";
    }
}

// Whether `inner` lies below `root`; both are canonical.
bool isInside(const std::filesystem::path& inner, const std::filesystem::path& root) {
    auto rel = inner.lexically_relative(root);
    return !rel.empty() && *rel.begin() != ".." && *rel.begin() != "." && rel.is_relative();
}

// Opens `path` for the reply when it is a regular file; with `root`, only when it also lies inside
// `root` once every link is followed (a link inside the folder to a file outside it is refused).
Reply fileReply(const std::filesystem::path& path, const std::filesystem::path* root) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    if (ec) return textReply(404, "not found\n");
    if (root && !isInside(real, *root)) return textReply(403, "not inside the served folder\n");
    // The canonical path has no links left; O_NOFOLLOW keeps it so should one be put there now,
    // and O_NONBLOCK keeps a FIFO from holding the server before fstat tells it apart.
    const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return textReply(404, "not found\n");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return textReply(403, "not a regular file\n");
    }
    Reply r;
    r.file = fd;
    r.fileSize = st.st_size;
    return r;
}

struct Server {
    std::filesystem::path folder;  // canonical
    std::filesystem::path web;
    Counts* counts = nullptr;

    Reply handle(const Request& req) const {
        for (const char* mirror : {"/mirror1", "/mirror2"}) {
            const std::string prefix = std::string(mirror) + kFolderPath;
            if (req.path.compare(0, prefix.size(), prefix) != 0) continue;
            if (req.method != "GET" && req.method != "HEAD") return textReply(405, "GET only\n");
            const std::string rel = req.path.substr(prefix.size());
            if (rel.empty() || rel.find('\0') != std::string::npos) return textReply(404, "not found\n");
            for (const auto& part : std::filesystem::path(rel))
                if (part == "..") return textReply(403, "not inside the served folder\n");
            return fileReply(folder / rel, &folder);
        }
        if (req.path == "/ServerCom/TestApplication/GameDetailFetch.php") {
            if (req.method != "GET") return textReply(405, "GET only\n");
            if (!decimal(req.param("id"))) return textReply(400, "id must be a decimal integer\n");
            return fileReply(web / "GameDetailFetch.txt", nullptr);
        }
        if (req.path == "/OnlineAssets/OnlineAssetProject/Android/AssetVersions.txt") {
            if (req.method != "GET") return textReply(405, "GET only\n");
            return fileReply(web / "AssetVersions.txt", nullptr);
        }
        if (req.path == "/ServerCom/TestApplication/DownloadCounterFeed.php") {
            if (req.method != "POST") return textReply(405, "POST only\n");
            auto id = decimal(req.param("id"));
            auto count = decimal(req.param("Count"));
            if (!id || !count) return textReply(400, "id and Count must be decimal integers\n");
            if (!counts->add(*id, *count)) return textReply(500, "cannot write the counts\n");
            return textReply(200, "ok\n");
        }
        return textReply(404, "not found\n");
    }
};

// One client: its request as it arrives, then the reply as it leaves.
struct Connection {
    enum class State { Head, Body, Reply, Drain } state = State::Head;
    int fd = -1;
    Clock::time_point deadline;
    std::string in;
    Request request;
    std::size_t bodyLength = 0;
    std::string out;
    std::size_t sent = 0;
    int file = -1;
    off_t fileOffset = 0;
    off_t fileLeft = 0;

    ~Connection() {
        if (file >= 0) ::close(file);
        if (fd >= 0) ::close(fd);
    }

    void reply(Reply r, bool head = false) {
        std::string text = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
        const off_t length = r.file >= 0 ? r.fileSize : static_cast<off_t>(r.text.size());
        text += std::string("Content-Type: ") + (r.file >= 0 ? "application/octet-stream" : "text/plain") +
                "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
        out = std::move(text);
        if (!head) out += r.text;
        sent = 0;
        if (r.file >= 0 && !head) {
            file = r.file;
            fileLeft = r.fileSize;
        } else if (r.file >= 0) {
            ::close(r.file);
        }
        state = State::Reply;
        deadline = Clock::now() + std::chrono::seconds(kIdleSeconds);
    }
};

// Reads the request line and headers out of `head`; the reply's status when they are unusable.
std::optional<Reply> parseHead(const std::string& head, Request& req) {
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t a = line.find(' ');
    const std::size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
    if (b == std::string::npos || line.compare(b + 1, 7, "HTTP/1.") != 0)
        return textReply(400, "not an HTTP/1 request line\n");
    req.method = line.substr(0, a);
    const std::string target = line.substr(a + 1, b - a - 1);
    const std::size_t query = target.find('?');
    auto path = unescape(std::string_view(target).substr(0, query), false);
    if (!path || path->empty() || path->front() != '/') return textReply(400, "a bad request target\n");
    req.path = *path;
    if (query != std::string::npos) addParams(std::string_view(target).substr(query + 1), req.params);
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) return textReply(400, "a bad header line\n");
        std::string value = line.substr(colon + 1);
        const std::size_t first = value.find_first_not_of(" \t");
        value = first == std::string::npos ? std::string() : value.substr(first);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
        const std::string name = lower(line.substr(0, colon));
        auto [it, fresh] = req.headers.emplace(name, value);
        if (!fresh && name == "content-length" && it->second != value)
            return textReply(400, "two different Content-Length headers\n");
    }
    if (req.method != "GET" && req.method != "HEAD" && req.method != "POST")
        return textReply(501, "GET, HEAD and POST only\n");
    return std::nullopt;
}

// Binds and listens on 127.0.0.1:port; the reason when it cannot. No SO_REUSEPORT: a port another
// listener holds is refused, not shared.
int listenOn(int port, std::string& why) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) {
        why = std::strerror(errno);
        return -1;
    }
    int yes = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, 128) != 0) {
        why = errno == EADDRINUSE ? "it is taken by another program" : std::strerror(errno);
        ::close(s);
        return -1;
    }
    return s;
}

class Loop {
  public:
    Loop(const Server& server, int listener, int signals)
        : server_(server), listener_(listener), signals_(signals) {}

    void run() {
        std::vector<pollfd> fds;
        std::vector<Connection*> order;
        for (;;) {
            fds.clear();
            order.clear();
            fds.push_back({signals_, POLLIN, 0});
            fds.push_back({listener_, POLLIN, 0});
            for (auto& c : connections_) {
                fds.push_back(
                    {c.fd, static_cast<short>(c.state == Connection::State::Reply ? POLLOUT : POLLIN), 0});
                order.push_back(&c);
            }
            if (::poll(fds.data(), fds.size(), wait()) < 0 && errno != EINTR) return;
            if (fds[0].revents & POLLIN) return;
            if (fds[1].revents & POLLIN) accept();
            for (std::size_t i = 0; i < order.size(); ++i)
                if (fds[i + 2].revents) step(*order[i]);
            expire();
        }
    }

  private:
    // Milliseconds to the nearest deadline.
    int wait() const {
        if (connections_.empty()) return -1;
        auto next = connections_.front().deadline;
        for (const auto& c : connections_) next = std::min(next, c.deadline);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(ms + 1, 0, 60000));
    }

    void accept() {
        for (;;) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            if (connections_.size() >= kMaxConnections) {
                ::close(fd);
                continue;
            }
            Connection& c = connections_.emplace_back();
            c.fd = fd;
            c.deadline = Clock::now() + std::chrono::seconds(kHeaderSeconds);
        }
    }

    void step(Connection& c) {
        if (c.state == Connection::State::Reply) return send(c);
        char buffer[16 * 1024];
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return close(c);
        if (n < 0) return;
        if (c.state == Connection::State::Drain) return;  // what a refused client still sends
        c.in.append(buffer, static_cast<std::size_t>(n));
        if (c.state == Connection::State::Head) head(c);
        if (c.state == Connection::State::Body && c.in.size() >= c.bodyLength) {
            c.request.body = c.in.substr(0, c.bodyLength);
            if (c.request.method == "POST") addParams(c.request.body, c.request.params);
            c.reply(server_.handle(c.request), c.request.method == "HEAD");
            send(c);
        }
    }

    void head(Connection& c) {
        const std::size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (c.in.size() > kMaxHead) refuse(c, 431, "the request head is too long\n");
            return;
        }
        if (end > kMaxHead) return refuse(c, 431, "the request head is too long\n");
        if (auto bad = parseHead(c.in.substr(0, end), c.request)) return refuse(c, bad->status, bad->text);
        c.in.erase(0, end + 4);
        const auto& headers = c.request.headers;
        if (headers.count("transfer-encoding")) return refuse(c, 411, "a body needs a Content-Length\n");
        if (auto it = headers.find("content-length"); it != headers.end()) {
            const std::string& v = it->second;
            if (v.empty() || v.size() > 18 || v.find_first_not_of("0123456789") != std::string::npos)
                return refuse(c, 400, "a bad Content-Length\n");
            const unsigned long long length = std::stoull(v);
            if (length > kMaxBody)
                return refuse(c, 413, "a body of at most " + std::to_string(kMaxBody) + " bytes\n");
            c.bodyLength = static_cast<std::size_t>(length);
        }
        if (c.bodyLength > c.in.size()) {
            if (auto it = headers.find("expect");
                it != headers.end() && lower(it->second) == "100-continue") {
                const std::string go = "HTTP/1.1 100 Continue\r\n\r\n";
                ::send(c.fd, go.data(), go.size(), MSG_NOSIGNAL);
            }
        }
        c.state = Connection::State::Body;
        c.deadline = Clock::now() + std::chrono::seconds(kHeaderSeconds);
    }

    void refuse(Connection& c, int status, std::string text) {
        c.reply(textReply(status, std::move(text)));
        send(c);
    }

    void send(Connection& c) {
        for (;;) {
            if (c.sent == c.out.size() && c.file >= 0 && c.fileLeft > 0) {
                c.out.resize(64 * 1024);
                const ssize_t got = ::pread(c.file, c.out.data(), c.out.size(), c.fileOffset);
                if (got <= 0) return close(c);
                c.out.resize(static_cast<std::size_t>(got));
                c.sent = 0;
                c.fileOffset += got;
                c.fileLeft -= got;
            }
            if (c.sent == c.out.size()) break;
            const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
            if (n <= 0) return close(c);
            c.sent += static_cast<std::size_t>(n);
            c.deadline = Clock::now() + std::chrono::seconds(kIdleSeconds);
        }
        // All sent: stop writing, and read what the client still sends for a moment so that its
        // unread bytes do not reset the connection before it has read the reply.
        ::shutdown(c.fd, SHUT_WR);
        c.state = Connection::State::Drain;
        c.deadline = Clock::now() + std::chrono::seconds(2);
    }

    void close(Connection& c) { c.deadline = Clock::time_point::min(); }

    void expire() {
        const auto now = Clock::now();
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (it->deadline > now) {
                ++it;
                continue;
            }
            // A client too slow to send its request is told so when its head timed out.
            if (it->deadline != Clock::time_point::min() && it->state != Connection::State::Drain &&
                it->state != Connection::State::Reply) {
                const std::string late =
                    "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                ::send(it->fd, late.data(), late.size(), MSG_NOSIGNAL);
            }
            it = connections_.erase(it);
        }
    }

    const Server& server_;
    int listener_;
    int signals_;
    std::list<Connection> connections_;
};
}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder = VELMORA_BUILT_PACKAGES;
    std::filesystem::path web = VELMORA_WEB_FILES;
    std::filesystem::path countsFile;
    int port = kDefaultPort;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return usage(std::cout, 0);
        if (arg == "--folder" || arg == "--port" || arg == "--web" || arg == "--counts") {
            if (i + 1 >= argc) return misuse(arg + " wants a value");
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
                if (value.empty() || !end || *end || p <= 0 || p > 65535)
                    return misuse("--port wants a number from 1 to 65535, not " + value);
                port = static_cast<int>(p);
            }
        } else {
            return misuse((arg.size() > 1 && arg[0] == '-' ? "unknown option " : "unexpected argument ") +
                          arg);
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::cerr << "content-server: no folder " << folder
                  << " (build the packages first: the velmora_packages target)\n";
        return 1;
    }
    const std::filesystem::path served = std::filesystem::canonical(folder, ec);
    if (ec) {
        std::cerr << "content-server: cannot serve " << folder << ": " << ec.message() << "\n";
        return 1;
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signals = ::signalfd(-1, &stopSignals, SFD_CLOEXEC);
    ::signal(SIGPIPE, SIG_IGN);

    std::string why;
    const int listener = listenOn(port, why);
    if (listener < 0) {
        std::cerr << "content-server: cannot listen on port " << port << " of 127.0.0.1: " << why << "\n";
        return 1;
    }
    if (countsFile.empty()) countsFile = folder.parent_path() / "download-counts.json";
    Counts counts(countsFile);
    Server server{served, web, &counts};
    std::cout << "content-server: serving " << folder.string() << " at http://127.0.0.1:" << port
              << "/mirror1" << kFolderPath << " and /mirror2" << kFolderPath << std::endl;
    Loop(server, listener, signals).run();
    ::close(listener);
    std::cout << "content-server: stopped\n";
    return 0;
}
