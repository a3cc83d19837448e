/*
 * Checks the ad service by scripting its answers and reading the notifications it sends. A test
 * loads an ad, runs a frame so that the load is answered, shows the ad and runs further frames
 * until its outcome is reported. The fixture writes every notification into one log, so tests
 * compare order as well as content. The second half installs an AdPanel in the world, after which
 * keys, clicks and elapsed time decide how a shown ad ends.
 */
#include "engine/services/Ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/AdPanel.h"
#include "engine/ui/ImmediateGui.h"

namespace {

using engine::AdKind;

class AdsTest : public ::testing::Test {
  protected:
    AdsTest() {
        for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::RewardedVideo}) {
            std::string k = kind == AdKind::Banner         ? "banner"
                            : kind == AdKind::Interstitial ? "interstitial"
                                                           : "video";
            auto& n = ads.notifications(kind);
            // The prefix is captured by value because k ends with each turn of the loop, long
            // before a notification arrives.
            n.loaded.subscribe([this, k] { log.push_back(k + " loaded"); });
            n.failedToLoad.subscribe([this, k](const std::string& e) { log.push_back(k + " failed: " + e); });
            n.opening.subscribe([this, k] { log.push_back(k + " opening"); });
            n.started.subscribe([this, k] { log.push_back(k + " started"); });
            n.rewarded.subscribe([this, k] { log.push_back(k + " rewarded"); });
            n.closed.subscribe([this, k] { log.push_back(k + " closed"); });
            n.leftApplication.subscribe([this, k] { log.push_back(k + " left"); });
        }
    }
    engine::World world;
    // Declared after the world, and members are initialised in that order, so a World already
    // exists when current() is called.
    engine::Ads& ads = engine::Ads::current();
    std::vector<std::string> log;
};

TEST_F(AdsTest, LoadAnswersAtTheEndOfTheFrame) {
    ads.load(AdKind::Interstitial);
    // The load call itself changes nothing visible; both the loaded state and the notification
    // wait for the frame.
    EXPECT_FALSE(ads.isLoaded(AdKind::Interstitial));
    EXPECT_TRUE(log.empty());
    world.runFrame();
    EXPECT_TRUE(ads.isLoaded(AdKind::Interstitial));
    EXPECT_EQ(log, std::vector<std::string>{"interstitial loaded"});
    EXPECT_EQ(ads.loadRequests(AdKind::Interstitial), 1u);
}

