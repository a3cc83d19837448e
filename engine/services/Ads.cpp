/*
 * Plays the part of two advertisement SDKs, answering loads and shows from settings instead of a
 * network. Results are posted to frame_, and the posted calls raise the notifications or run the
 * fall-back handler. A show either finishes at once with the preset outcome or, while held, waits
 * in onShow_ for endShow(). Both SDKs share that one slot, so one advertisement plays at a time.
 * The finish methods post without attaching frame_, so their callers attach it first.
 */
#include "engine/services/Ads.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Ads& Ads::current() {
    return World::current().service<Ads>();
}

void Ads::load(AdKind kind) {
    frame_.attach(this);
    Unit& u = units_[index(kind)];
    ++u.loadRequests;
    switch (u.answer) {
        case AdLoadAnswer::Loaded:
            frame_.post([this, kind] { deliverLoad(kind, true, {}); });
            break;
        case AdLoadAnswer::Failed:
            frame_.post([this, kind] { deliverLoad(kind, false, "No fill"); });
            break;
        case AdLoadAnswer::Hold:
            // Only counted; answerLoad() later delivers one answer per count.
            ++u.held;
            break;
    }
}

bool Ads::answerLoad(AdKind kind, bool loaded, std::string error) {
    frame_.attach(this);
    Unit& u = units_[index(kind)];
    if (u.held == 0) return false;
    std::size_t n = u.held;
    // Cleared before posting, so a second answerLoad() finds nothing held and returns false. Three
    // held requests still get three notifications.
    u.held = 0;
    for (std::size_t i = 0; i < n; ++i)
        frame_.post([this, kind, loaded, error] { deliverLoad(kind, loaded, error); });
    return true;
}

void Ads::deliverLoad(AdKind kind, bool loaded, const std::string& error) {
    Unit& u = units_[index(kind)];
    if (loaded) {
        // Set before the notification, so a handler can call show() straight away.
        u.loaded = true;
        // A banner appears on loading unless hideBanner() was the last word.
        if (kind == AdKind::Banner && !bannerHidden_) bannerVisible_ = true;
        u.notifications.loaded.raise();
    } else {
        // A failure leaves the loaded flag alone, so an advertisement loaded earlier can still be
        // shown.
        u.notifications.failedToLoad.raise(error);
    }
}

void Ads::show(AdKind kind) {
    frame_.attach(this);
    if (kind == AdKind::Banner) {
        // Forwarded before any counting here, because showBanner() counts the request itself.
        showBanner();
        return;
    }
    Unit& u = units_[index(kind)];
    ++u.showRequests;
    // A refused request has been counted but does not use up what is loaded.
    if (!u.loaded || onShow_) {
        log::debug(onShow_ ? "Ads (local stand-in): an advertisement is on show already"
                           : "Ads (local stand-in): nothing loaded to show");
        return;
    }
    // One load pays for one showing; cleared before showing is raised, so its handlers already see
    // it as used.
    u.loaded = false;
    ++u.shown;
    showing.raise(kind == AdKind::Interstitial ? "interstitial" : "rewarded video");
    if (held_) {
        onShow_ = Held{kind, {}, {}};
        return;
    }
    finishPrimary(kind, outcome_);
}

void Ads::finishPrimary(AdKind kind, AdShowOutcome outcome) {
    // The outcome is captured by value, so a later setShowOutcome() does not alter this showing.
    frame_.post([this, kind, outcome] {
        AdNotifications& n = units_[index(kind)].notifications;
        n.opening.raise();
        if (kind == AdKind::RewardedVideo) n.started.raise();
        if (outcome == AdShowOutcome::LeftApp) n.leftApplication.raise();
        if (kind == AdKind::RewardedVideo && outcome == AdShowOutcome::Completed) {
            // Counted before the notification so that a handler reads the new total; closed comes
            // last in every case.
            ++rewards_;
            n.rewarded.raise();
        }
        n.closed.raise();
    });
}

std::optional<Ads::OnShow> Ads::onShow() const {
    if (!onShow_) return std::nullopt;
    // A held advertisement with a kind is a primary one; without it, the placement name identifies
    // the fall-back video and decides whether it rewards.
    if (onShow_->kind)
        return OnShow{*onShow_->kind == AdKind::Interstitial ? "interstitial" : "rewarded video",
                      *onShow_->kind == AdKind::RewardedVideo};
    return OnShow{onShow_->placement, onShow_->placement == "rewardedVideo"};
}

bool Ads::endShow(bool watched) {
    frame_.attach(this);
    if (!onShow_) return false;
    Held h = std::move(*onShow_);
    // The slot is emptied before finishing, so by the time the results are raised onShow() no
    // longer reports this advertisement. The local copy owns the handler.
    onShow_.reset();
    log::debug(std::string("Ads (local stand-in): the advertisement was ") +
               (watched ? "watched to its end" : "closed early"));
    if (h.kind)
        finishPrimary(*h.kind, watched ? AdShowOutcome::Completed : AdShowOutcome::Skipped);
    else
        finishFallback(h.placement, watched ? FallbackResult::Finished : FallbackResult::Skipped,
                       std::move(h.onResult));
    return true;
}

void Ads::initializeFallback(const std::string& gameId, bool testMode) {
    fallbackGameId_ = gameId;
    log::debug("Ads (local stand-in): fall-back SDK " + gameId + (testMode ? " (test mode)" : ""));
}

bool Ads::isFallbackReady(const std::string& placement) const {
    // A non-empty game id is what marks the SDK as initialised.
    if (fallbackGameId_.empty()) return false;
    auto it = fallbackReady_.find(placement);
    // A placement that was never set counts as ready.
    return it == fallbackReady_.end() || it->second;
}

std::size_t Ads::fallbackShowRequests(const std::string& placement) const {
    auto it = fallbackShows_.find(placement);
    return it == fallbackShows_.end() ? 0 : it->second;
}

void Ads::showFallback(const std::string& placement, std::function<void(FallbackResult)> onResult) {
    frame_.attach(this);
    ++fallbackShows_[placement];
    const bool ready = isFallbackReady(placement) && !onShow_;
    if (ready) showing.raise(placement);
    if (ready && held_) {
        onShow_ = Held{std::nullopt, placement, std::move(onResult)};
        return;
    }
    // A show that was refused still answers its handler, with Failed.
    finishFallback(placement, ready ? fallbackResult_ : FallbackResult::Failed, std::move(onResult));
}

void Ads::finishFallback(const std::string& placement, FallbackResult result,
                         std::function<void(FallbackResult)> onResult) {
    // The reward is counted right here, before the handler is posted, unlike in finishPrimary().
    if (result == FallbackResult::Finished && placement == "rewardedVideo") ++rewards_;
    frame_.post([onResult = std::move(onResult), result] {
        // Calling an empty std::function would throw.
        if (onResult) onResult(result);
    });
}

void Ads::showBanner() {
    ++units_[index(AdKind::Banner)].showRequests;
    bannerHidden_ = false;
    // With nothing loaded yet the banner stays out of sight, and deliverLoad() brings it up once a
    // load succeeds.
    bannerVisible_ = units_[index(AdKind::Banner)].loaded;
}

void Ads::hideBanner() {
    // Remembered so that a load arriving later does not bring the banner back.
    bannerHidden_ = true;
    bannerVisible_ = false;
}

}  // namespace engine
