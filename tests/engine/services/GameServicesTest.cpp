/*
 * Checks sign-in, cloud snapshots and leaderboards of the game services against files in a
 * temporary folder. Requests return at once and their callbacks run at the end of a frame, so each
 * test asks, runs the world for a frame and then looks at the answer. Scripted answers make single
 * services fail. Snapshots and scores lie in a "cloud" folder on disk, while the signed-in state
 * belongs to the world and is lost with it.
 */
#include "engine/services/GameServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"

namespace {

using engine::GameServices;
using engine::Snapshot;
using Bytes = std::vector<std::uint8_t>;

class GameServicesTest : public ::testing::Test {
  protected:
    // The random number keeps test runs apart when they share the temp directory. Member
    // initialisers run before this body, so the world already exists when the data path is set; a
    // test that replaces the world sets the path again.
    GameServicesTest() {
        folder =
            std::filesystem::temp_directory_path() / ("velmora-gs-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        engine::Paths::setPersistentData(folder);
    }
    ~GameServicesTest() override {
        std::error_code ec;
        // The overload with an error code reports failure without throwing, which matters because
        // an exception leaving a destructor ends the program.
        std::filesystem::remove_all(folder, ec);
    }
    // Looked up on every call and not kept as a reference, because one test destroys the world and
    // makes a new one.
    GameServices& gs() { return GameServices::current(); }
    void signedIn() { gs().setSignedIn(true); }

    // Opens a snapshot and runs the frame that answers.
    std::optional<Snapshot> open(const std::string& name) {
        // Two locals tell two cases apart: an empty result with answered true is a refusal, with
        // answered false the callback never ran. The snapshot is copied because the reference is
        // only given for the callback.
        std::optional<Snapshot> result;
        bool answered = false;
        gs().openSnapshot(name, [&](bool ok, const Snapshot& s) {
            answered = true;
            if (ok) result = s;
        });
        world->runFrame();
        EXPECT_TRUE(answered);
        return result;
    }
    bool commit(const std::string& name, Bytes bytes, engine::SnapshotChange change = {}) {
        // Empty until the callback runs, so a missing answer fails the check instead of passing
        // for a refusal.
        std::optional<bool> result;
        gs().commitSnapshot(name, std::move(bytes), std::move(change), [&](bool ok) { result = ok; });
        world->runFrame();
        EXPECT_TRUE(result.has_value());
        return result.value_or(false);
    }

    std::filesystem::path folder;
    // Held by pointer so that a test can end the world and start another while the folder stays.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
};

TEST_F(GameServicesTest, SignInIsAnsweredAtTheEndOfTheFrameAsScripted) {
    EXPECT_FALSE(gs().isSignedIn());
    EXPECT_EQ(gs().accountId(), "");
    std::vector<bool> answers;
    gs().setSignInAnswer(false);
    gs().signIn([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());  // never inside the call
    world->runFrame();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(gs().isSignedIn());

    gs().setSignInAnswer(true);
    gs().signIn([&](bool ok) { answers.push_back(ok); });
    world->runFrame();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_TRUE(gs().isSignedIn());
    EXPECT_EQ(gs().accountId(), "player-1");
    // The refused attempt counts as a request too.
    EXPECT_EQ(gs().signInRequests(), 2u);

    gs().signOut();
    EXPECT_FALSE(gs().isSignedIn());
}

TEST_F(GameServicesTest, UnavailableServicesMustBeMadeAvailableBeforeSignIn) {
    gs().setAvailability(2);
    // Starts as true, so the false checked below can only come from the callback.
    bool signedInOk = true;
    gs().signIn([&](bool ok) { signedInOk = ok; });
    world->runFrame();
    EXPECT_FALSE(signedInOk);

    std::optional<bool> made;
    gs().setMakeAvailableAnswer(false);
    gs().makeAvailable([&](bool ok) { made = ok; });
    world->runFrame();
    EXPECT_EQ(made, false);
    // A failed attempt leaves the code at 2; only the successful one brings it to 0, the available
    // state.
    EXPECT_EQ(gs().availability(), 2);
    gs().setMakeAvailableAnswer(true);
    gs().makeAvailable([&](bool ok) { made = ok; });
    world->runFrame();
    EXPECT_EQ(made, true);
    EXPECT_EQ(gs().availability(), 0);
}

TEST_F(GameServicesTest, SignedOutOperationsFail) {
    EXPECT_FALSE(open("PlayerData").has_value());
    EXPECT_FALSE(commit("PlayerData", {1, 2, 3}));
    std::string error;
    gs().submitScoreImmediate("board", 5, [&](bool, const std::string& e) { error = e; });
    std::optional<bool> shown;
    gs().showLeaderboards([&](bool ok) { shown = ok; });
    world->runFrame();
    EXPECT_EQ(error, "not signed in");
    EXPECT_EQ(shown, false);
    // The refused calls must leave no trace on disk, not even an empty snapshot.
    EXPECT_FALSE(std::filesystem::exists(folder / "cloud" / "PlayerData"));
    EXPECT_FALSE(gs().bestScore("board").has_value());
}

TEST_F(GameServicesTest, SnapshotsAreCreatedEmptyThenKeepWhatIsCommitted) {
    signedIn();
    auto fresh = open("PlayerData");
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->name, "PlayerData");
    EXPECT_TRUE(fresh->bytes.empty());
    EXPECT_EQ(fresh->progressValue, 0);
    // Opening a name that does not exist creates its file at once, before any commit.
    EXPECT_TRUE(std::filesystem::exists(folder / "cloud" / "PlayerData"));

    // The new progress value is the opened one plus one, 0 + 1 = 1, which is read back below.
    ASSERT_TRUE(
        commit("PlayerData", {0, 1, 2, 255}, {"Velmora    PlayerData", 10000, fresh->progressValue + 1}));
    auto again = open("PlayerData");
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->bytes, (Bytes{0, 1, 2, 255}));
    EXPECT_EQ(again->description, "Velmora    PlayerData");
    EXPECT_EQ(again->playedTimeMs, 10000);
    EXPECT_EQ(again->progressValue, 1);