TEST_F(AdsTest, ShowingUsesTheLoadedAdAndReportsItsOutcome) {
    struct Case {
        AdKind kind;
        engine::AdShowOutcome outcome;
        std::vector<std::string> notifications;
        std::size_t rewards;
    };
    using O = engine::AdShowOutcome;
    // Only a completed video grants a reward. Skipping it or leaving the app still ends with
    // "closed", and an interstitial sends neither "started" nor "rewarded".
    const std::vector<Case> cases = {
        Case{AdKind::RewardedVideo,
             O::Completed,
             {"video opening", "video started", "video rewarded", "video closed"},
             1},
        Case{AdKind::RewardedVideo, O::Skipped, {"video opening", "video started", "video closed"}, 0},
        Case{AdKind::RewardedVideo,
             O::LeftApp,
             {"video opening", "video started", "video left", "video closed"},
             0},
        Case{AdKind::Interstitial, O::Completed, {"interstitial opening", "interstitial closed"}, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // The reward counter runs on through all cases, so each case compares the difference and
        // not the total.
        std::size_t rewardsBefore = ads.rewardsGranted();
        ads.load(c.kind);
        world.runFrame();
        // Drops the "loaded" entry, so the log holds only what showing the ad causes.
        log.clear();
        ads.setShowOutcome(c.outcome);
        ads.show(c.kind);
        EXPECT_FALSE(ads.isLoaded(c.kind));  // used up
        world.runFrame();
        EXPECT_EQ(log, c.notifications);
        EXPECT_EQ(ads.rewardsGranted() - rewardsBefore, c.rewards);
    }
}

TEST_F(AdsTest, ShowWithNothingLoadedIsCountedAndDoesNothing) {
    ads.show(AdKind::RewardedVideo);
    world.runFrames(2);
    EXPECT_TRUE(log.empty());
    // The two counters differ on purpose: a request is counted even when there is no ad, while
    // shown() counts only ads that appeared.
    EXPECT_EQ(ads.showRequests(AdKind::RewardedVideo), 1u);
    EXPECT_EQ(ads.shown(AdKind::RewardedVideo), 0u);
}

TEST_F(AdsTest, LoadsCanFailOrBeHeld) {
    ads.setLoadAnswer(AdKind::RewardedVideo, engine::AdLoadAnswer::Failed);
    ads.load(AdKind::RewardedVideo);
    world.runFrame();
    EXPECT_EQ(log, std::vector<std::string>{"video failed: No fill"});
    EXPECT_FALSE(ads.isLoaded(AdKind::RewardedVideo));

    log.clear();
    ads.setLoadAnswer(AdKind::Interstitial, engine::AdLoadAnswer::Hold);
    ads.load(AdKind::Interstitial);
    world.runFrames(5);
    // A held load stays open however many frames pass, until the test answers it.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ads.heldLoads(AdKind::Interstitial), 1u);
    EXPECT_TRUE(ads.answerLoad(AdKind::Interstitial, false, "Network error"));
    // The first answer used up the only held load, so there is nothing left to answer and the call
    // returns false.
    EXPECT_FALSE(ads.answerLoad(AdKind::Interstitial, true));
    // Even an answer given by hand is reported by a frame, not inside answerLoad.
    world.runFrame();
    EXPECT_EQ(log, std::vector<std::string>{"interstitial failed: Network error"});
}

TEST_F(AdsTest, BannerShowsWhenLoadedUntilHidden) {
    // Hiding from inside the loaded handler has to last. If the banner were made visible after its
    // handlers ran, this call would be undone.
    ads.notifications(AdKind::Banner).loaded.subscribe([this] { ads.hideBanner(); });
    ads.load(AdKind::Banner);
    EXPECT_FALSE(ads.isBannerVisible());
    world.runFrame();
    EXPECT_FALSE(ads.isBannerVisible());  // hidden by the loaded handler
    // Hiding did not use up the banner: it can be shown again without another load.
    ads.showBanner();
    EXPECT_TRUE(ads.isBannerVisible());
    ads.hideBanner();
    EXPECT_FALSE(ads.isBannerVisible());
}

}  // namespace

namespace {

// The full-screen panel of a window over the stand-in, worked by keys and by its buttons.
struct AdPanelTest : AdsTest {
    // The base fixture is built first, so the world and the log subscriptions are in place when
    // the panel is installed.
    AdPanelTest() { engine::AdPanel::install(world); }
    engine::Input& input = engine::Input::of(world);
    // One frame sees the key held and the next sees it released, so a second press of the same key
    // counts as new.
    void press(engine::Key key) {
        input.pressKey(key);
        world.runFrame();
        input.releaseKey(key);
        world.runFrame();
    }
    // The panel's button with this text in the last pass, clicked by the pointer (y from the top).
    bool clickButton(const std::string& text) {
        for (const auto& c : engine::ImmediateGui::of(world).controls())
            if (c.kind == engine::ImmediateGui::Control::Kind::button && c.text == text) {
                const glm::vec2 screen = engine::ImmediateGui::of(world).screen();
                // Controls measure y from the top and the pointer from the bottom. On a screen 720
                // high, a button at y 600 with height 40 has its centre at 620, which makes a
                // pointer y of 100.
                input.setPointer({c.area.x + c.area.width / 2, screen.y - (c.area.y + c.area.height / 2)});
                input.pointerDown();
                world.runFrame();
                input.pointerUp();
                world.runFrame();
                // Returns straight after the frames because they run new interface passes, and the
                // loop must not go on over the controls of an old one.
                return true;
            }
        return false;
    }
    // Converts at 60 frames a second. The cast cuts off fractions, so one frame is added to get
    // past the end: 0.5 seconds becomes 31 frames.
    void seconds(float s) { world.runFrames(static_cast<int>(s * 60.0f) + 1); }
    // Leaves a video running on the panel with an empty log. The frame after show() matters, as
    // buttons can be found only once a pass has drawn them.
    void showVideo() {
        ads.load(AdKind::RewardedVideo);
        world.runFrame();
        ads.show(AdKind::RewardedVideo);
        world.runFrame();
        log.clear();
    }
};

}  // namespace

