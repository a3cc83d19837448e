#pragma once
// The game-services component on the persistent object "GooglePlayService". For now it carries the
// app-wide toast: a one-button alert dialog (empty title, the text, "Okay") that closes by itself
// 2 s after it is shown. Sign-in and cloud saves come with the online services.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class GooglePlayService : public engine::Component {
    ENGINE_COMPONENT(GooglePlayService)

    static constexpr float kToastSeconds = 2.0f;
    // The dialog of the toast shown last (its id in engine::Dialogs); 0 before the first.
    static std::uint64_t message;

    // Shows the toast and starts MessageHide with 2 s on this component.
    void MessageToast(const std::string& text);
    // Waits the seconds (real time, so a paused game still closes it), then hides the dialog then
    // held in `message` when it is still the one on top.
    engine::Routine MessageHide(float seconds);

    // The alert itself, for every one-button notice of the app: returns the dialog's id.
    static std::uint64_t showAlert(const std::string& text);
    // Hides the dialog with this id when it is the one on top; false otherwise.
    static bool hideAlert(std::uint64_t id);

    static void reset();

    template <class V>
    void fields(V&) {}
};
