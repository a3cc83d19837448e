#pragma once
// The game-services component on the persistent object "GooglePlayService": the app-wide toast (a
// one-button alert dialog, empty title, the text, "Okay", that closes by itself 2 s after it is
// shown), the sign-in to the game services and the cloud copies of the saved records.
//
// A cloud pass opens one snapshot per saved record ("PlayerData", "PermitData", "CareerData",
// "OptionData", "DriverData"). An empty snapshot gets the local record; a filled one is merged:
// the profile goes by driver level, then by experience within the level, the career list by its
// scenario counter (the cloud copy wins only when it is ahead), the permits entry by entry (a
// purchased local permit never changes). The records in memory stay the ones the game holds: the
// merge first writes them to their files, so what a drive has not saved yet is kept, and only a
// winning cloud copy replaces one. Cloud bytes that do not read as the expected record (damaged,
// another class, oversized, a profile whose level, experience or balances are out of range)
// change nothing. Headless runs log one line per record: opened, the winner, uploaded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/SaveGameEnum.h"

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
    // After a successful sign-in: the career profile page submits the leaderboard values when it
    // exists.
    static void OnPlayerConnected();
    // The cloud pass: when signed in, LoadSavedData for every record in SaveGameEnum order.
    static void LoadGame();
    // The same pass (there is no upload without the merge).
    static void SaveGame();
    // When signed in: opens the record's snapshot; an empty one gets the local record, a filled one
    // is merged (LoadSaveData).
    static void LoadSavedData(SaveGameEnum record);
    // When signed in: writes the local record into its snapshot (progress + 1, 10000 ms).
    static void CreateSnapShot(SaveGameEnum record);
    // The Base64 text of the local record; empty for the records that carry no cloud data.
    static std::string SaveDataString(SaveGameEnum record);
    // Merges one cloud record (by its snapshot title) into the local one.
    static void LoadSaveData(const std::string& title, const std::string& text);
    // Whether the game services have a signed-in account.
    static bool isSignedIn();

    // The product label that starts every snapshot description.
    static constexpr const char* kSnapshotLabel = "Velmora 2";
    static constexpr std::int64_t kPlayedTimeMs = 10000;
    // Cloud bytes above this are not read as a record.
    static constexpr std::size_t kMaxCloudBytes = std::size_t{4} << 20;

    static void reset();

    template <class V>
    void fields(V&) {}
};
