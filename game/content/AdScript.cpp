/*
 * Shows banners, interstitials and rewarded videos through engine::Ads and keeps the next ones
 * loading. start subscribes to the notifications and makes the first load requests; from then on
 * the closing notifications of interstitials and videos ask for the next load. The two show
 * methods try the primary service first and turn to the fall-back when it has nothing loaded, and
 * both reward paths end in rewardDispatch. subscriptions_ records the handlers so that onDestroy
 * can take them back.
 */
#include "game/content/AdScript.h"

#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Ads.h"
#include "game/core/FeatureManager.h"
#include "game/menus/PermitShopHook.h"

ENGINE_REGISTER_COMPONENT(AdScript)

bool AdScript::adscriptInit = true;

namespace {
// A std::exception goes to FeatureManager and not to the caller, so a failing ad call does not
// break the screen that made it. A callback that runs after f has returned is not covered.
template <class F>
void guarded(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        FeatureManager::handleException(e.what());
    }
}
}  // namespace

void AdScript::reset() {
    adscriptInit = true;
}

// The event's address is kept beside the subscription, so the event has to stay where it is until
// onDestroy. A null handler still subscribes but does nothing when the event is raised.
void AdScript::subscribe(engine::Event<>& event, void (AdScript::*handler)()) {
    subscriptions_.emplace_back(&event, event.subscribe(this, [this, handler] {
        if (handler) (this->*handler)();
    }));
}

void AdScript::start() {
    appId = VELMORA_AD_APP_ID;
    bannerId = VELMORA_AD_BANNER_ID;
    interistialId = VELMORA_AD_INTERSTITIAL_ID;
    rewardId = VELMORA_AD_REWARD_ID;
    fallbackGameId = VELMORA_AD_FALLBACK_GAME_ID;
    engine::Ads& ads = engine::Ads::current();
    engine::log::debug("ads (local stand-in): primary SDK " + appId);
    RequestBanner();
    subscribe(ads.notifications(engine::AdKind::Interstitial).loaded, nullptr);
    subscribe(ads.notifications(engine::AdKind::Interstitial).opening, nullptr);
    subscribe(ads.notifications(engine::AdKind::Interstitial).closed, &AdScript::RequestInterstitial);
    subscribe(ads.notifications(engine::AdKind::Interstitial).leftApplication,
              &AdScript::RequestInterstitial);
    engine::AdNotifications& video = ads.notifications(engine::AdKind::RewardedVideo);
    subscribe(video.loaded, nullptr);
    subscribe(video.opening, nullptr);
    subscribe(video.started, nullptr);
    subscribe(video.rewarded, &AdScript::onRewarded);
    subscribe(video.closed, &AdScript::LoadRewardsAds);
    subscribe(video.leftApplication, &AdScript::LoadRewardsAds);
    // The first loads follow the subscriptions, so a notification raised during a load already
    // finds its handler.
    RequestInterstitial();
    LoadRewardsAds();
    ads.initializeFallback(fallbackGameId, false);
}

void AdScript::onDestroy() {
    for (auto& [event, sub] : subscriptions_) event->unsubscribe(sub);
    subscriptions_.clear();
}

void AdScript::RequestBanner() {
    engine::Ads& ads = engine::Ads::current();
    engine::AdNotifications& banner = ads.notifications(engine::AdKind::Banner);
    // Subscribed before the load below, so that even the first banner is hidden once loaded and
    // stays out of sight until bannerShow. Every call adds four subscriptions, which is why start
    // calls this once.
    subscribe(banner.loaded, &AdScript::bannerHide);
    subscribe(banner.opening, nullptr);
    subscribe(banner.closed, nullptr);
    subscribe(banner.leftApplication, nullptr);
    ads.load(engine::AdKind::Banner);
}

void AdScript::bannerHide() {
    guarded([] { engine::Ads::current().hideBanner(); });
}

void AdScript::bannerShow() {
    guarded([] { engine::Ads::current().showBanner(); });
}

void AdScript::RequestInterstitial() {
    engine::Ads::current().load(engine::AdKind::Interstitial);
}

void AdScript::ShowInterstitial() {
    guarded([this] {
        engine::Ads& ads = engine::Ads::current();
        if (ads.isLoaded(engine::AdKind::Interstitial)) {
            engine::log::debug("ads (local stand-in): an interstitial is shown");
            ads.show(engine::AdKind::Interstitial);
        } else if (ads.isFallbackReady(kVideoPlacement)) {
            engine::log::debug("ads (local stand-in): a fall-back interstitial is shown");
            // The callback may run after this component is gone, so it holds a Ref and looks the
            // component up again. The result is ignored, because a new primary load is wanted
            // however the fall-back ended.
            engine::Ref<AdScript> self(this);
            ads.showFallback(kVideoPlacement, [self](engine::FallbackResult) {
                if (AdScript* s = self.get()) s->RequestInterstitial();
            });
        }
    });
}

void AdScript::LoadRewardsAds() {
    guarded([] { engine::Ads::current().load(engine::AdKind::RewardedVideo); });
}

void AdScript::ShowRewardsAds() {
    guarded([this] {
        engine::Ads& ads = engine::Ads::current();
        if (ads.isLoaded(engine::AdKind::RewardedVideo)) {
            engine::log::debug("ads (local stand-in): a rewarded video is shown");
            ads.show(engine::AdKind::RewardedVideo);
            return;
        }
        engine::log::debug("ads (local stand-in): the fall-back rewarded video is asked for");
        engine::Ref<AdScript> self(this);
        ads.showFallback(kRewardedPlacement, [self](engine::FallbackResult result) {
            AdScript* s = self.get();
            if (!s) return;
            // Only Finished grants the reward; any other result just leads to the next load.
            if (result == engine::FallbackResult::Finished) s->rewardDispatch();
            s->LoadRewardsAds();
        });
    });
}

void AdScript::onRewarded() {
    // The load is guarded, so a std::exception from it does not keep the reward below from being
    // granted.
    LoadRewardsAds();
    rewardDispatch();
}

void AdScript::rewardDispatch() {
    engine::log::debug("ads (local stand-in): a rewarded video was watched to its end");
    // With no handler set, the watched video grants nothing.
    if (PermitShopHook::rewardVideo) PermitShopHook::rewardVideo();
}

void AdScript::registerTemplate() {
    if (engine::Resources::hasBuiltin(templatePath)) return;
    engine::Resources::registerBuiltin(templatePath, [](engine::World& world) {
        engine::Object* t = world.createTemplate("AdObject");
        t->addComponent<AdScript>();
        return t;
    });
}
