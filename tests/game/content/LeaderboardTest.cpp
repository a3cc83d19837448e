// The leaderboard component on the game-services stand-in: what a profile submits and the list of
// all leaderboards, a panel closed by its own button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/services/GameServices.h"
#include "engine/ui/ImmediateGui.h"
#include "game/content/GameService.h"
#include "game/core/PlayerData.h"
#include "tests/support/ContentTestSupport.h"

namespace {

struct LeaderboardTest : contenttest::GameWorldTest {
    engine::GameServices& services = engine::GameServices::current();
    GameService* boards = world.createObject("GameService")->addComponent<GameService>();

    LeaderboardTest() {
        services.setSignedIn(true);
        world.runFrame();
    }
};

TEST_F(LeaderboardTest, AProfileSubmitsFiveScoresTwiceEachInOrder) {
    PlayerData p;
    p.milesDriven = 12345;
    p.permitCompleted = 7;
    // 30 hours and 2 minutes: the 24 hours of the full day drop out and the 2 minutes are cut off,
    // which leaves the 6 expected below.
    p.totalPlayableTime = 30 * 3600 + 120;  // whole days are not counted
    p.longestStreakDays = 4;
    p.simulationCompleted = 9;
    boards->SubmitProfile(p);
    world.runFrame();

    const auto& sent = services.submissions();
    // Five scores, each sent twice. The check has to stop the test on failure because the loop
    // below indexes up to sent[9].
    ASSERT_EQ(sent.size(), 10u);
    const std::vector<std::pair<std::string, std::int64_t>> expected = {{"MilesDriven", 12345},
                                                                        {"PermitCompleted", 7},
                                                                        {"TotalTime", 6},
                                                                        {"LongestStreaks", 4},
                                                                        {"SimulationCompleted", 9}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        for (std::size_t k = 0; k < 2; ++k) {
            // The pairs lie side by side, the ordinary submission first and the immediate one
            // second. For TotalTime, i is 2, so its pair is sent[4] and sent[5].
            const engine::ScoreSubmission& s = sent[2 * i + k];
            EXPECT_EQ(s.leaderboardId, GameService::leaderboardId(expected[i].first));
            // The expected id comes from the same lookup as the sent one, so an empty id on both
            // sides would compare equal; the length rules that out.
            EXPECT_EQ(s.leaderboardId.size(), 18u);
            EXPECT_EQ(s.score, expected[i].second) << expected[i].first;
            EXPECT_EQ(s.immediate, k == 1);
        }
    }
}

// Checks the conversion alone, without submitting. Whole hours are counted modulo 24, so 86400
// seconds give 0 and 90000 seconds give 1, while 3599 seconds are still 0.
TEST_F(LeaderboardTest, TotalTimeIsTheHoursOfTheDay) {
    struct Case {
        int seconds;
        std::int64_t hours;
    };
    for (const Case c :
         {Case{23 * 3600 + 59 * 60, 23}, Case{24 * 3600, 0}, Case{3599, 0}, Case{25 * 3600, 1}}) {
        PlayerData p;
        p.totalPlayableTime = c.seconds;
        EXPECT_EQ(GameService::scoreFor("TotalTime", p), c.hours) << c.seconds;
    }
}

TEST_F(LeaderboardTest, AFailedImmediateSubmissionIsLogged) {
    services.setScoreAnswer(false, "quota exceeded");
    // Has to exist before the submission, so that the failure message falls within the capture.
    engine::LogCapture log;
    boards->LoadLeaderBoard("MilesDriven", 3);
    world.runFrame();
    EXPECT_TRUE(log.contains("Failed to Submit Score Immediate quota exceeded"));
    // A refused score is still recorded, both the ordinary and the immediate submission.
    EXPECT_EQ(services.submissions().size(), 2u);
}

TEST_F(LeaderboardTest, TheListShowsTheBestScoresAndClosesByItsButton) {
    boards->LoadLeaderBoard("MilesDriven", 500);
    // The lower score comes second, so a list that showed the latest value instead of the best
    // would read 200.
    boards->LoadLeaderBoard("MilesDriven", 200);
    boards->ShowLeaderBoard("ignored: the list shows every leaderboard");
    world.runFrames(2);
    ASSERT_TRUE(services.leaderboardPanelOpen());
    const auto rows = services.leaderboardRows();
    // Boards without a score are listed too, with a dash in place of the number.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "MilesDriven  500");
    EXPECT_EQ(rows[1], "PermitCompleted  -");

    // A click on Close, as a player makes it (the panel's controls take the press).
    const auto& controls = engine::ImmediateGui::of(world).controls();
    // Points into the panel's own list of controls, so the position is worked out before another
    // frame runs.
    const engine::ImmediateGui::Control* close = nullptr;
    for (const auto& c : controls)
        if (c.kind == engine::ImmediateGui::Control::Kind::button && c.text == "Close") close = &c;
    ASSERT_TRUE(close);
    const float screenHeight = engine::ImmediateGui::of(world).screen().y;
    // The centre of the button with y turned over: control areas count from the top of the screen,
    // the pointer from the bottom. With a height of 720 and a button from 100 to 140, the pointer
    // goes to 600.
    const glm::vec2 at{close->area.x + close->area.width / 2,
                       screenHeight - (close->area.y + close->area.height / 2)};
    auto& input = engine::Input::of(world);
    input.setPointer(at);
    input.pointerDown();
    // Press and release fall in separate frames, so the panel sees the button held down first;
    // covers() is checked during that hold.
    world.runFrame();
    EXPECT_TRUE(engine::ImmediateGui::of(world).covers(at));
    input.pointerUp();
    world.runFrames(2);
    EXPECT_FALSE(services.leaderboardPanelOpen());

    services.setSignedIn(false);
    boards->ShowLeaderBoard();
    world.runFrames(2);
    EXPECT_FALSE(services.leaderboardPanelOpen()) << "signed out, the list does not open";
}

}  // namespace
