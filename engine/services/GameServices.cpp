/*
 * Answers game-service requests at the end of the frame and keeps snapshots and leaderboards as
 * files in the cloud folder. Each request attaches to the world and queues a lambda; the lambdas
 * run in order and read the sign-in state and scripted answers only then, so a sign-in queued
 * earlier in a frame already counts for a snapshot opened after it. Scores are not cached:
 * recording, looking up and listing them all read the leaderboards file again. The panel draws its
 * rows from that file and the registered titles.
 */
#include "engine/services/GameServices.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <limits>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/ui/ImmediateGui.h"

namespace engine {

namespace {

constexpr const char* leaderboardFile = "leaderboards.json";

std::filesystem::path metaPath(const std::filesystem::path& folder, const std::string& name) {
    return folder / (name + ".meta");
}

// The stored leaderboards. A file that cannot be read or is no leaderboard list (damaged, too
// large, no plain file) is kept aside as "leaderboards.json.bad" and the lists start afresh;
// nothing when it cannot be kept aside either, and then it is not written over.
std::optional<nlohmann::json> readLeaderboards() {
    auto path = GameServices::cloudFolder() / leaderboardFile;
    // symlink_status does not follow links, so a dangling link counts as present and goes through
    // the read and move-aside steps instead of passing for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path))) return nlohmann::json::object();
    auto text = Files::readText(path);
    // With exceptions off, a syntax error yields a discarded value and a failed read yields null;
    // neither is an object, so one test below catches both, as well as valid JSON of another kind
    // such as an array.
    auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (json.is_object()) return json;
    const std::string reason = text ? "damaged" : text.error();
    auto aside = Files::moveAside(path, ".bad");
    if (!aside) {
        log::error("GameServices (local stand-in): the leaderboards file is unreadable (" + reason +
                   ") and cannot be kept aside (" + aside.error() + "); it is left as it is");
        return std::nullopt;
    }
    log::warning("GameServices (local stand-in): the leaderboards file is unreadable (" + reason +
                 "); kept as " + aside->filename().string() + ", starting afresh");
    return nlohmann::json::object();
}

}  // namespace

GameServices& GameServices::current() {
    return World::current().service<GameServices>();
}

std::filesystem::path GameServices::cloudFolder() {
    return Paths::persistentData() / "cloud";
}

bool GameServices::isValidSnapshotName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    // Dots and slashes are refused, so a name cannot leave the cloud folder or coincide with a
    // ".meta" file or the leaderboards file. The cast is needed because isalnum is undefined for
    // negative char values.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

void GameServices::makeAvailable(Done done) {
    // Attaching comes before posting: it installs the frame hook that empties the queue, and
    // throws when the current world does not hold this service. Later calls do nothing.
    frame_.attach(this);
    frame_.post([this, done = std::move(done)] {
        // A failed answer leaves the availability code as it was.
        if (makeAvailableAnswer_) availability_ = 0;
        if (done) done(makeAvailableAnswer_);
    });
}

void GameServices::signIn(Done done) {
    frame_.attach(this);
    // Counted at the request, so sign-ins that fail are included.
    ++signInRequests_;
    frame_.post([this, done = std::move(done)] {
        // Availability is read when the answer runs, so a makeAvailable queued earlier in the same
        // frame can still let this succeed. A failure does not sign out an account that is already
        // signed in.
        bool ok = signInAnswer_ && availability_ == 0;
        if (ok) signedIn_ = true;
        log::debug(std::string("GameServices (local stand-in): sign-in ") + (ok ? "succeeded" : "failed"));
        if (done) done(ok);
    });
}

void GameServices::openSnapshot(std::string name, SnapshotDone done) {
    frame_.attach(this);
    frame_.post([this, name = std::move(name), done = std::move(done)] {
        Snapshot snapshot;
        // On failure the callback still gets a snapshot, carrying only the name.
        snapshot.name = name;
        bool ok = false;
        if (!signedIn_) {
            log::debug("GameServices (local stand-in): open snapshot " + name + ": not signed in");
        } else if (!isValidSnapshotName(name)) {
            log::error("GameServices (local stand-in): invalid snapshot name \"" + name + "\"");
        } else if (snapshotAnswer_) {
            // Opening creates a missing snapshot, empty.
            Status created;
            // For an existing file `created` keeps its default, which must test as success for the
            // read to go ahead. If creating fails, its error takes the place of the read's and is
            // logged below.
            if (!Files::exists(cloudFolder() / name)) created = writeSnapshot(snapshot);
            auto read = created ? readSnapshot(name) : Result<Snapshot>(fail(created.error()));
            if (read) {
                snapshot = std::move(*read);
                ok = true;
            } else {
                log::error("GameServices (local stand-in): open snapshot " + name + ": " + read.error());
            }
        }
        if (done) done(ok, snapshot);
    });
}

void GameServices::commitSnapshot(std::string name, std::vector<std::uint8_t> bytes, SnapshotChange change,
                                  Done done) {
    frame_.attach(this);
    // The lambda is mutable so that the captured bytes and description can be moved out instead of
    // copied; that is enough because a posted callback runs once.
    frame_.post([this, name = std::move(name), bytes = std::move(bytes), change = std::move(change),
                 done = std::move(done)]() mutable {
        bool ok = false;
        if (!signedIn_) {
            log::debug("GameServices (local stand-in): commit snapshot " + name + ": not signed in");
        } else if (!isValidSnapshotName(name)) {
            log::error("GameServices (local stand-in): invalid snapshot name \"" + name + "\"");
        } else if (snapshotAnswer_) {
            // The name is copied, not moved, because the error message below still needs it. The
            // values follow the field order of Snapshot.
            Snapshot s{name, std::move(bytes), std::move(change.description), change.playedTimeMs,
                       change.progressValue};
            auto written = writeSnapshot(s);
            ok = written.ok();
            if (!ok)
                log::error("GameServices (local stand-in): commit snapshot " + name + ": " + written.error());
        }
        if (done) done(ok);
    });
}

void GameServices::submitScore(std::string leaderboardId, std::int64_t score) {
    frame_.attach(this);
    // Acceptance here depends on the sign-in state at the end of the frame alone; the scripted
    // score answer is not consulted.
    frame_.post([this, id = std::move(leaderboardId), score] { recordScore(id, score, false, signedIn_); });
}

void GameServices::submitScoreImmediate(std::string leaderboardId, std::int64_t score, ScoreDone done) {
    frame_.attach(this);
    frame_.post([this, id = std::move(leaderboardId), score, done = std::move(done)] {
        bool ok = signedIn_ && scoreAnswer_;
        // Being signed out takes precedence over the scripted error.
        std::string error = ok ? std::string() : signedIn_ ? scoreError_ : std::string("not signed in");
        // Recorded before the callback, so the callback already finds the submission in the list
        // and, if it was stored, in bestScore().
        recordScore(id, score, true, ok);
        if (done) done(ok, error);
    });
}

void GameServices::showLeaderboards(Done done) {
    frame_.attach(this);
    frame_.post([this, done = std::move(done)] {
        bool ok = signedIn_ && leaderboardsAnswer_;
        if (ok) {
            // Counts successful requests, including those made while the panel is already open.
            ++leaderboardShows_;
            openLeaderboardPanel();
        }
        if (done) done(ok);
    });
}

void GameServices::registerLeaderboard(std::string id, std::string title) {
    for (auto& board : boards_)
        if (board.first == id) {
            // Registering a known id again changes its title but keeps its place in the order.
            board.second = std::move(title);
            return;
        }
    boards_.emplace_back(std::move(id), std::move(title));
}

std::vector<std::string> GameServices::leaderboardRows() const {
    // The file is read on each call, so an open panel picks up new scores. If it cannot be read,
    // all rows show "-".
    auto stored = readLeaderboards().value_or(nlohmann::json::object());
    std::vector<std::string> rows;
    for (const auto& [id, title] : boards_) {
        auto it = stored.find(id);
        std::string best = "-";
        // The type checks come before get(), so a damaged entry shows "-" instead of throwing.
        if (it != stored.end() && it->is_object() && it->contains("best") &&
            (*it)["best"].is_number_integer())
            best = std::to_string((*it)["best"].get<std::int64_t>());
        rows.push_back(title + "  " + best);
    }
    return rows;
}

void GameServices::openLeaderboardPanel() {
    // One panel at a time: a second add would overwrite the handle needed to remove the first.
    if (panel_) return;
    log::debug("GameServices (local stand-in): the leaderboards are shown");
    panel_ = ImmediateGui::of(frame_.world()).add([this](ImmediateGui& gui) {
        const glm::vec2 screen = gui.screen();
        // At most 560 by 420, with a margin of at least 20 on each side: a 1920 by 1080 screen
        // puts the box at (680, 330), while a 400 wide screen narrows it to 360 at x 20.
        const float w = std::min(560.0f, screen.x - 40), h = std::min(420.0f, screen.y - 40);
        const float x = (screen.x - w) / 2, y = (screen.y - h) / 2;
        gui.box({x, y, w, h}, "LEADERBOARDS");
        const auto rows = leaderboardRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            gui.label({x + 30, y + 56 + 44.0f * static_cast<float>(i), w - 60, 40}, rows[i]);
        if (gui.button({x + w / 2 - 90, y + h - 70, 180, 50}, "Close")) closeLeaderboardPanel();
    });
}

void GameServices::closeLeaderboardPanel() {
    if (!panel_) return;
    // world() throws when the service is not attached, hence the test.
    if (frame_.attached()) ImmediateGui::of(frame_.world()).remove(panel_);
    panel_ = 0;
}

void GameServices::recordScore(std::string leaderboardId, std::int64_t score, bool immediate, bool accepted) {
    // Rejected scores are listed too; only accepted ones reach the file.
    submissions_.push_back(ScoreSubmission{leaderboardId, score, immediate, accepted});
    if (!accepted) return;
    auto stored = readLeaderboards();
    if (!stored) return;
    auto& boards = *stored;
    // Indexing inserts null for a new id; the next line turns that, or a damaged entry, into an
    // empty object.
    auto& entry = boards[leaderboardId];
    if (!entry.is_object()) entry = nlohmann::json::object();
    auto number = [&](const char* key, std::int64_t fallback) {
        auto it = entry.find(key);
        return it != entry.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
    };
    // The fallback is the score itself, so a first score of -5 becomes the best instead of losing
    // to 0. With 120 stored, a score of 90 leaves best at 120 and sets last to 90.
    entry["best"] = std::max(number("best", score), score);
    entry["last"] = score;
    // The count stops at the largest value rather than wrap round.
    const std::int64_t submissions = number("submissions", 0);
    entry["submissions"] =
        submissions < std::numeric_limits<std::int64_t>::max() ? submissions + 1 : submissions;
    auto written = Files::writeAtomic(cloudFolder() / leaderboardFile, boards.dump(2));
    if (!written)
        log::error("GameServices (local stand-in): cannot write the leaderboards: " + written.error());
}

std::optional<std::int64_t> GameServices::bestScore(const std::string& leaderboardId) const {
    auto boards = readLeaderboards().value_or(nlohmann::json::object());
    auto it = boards.find(leaderboardId);
    if (it == boards.end() || !it->is_object() || !it->contains("best") || !(*it)["best"].is_number_integer())
        return std::nullopt;
    return (*it)["best"].get<std::int64_t>();
}

std::optional<Snapshot> GameServices::storedSnapshot(const std::string& name) const {
    // The name is checked before it becomes part of a path. Unlike openSnapshot, a missing
    // snapshot is not created.
    if (!isValidSnapshotName(name) || !Files::exists(cloudFolder() / name)) return std::nullopt;
    auto read = readSnapshot(name);
    if (!read) return std::nullopt;
    return std::move(*read);
}

Status GameServices::putSnapshot(const Snapshot& snapshot) {
    if (!isValidSnapshotName(snapshot.name)) return fail("invalid snapshot name \"" + snapshot.name + "\"");
    return writeSnapshot(snapshot);
}

Result<Snapshot> GameServices::readSnapshot(const std::string& name) const {
    auto folder = cloudFolder();
    Snapshot s;
    s.name = name;
    auto bytes = Files::readBytes(folder / name);
    // Only unreadable bytes fail the read; missing or damaged metadata leaves the defaults.
    if (!bytes) return fail(bytes.error());
    s.bytes = std::move(*bytes);
    auto metaFile = metaPath(folder, name);
    if (Files::exists(metaFile)) {
        auto text = Files::readText(metaFile);
        auto meta = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (meta.is_object()) {
            // Fetched as plain JSON and type-checked below, because value() with a typed default
            // throws when the stored type differs. Each bad field thus falls back on its own.
            auto description = meta.value("description", nlohmann::json());
            auto played = meta.value("playedTimeMs", nlohmann::json());
            auto progress = meta.value("progressValue", nlohmann::json());
            if (description.is_string()) s.description = description.get<std::string>();
            if (played.is_number_integer()) s.playedTimeMs = played.get<std::int64_t>();
            if (progress.is_number_integer()) s.progressValue = progress.get<std::int64_t>();
        } else {
            log::warning("GameServices (local stand-in): the metadata of snapshot " + name +
                         " is damaged; using defaults");
        }
    }
    return s;
}

Status GameServices::writeSnapshot(const Snapshot& snapshot) {
    auto folder = cloudFolder();
    nlohmann::json meta = {{"description", snapshot.description},
                           {"playedTimeMs", snapshot.playedTimeMs},
                           {"progressValue", snapshot.progressValue}};
    // The metadata goes first: if it fails, the bytes are left untouched. A snapshot exists once
    // its bytes file does, so a new one stopped between the two writes still counts as missing.
    auto m = Files::writeAtomic(metaPath(folder, snapshot.name), meta.dump(2));
    if (!m) return m;
    return Files::writeAtomic(folder / snapshot.name, std::span<const std::uint8_t>(snapshot.bytes));
}

}  // namespace engine
