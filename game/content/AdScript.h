#pragma once
// The advertisement component (a copy of the built-in template "Assets/AdObject", kept across scene
// loads on an object of its own). It drives the primary SDK (a bottom banner, hidden as soon as it
// has loaded; interstitials; rewarded videos) and the fall-back SDK (placements "video" and
// "rewardedVideo"), used whenever the primary one has nothing loaded. Every interstitial or video
// that ends is followed by a new load request of its kind; a rewarded video watched to its end
// grants the reward of the current menu screen (PermitShopHook::rewardVideo).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class AdScript : public engine::Component {
    ENGINE_COMPONENT(AdScript)

    static constexpr const char* templatePath = "Assets/AdObject";
    static constexpr const char* kVideoPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    // True until MainController::AdScriptInit first creates the component.
    static bool adscriptInit;

    std::string appId, bannerId, interistialId, rewardId, fallbackGameId;
    // The permit a finished rewarded video unlocks on the permit screen; 0 for none.
    int permitId = 0;

    template <class V>
    void fields(V& v) {
        v("permitId", permitId);
    }

    // The start-up: identifiers, both SDKs, the banner, the notifications, the first loads.
    void start() override;
    void onDestroy() override;

    void bannerHide();
    void bannerShow();
    void RequestBanner();
    void RequestInterstitial();
    // The primary interstitial when loaded, else the fall-back "video" when ready, else nothing.
    void ShowInterstitial();
    void LoadRewardsAds();
    // The primary rewarded video when loaded, else the fall-back "rewardedVideo" (unchecked).
    void ShowRewardsAds();

    // Registers the built-in template (once; again after Resources::reset).
    static void registerTemplate();
    static void reset();

  private:
    void rewardDispatch();
    void onRewarded();
    void subscribe(engine::Event<>& event, void (AdScript::*handler)());
    std::vector<std::pair<engine::Event<>*, engine::Subscription>> subscriptions_;
};
