#pragma once
// The online game-services stand-in: sign-in, saved-game snapshots and leaderboards, all local.
// Snapshots live in the persistent data folder as `cloud/<name>` (the bytes) beside
// `cloud/<name>.meta` (description, played time, progress value); leaderboards in
// `cloud/leaderboards.json`. Every answer arrives through a callback at the end of the frame of
// the request, on the main thread; the control surface scripts what the answers say.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/Result.h"
#include "engine/services/ServiceFrame.h"

namespace engine {

struct Snapshot {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string description;
    std::int64_t playedTimeMs = 0;
    std::int64_t progressValue = 0;
};

// The metadata written with a snapshot's bytes.
struct SnapshotChange {
    std::string description;
    std::int64_t playedTimeMs = 0;
    std::int64_t progressValue = 0;
};

struct ScoreSubmission {
    std::string leaderboardId;
    std::int64_t score = 0;
    bool immediate = false;
    bool accepted = false;
};

class GameServices {
  public:
    using Done = std::function<void(bool ok)>;
    using SnapshotDone = std::function<void(bool ok, const Snapshot& snapshot)>;
    using ScoreDone = std::function<void(bool ok, const std::string& error)>;

    // The current world's instance.
    static GameServices& current();

    // --- game side
    bool isSignedIn() const { return signedIn_; }
    // The signed-in account; empty when signed out.
    std::string accountId() const { return signedIn_ ? account_ : std::string(); }
    // 0 when the services are available on the device.
    int availability() const { return availability_; }
    void makeAvailable(Done done);
    void signIn(Done done);
    void signOut() { signedIn_ = false; }

    // Opens the named snapshot, creating an empty one when missing. Fails when signed out.
    void openSnapshot(std::string name, SnapshotDone done);
    // Replaces the snapshot's bytes and metadata. Fails when signed out.
    void commitSnapshot(std::string name, std::vector<std::uint8_t> bytes, SnapshotChange change,
                        Done done = {});

    // A submission without an answer.
    void submitScore(std::string leaderboardId, std::int64_t score);
    void submitScoreImmediate(std::string leaderboardId, std::int64_t score, ScoreDone done);
    // Opens the list of all leaderboards: a panel (engine::ImmediateGui) with each registered
    // leaderboard's best score and a Close button. Fails when signed out.
    void showLeaderboards(Done done);
    // The leaderboards of the game's project, listed by the panel in this order.
    void registerLeaderboard(std::string id, std::string title);
    bool leaderboardPanelOpen() const { return panel_ != 0; }
    void closeLeaderboardPanel();
    // The panel's rows: the title and the best score ("-" before the first), in registered order.
    std::vector<std::string> leaderboardRows() const;

    // --- control surface (the setters act at once)
    void setSignedIn(bool signedIn) { signedIn_ = signedIn; }
    void setAccount(std::string account) { account_ = std::move(account); }
    void setSignInAnswer(bool succeeds) { signInAnswer_ = succeeds; }
    void setAvailability(int code) { availability_ = code; }
    void setMakeAvailableAnswer(bool succeeds) { makeAvailableAnswer_ = succeeds; }
    // For opening and committing snapshots.
    void setSnapshotAnswer(bool succeeds) { snapshotAnswer_ = succeeds; }
    void setScoreAnswer(bool accepted, std::string error = "score submission failed") {
        scoreAnswer_ = accepted;
        scoreError_ = std::move(error);
    }
    void setLeaderboardsAnswer(bool succeeds) { leaderboardsAnswer_ = succeeds; }

    // The stored cloud data, read and written directly (no callback, signed in or not).
    std::optional<Snapshot> storedSnapshot(const std::string& name) const;
    Status putSnapshot(const Snapshot& snapshot);
    std::optional<std::int64_t> bestScore(const std::string& leaderboardId) const;

    const std::vector<ScoreSubmission>& submissions() const { return submissions_; }
    std::size_t signInRequests() const { return signInRequests_; }
    std::size_t leaderboardShows() const { return leaderboardShows_; }
    // Callbacks waiting for the end of the frame.
    std::size_t pendingAnswers() const { return frame_.pending(); }

    // Snapshot names become file names: letters, digits, '_' and '-', 1 to 64 characters.
    static bool isValidSnapshotName(std::string_view name);
    static std::filesystem::path cloudFolder();

  private:
    Result<Snapshot> readSnapshot(const std::string& name) const;
    Status writeSnapshot(const Snapshot& snapshot);
    void openLeaderboardPanel();
    void recordScore(std::string leaderboardId, std::int64_t score, bool immediate, bool accepted);

    ServiceFrame frame_;
    bool signedIn_ = false;
    std::string account_ = "player-1";
    bool signInAnswer_ = true;
    int availability_ = 0;
    bool makeAvailableAnswer_ = true;
    bool snapshotAnswer_ = true;
    bool scoreAnswer_ = true;
    std::string scoreError_ = "score submission failed";
    bool leaderboardsAnswer_ = true;
    std::vector<ScoreSubmission> submissions_;
    std::size_t signInRequests_ = 0;
    std::size_t leaderboardShows_ = 0;
    std::vector<std::pair<std::string, std::string>> boards_;  // id, title
    std::uint64_t panel_ = 0;                                  // the panel's pass while it is open
};

}  // namespace engine
