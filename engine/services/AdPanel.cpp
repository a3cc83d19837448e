/*
 * Shows a full-screen panel while Ads has an advertisement on show, and tells Ads how it ended.
 * install() makes Ads hold its advertisements, then adds a drawing pass that polls onShow(), times
 * the showing and calls endShow() on a close or a skip.
 */
#include "engine/services/AdPanel.h"

#include <cmath>
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/Ads.h"
#include "engine/ui/ImmediateGui.h"

namespace engine {

std::string AdPanel::countdown(bool rewarded, float elapsed) {
    // Rounds up, so 4.8 seconds left reads 5 and 0 appears only once the time is over.
    const int left = static_cast<int>(std::ceil(kSeconds - elapsed));
    if (left > 0)
        return (rewarded ? "The reward comes in " : "This can be closed in ") + std::to_string(left) + " s";
    return rewarded ? "Watched to its end: Close collects the reward" : "Close returns to the game";
}

void AdPanel::install(World& world) {
    world.service<Ads>().setHeld(true);
    // Shared with the stored pass so that the start time lasts from one pass to the next; -1 means
    // that nothing is being timed.
    auto started = std::make_shared<double>(-1.0);
    ImmediateGui::of(world).add([&world, started](ImmediateGui& gui) {
        Ads& ads = world.service<Ads>();
        const std::optional<Ads::OnShow> on = ads.onShow();
        if (!on) {
            *started = -1.0;
            return;
        }
        if (*started < 0.0) *started = Time::unscaledTime();
        const float elapsed = static_cast<float>(Time::unscaledTime() - *started);
        const bool done = elapsed >= kSeconds;
        const glm::vec2 screen = gui.screen();
        const float cx = screen.x / 2.0f, cy = screen.y / 2.0f;
        gui.box({0, 0, screen.x, screen.y}, "ADVERTISEMENT");
        gui.label({cx - 300, cy - 80, 600, 40},
                  on->rewarded ? "A stand-in rewarded video" : "A stand-in advertisement");
        gui.label({cx - 300, cy - 30, 600, 40}, countdown(on->rewarded, elapsed));
        const Input& input = Input::of(world);
        bool skip = false;
        if (on->rewarded) {
            skip = gui.button({cx - 230, cy + 40, 200, 50}, "Skip (Esc)") || input.getKeyDown(Key::Escape);
        }
        gui.enabled = done;
        const float closeX = on->rewarded ? cx + 30 : cx - 100;
        // The button comes first in the condition so that it is drawn on every pass, even while
        // disabled. Escape closes only an interstitial here, as for a rewarded video it means
        // skip.
        const bool close =
            gui.button({closeX, cy + 40, 200, 50}, "Close (Enter)") ||
            (done && (input.getKeyDown(Key::Return) || (!on->rewarded && input.getKeyDown(Key::Escape))));
        // Switched back on so that controls drawn afterwards are not disabled too.
        gui.enabled = true;
        if (close && done)
            ads.endShow(true);
        else if (skip)
            ads.endShow(false);
    });
}

}  // namespace engine