    // The cloud outlives the world; the signed-in state does not.
    world.reset();
    // The old world was destroyed in the step before, so the two never exist side by side.
    world = std::make_unique<engine::World>();
    engine::Paths::setPersistentData(folder);
    EXPECT_FALSE(gs().isSignedIn());
    // Reads the stored data directly: it needs no frame and works although nobody is signed in.
    auto stored = gs().storedSnapshot("PlayerData");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->bytes, (Bytes{0, 1, 2, 255}));
}

TEST_F(GameServicesTest, ScriptedFailuresAndBadNamesFailSnapshots) {
    signedIn();
    gs().setSnapshotAnswer(false);
    EXPECT_FALSE(open("CareerData").has_value());
    EXPECT_FALSE(commit("CareerData", {1}));
    EXPECT_FALSE(std::filesystem::exists(folder / "cloud" / "CareerData"));
    gs().setSnapshotAnswer(true);
    engine::LogCapture capture;
    // Names become file names, so these are refused: a path out of the folder, a separator, an
    // empty name, the ending used for metadata files, and a name of 65 characters.
    for (const std::string& bad :
         std::vector<std::string>{"../PlayerData", "a/b", "", "name.meta", std::string(65, 'a')}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(open(bad).has_value());
        EXPECT_FALSE(commit(bad, {1}));
    }
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "invalid snapshot name"));
    // This is where "../PlayerData" would land when followed from the cloud folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "PlayerData"));
}

