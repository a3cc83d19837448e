#include "engine/services/Ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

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
    engine::Ads& ads = engine::Ads::current();
    std::vector<std::string> log;
};

TEST_F(AdsTest, LoadAnswersAtTheEndOfTheFrame) {
    ads.load(AdKind::Interstitial);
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
        std::size_t rewardsBefore = ads.rewardsGranted();
        ads.load(c.kind);
        world.runFrame();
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
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ads.heldLoads(AdKind::Interstitial), 1u);
    EXPECT_TRUE(ads.answerLoad(AdKind::Interstitial, false, "Network error"));
    EXPECT_FALSE(ads.answerLoad(AdKind::Interstitial, true));
    world.runFrame();
    EXPECT_EQ(log, std::vector<std::string>{"interstitial failed: Network error"});
}

TEST_F(AdsTest, BannerShowsWhenLoadedUntilHidden) {
    ads.notifications(AdKind::Banner).loaded.subscribe([this] { ads.hideBanner(); });
    ads.load(AdKind::Banner);
    EXPECT_FALSE(ads.isBannerVisible());
    world.runFrame();
    EXPECT_FALSE(ads.isBannerVisible());  // hidden by the loaded handler
    ads.showBanner();
    EXPECT_TRUE(ads.isBannerVisible());
    ads.hideBanner();
    EXPECT_FALSE(ads.isBannerVisible());
}

}  // namespace