TEST_F(AdPanelTest, ARewardedVideoIsSkippedOrWatchedOnThePanel) {
    struct Case {
        const char* what;
        float wait;
        std::function<void(AdPanelTest&)> act;
        bool rewarded;
    };
    // The wait decides the result: half a second is too short for a reward, kSeconds is the full
    // length. Each outcome is reached once by key and once by button.
    const Case cases[] = {
        {"Esc at once", 0.5f, [](AdPanelTest& t) { t.press(engine::Key::Escape); }, false},
        {"Skip clicked", 0.5f, [](AdPanelTest& t) { ASSERT_TRUE(t.clickButton("Skip (Esc)")); }, false},
        {"Enter once watched", engine::AdPanel::kSeconds,
         [](AdPanelTest& t) { t.press(engine::Key::Return); }, true},
        {"Close clicked once watched", engine::AdPanel::kSeconds,
         [](AdPanelTest& t) { ASSERT_TRUE(t.clickButton("Close (Enter)")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showVideo();
        ASSERT_TRUE(ads.onShow());
        // Says that this ad offers a reward, not that it has been earned; it is true for the
        // skipped cases as well.
        EXPECT_TRUE(ads.onShow()->rewarded);
        // Before its end, Enter and Close do nothing.
        press(engine::Key::Return);
        // The result is ignored, since the button may not carry this text yet. Only the lack of
        // any effect matters.
        clickButton("Close (Enter)");
        EXPECT_TRUE(ads.onShow());
        EXPECT_TRUE(log.empty()) << "nothing is reported while it plays";
        seconds(c.wait);
        c.act(*this);
        EXPECT_FALSE(ads.onShow());
        const bool rewarded = std::find(log.begin(), log.end(), "video rewarded") != log.end();
        EXPECT_EQ(rewarded, c.rewarded);
        EXPECT_EQ(log.back(), "video closed");
    }
    // Two of the four cases watch to the end, each worth one reward.
    EXPECT_EQ(ads.rewardsGranted(), 2u);
}

TEST_F(AdPanelTest, TheFallbackAndTheInterstitialWaitForThePanel) {
    std::vector<engine::FallbackResult> results;
    ads.initializeFallback("1234567", false);
    ads.showFallback("rewardedVideo", [&](engine::FallbackResult r) { results.push_back(r); });
    ads.showFallback("video", [&](engine::FallbackResult r) { results.push_back(r); });  // one at a time
    world.runFrame();
    // The second request is refused while the first still plays, so its failure is the only result
    // so far. The first callback is answered after the video has been watched and closed.
    ASSERT_EQ(results, std::vector<engine::FallbackResult>{engine::FallbackResult::Failed});
    seconds(engine::AdPanel::kSeconds);
    press(engine::Key::Return);
    EXPECT_EQ(results.back(), engine::FallbackResult::Finished);
    EXPECT_EQ(ads.rewardsGranted(), 1u);

    ads.load(AdKind::Interstitial);
    world.runFrame();
    // No frame is run in between: the key press below runs the frames in which the panel first
    // appears.
    ads.show(AdKind::Interstitial);
    press(engine::Key::Escape);
    EXPECT_TRUE(ads.onShow()) << "an interstitial closes only after its seconds";
    seconds(engine::AdPanel::kSeconds);
    press(engine::Key::Escape);
    EXPECT_FALSE(ads.onShow());
    EXPECT_EQ(log.back(), "interstitial closed");
}