TEST_F(GameServicesTest, GivenCloudDataIsWhatOpeningReads) {
    signedIn();
    // Puts data in place directly, with the result returned at once and no frame needed. The name
    // rule holds here too, as the "../x" below shows.
    ASSERT_TRUE(gs().putSnapshot(Snapshot{"PermitData", {9, 8, 7}, "from elsewhere", 5, 41}).ok());
    auto s = open("PermitData");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->bytes, (Bytes{9, 8, 7}));
    EXPECT_EQ(s->progressValue, 41);
    EXPECT_FALSE(gs().putSnapshot(Snapshot{"../x", {}, "", 0, 0}).ok());

    // Damaged metadata gives defaults, the bytes still count.
    std::ofstream(folder / "cloud" / "PermitData.meta") << "{not json";
    // The stream was a temporary, closed at the end of its statement, so the broken text is on
    // disk by now. The progress value drops from 41 to 0 while the bytes come from their own file.
    auto damaged = open("PermitData");
    ASSERT_TRUE(damaged.has_value());
    EXPECT_EQ(damaged->bytes, (Bytes{9, 8, 7}));
    EXPECT_EQ(damaged->progressValue, 0);
}

TEST_F(GameServicesTest, LeaderboardsKeepTheBestScoreInAFile) {
    signedIn();
    std::vector<std::pair<bool, std::string>> answers;
    // Sent without a callback, which is why three submissions give only two answers.
    gs().submitScore("MilesDriven", 1200);
    gs().submitScoreImmediate("MilesDriven", 1200,
                              [&](bool ok, const std::string& e) { answers.emplace_back(ok, e); });
    gs().submitScoreImmediate("MilesDriven", 300,
                              [&](bool ok, const std::string& e) { answers.emplace_back(ok, e); });
    world->runFrame();
    EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{true, ""}, {true, ""}}));
    // The 300 was accepted as a submission but does not lower the best score.
    EXPECT_EQ(gs().bestScore("MilesDriven"), 1200);
    EXPECT_EQ(gs().submissions().size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(folder / "cloud" / "leaderboards.json"));

    gs().setScoreAnswer(false, "Failed: quota");
    gs().submitScoreImmediate("MilesDriven", 5000,
                              [&](bool ok, const std::string& e) { answers.emplace_back(ok, e); });
    world->runFrame();
    EXPECT_EQ(answers.back(), (std::pair<bool, std::string>{false, "Failed: quota"}));
    // The refused 5000 is kept in the list of submissions, marked as not accepted, and does not
    // touch the best score.
    EXPECT_EQ(gs().bestScore("MilesDriven"), 1200);
    EXPECT_FALSE(gs().submissions().back().accepted);

    std::optional<bool> shown;
    gs().showLeaderboards([&](bool ok) { shown = ok; });
    world->runFrame();
    EXPECT_EQ(shown, true);
    EXPECT_EQ(gs().leaderboardShows(), 1u);
}

TEST_F(GameServicesTest, ChainedCallbacksRunInLaterFramesAndFailuresAreLogged) {
    signedIn();
    std::vector<std::string> steps;
    // The commit is requested from inside the open callback, so it belongs to the next frame:
    // after one frame the steps hold only "opened", after two also "committed".
    gs().openSnapshot("CareerData", [&](bool ok, const Snapshot& s) {
        steps.push_back(ok ? "opened" : "open failed");
        gs().commitSnapshot(s.name, {42}, {"d", 10000, s.progressValue + 1}, [&](bool done) {
            steps.push_back(done ? "committed" : "commit failed");
            // Thrown after the step is recorded, so the test can see both that the handler ran and
            // what became of its exception.
            throw std::runtime_error("handler trouble");
        });
    });
    world->runFrame();
    EXPECT_EQ(steps, std::vector<std::string>{"opened"});
    // Starts after the first frame, so only messages of the second one are captured.
    engine::LogCapture capture;
    EXPECT_NO_THROW(world->runFrame());
    EXPECT_EQ(steps, (std::vector<std::string>{"opened", "committed"}));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "handler trouble"));
    // The commit was stored before its callback ran, so the exception does not undo it.
    EXPECT_EQ(gs().storedSnapshot("CareerData")->bytes, Bytes{42});
}

}  // namespace
