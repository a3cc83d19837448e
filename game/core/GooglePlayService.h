#pragma once
// The game-services component on the persistent object "GooglePlayService". For now it carries the
// app-wide toast: a one-button alert dialog (empty title, the text, "Okay") that closes by itself
// 2 s after it is shown. It also signs the player in to the game services (what a sign-in leads to,
// the leaderboards and the cloud saves, comes with the online services).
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

    // The sign-in options and the client of the last sign-in.
    std::string gso;
    std::string client;

    // The sign-in routine (the caller starts it on its own component): one frame later, with an
    // internet connection and nobody signed in, makes the game services available when they are not
    // and signs in (SignedIn). A failed request ends it quietly.
    engine::Routine SignIn();
    // Builds the sign-in options and client and asks the services to sign in.
    void SignedIn();
    // The cloud copy of every saved record, when an account is signed in; nothing otherwise.
    static void SaveGame();
    // Whether the game services have a signed-in account.
    static bool isSignedIn();

    static void reset();

    template <class V>
    void fields(V&) {}
};
