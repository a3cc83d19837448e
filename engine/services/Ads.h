#pragma once
// The advertisement stand-in: a bottom banner, an interstitial and a rewarded video, each loaded and
// shown on request with the SDK's notifications. Load requests are answered at the end of the
// frame as the control surface says (loaded by default); the notifications arrive on the main
// thread through the world's frame.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/services/ServiceFrame.h"

namespace engine {

enum class AdKind { Banner, Interstitial, RewardedVideo };

// How the stand-in answers load requests.
enum class AdLoadAnswer {
    Loaded,  // at the end of the frame of the request
    Failed,  // at the end of the frame of the request
    Hold,    // not until answerLoad() says
};

// How a shown interstitial or rewarded video ends.
enum class AdShowOutcome {
    Completed,  // watched to the end: rewarded (for a rewarded video), then closed
    Skipped,    // closed early: no reward
    LeftApp,    // the player left the app through the ad, then it closed
};

struct AdNotifications {
    Event<> loaded;
    Event<const std::string&> failedToLoad;  // the error text
    Event<> opening;
    Event<> started;   // rewarded video only
    Event<> rewarded;  // rewarded video only
    Event<> closed;
    Event<> leftApplication;
};

// How a video of the fall-back SDK ended.
enum class FallbackResult { Finished, Skipped, Failed };

class Ads {
  public:
    // The current world's instance.
    static Ads& current();

    // --- game side
    void load(AdKind kind);
    bool isLoaded(AdKind kind) const { return unit(kind).loaded; }
    // Shows a loaded interstitial or rewarded video (used up by the showing); nothing when none is loaded.
    void show(AdKind kind);
    void showBanner();
    void hideBanner();
    // A loaded banner shows itself until hidden.
    bool isBannerVisible() const { return bannerVisible_; }
    AdNotifications& notifications(AdKind kind) { return units_[index(kind)].notifications; }

    // --- control surface
    void setLoadAnswer(AdKind kind, AdLoadAnswer answer) { units_[index(kind)].answer = answer; }
    void setShowOutcome(AdShowOutcome outcome) { outcome_ = outcome; }
    // Answers the held load requests of the kind (at the end of this frame); false when none is held.
    bool answerLoad(AdKind kind, bool loaded, std::string error = "No fill");
    std::size_t heldLoads(AdKind kind) const { return unit(kind).held; }
    std::size_t loadRequests(AdKind kind) const { return unit(kind).loadRequests; }
    // Show requests, also those with nothing loaded.
    std::size_t showRequests(AdKind kind) const { return unit(kind).showRequests; }
    // Interstitials or videos actually shown.
    std::size_t shown(AdKind kind) const { return unit(kind).shown; }
    std::size_t rewardsGranted() const { return rewards_; }

    // --- the fall-back SDK: placements by name ("video", "rewardedVideo"), each ready or not; a
    // show answers its handler at the end of the frame (a placement that is not ready fails).
    void initializeFallback(const std::string& gameId, bool testMode);
    bool fallbackInitialized() const { return !fallbackGameId_.empty(); }
    const std::string& fallbackGameId() const { return fallbackGameId_; }
    bool isFallbackReady(const std::string& placement) const;
    void showFallback(const std::string& placement, std::function<void(FallbackResult)> onResult);
    // Control surface: readiness (default ready) and how a shown video ends (default finished).
    void setFallbackReady(const std::string& placement, bool ready) { fallbackReady_[placement] = ready; }
    void setFallbackResult(FallbackResult result) { fallbackResult_ = result; }
    std::size_t fallbackShowRequests(const std::string& placement) const;
    // Raised when an advertisement starts showing (either SDK): the kind's name, for a front end's
    // stand-in panel.
    Event<const std::string&> showing;

    // --- the full-screen stand-in panel of a window (AdPanel): while held, a shown interstitial or
    // video plays until the panel ends it, watched to its end or closed early; otherwise it ends at
    // once as the control surface says.
    void setHeld(bool held) { held_ = held; }
    bool held() const { return held_; }
    struct OnShow {
        std::string name;  // "interstitial", "rewarded video" or the fall-back placement
        bool rewarded = false;
    };
    // The advertisement the panel shows; none when nothing plays.
    std::optional<OnShow> onShow() const;
    // Ends the advertisement on show: a watched rewarded video rewards, then it closes; false when
    // none plays.
    bool endShow(bool watched);

  private:
    struct Unit {
        AdNotifications notifications;
        AdLoadAnswer answer = AdLoadAnswer::Loaded;
        bool loaded = false;
        std::size_t held = 0;
        std::size_t loadRequests = 0;
        std::size_t showRequests = 0;
        std::size_t shown = 0;
    };
    static std::size_t index(AdKind kind) { return static_cast<std::size_t>(kind); }
    const Unit& unit(AdKind kind) const { return units_[index(kind)]; }
    void deliverLoad(AdKind kind, bool loaded, const std::string& error);

    ServiceFrame frame_;
    std::array<Unit, 3> units_;
    AdShowOutcome outcome_ = AdShowOutcome::Completed;
    std::string fallbackGameId_;
    std::map<std::string, bool> fallbackReady_;
    std::map<std::string, std::size_t> fallbackShows_;
    FallbackResult fallbackResult_ = FallbackResult::Finished;
    // The held advertisement: a primary kind, or a fall-back placement with its handler.
    struct Held {
        std::optional<AdKind> kind;
        std::string placement;
        std::function<void(FallbackResult)> onResult;
    };
    void finishPrimary(AdKind kind, AdShowOutcome outcome);
    void finishFallback(const std::string& placement, FallbackResult result,
                        std::function<void(FallbackResult)> onResult);
    bool held_ = false;
    std::optional<Held> onShow_;
    bool bannerVisible_ = false;
    bool bannerHidden_ = false;
    std::size_t rewards_ = 0;
};

}  // namespace engine
