/*
 * Shows the app's alert dialogs, signs in to the game services and keeps the saved records in step
 * with their cloud snapshots. A successful sign-in starts the cloud pass, which opens a snapshot
 * for each record and either uploads the local record or hands the cloud bytes to the merge
 * function for that title. A merge that keeps local data uploads it through CreateSnapShot.
 * Snapshots hold raw bytes while the records are read and written as Base64 text, so the bytes are
 * converted in both directions. Exceptions are caught at each step, so one failing record does not
 * stop the others.
 */
#include "game/core/GooglePlayService.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/data/Base64.h"
#include "engine/services/Device.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Dialogs.h"
#include "game/career/ProfileLeaderboardHook.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/FeatureManager.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDetails.h"
#include "game/core/SaveTextFile.h"
#include "game/core/StoredPermitData.h"

#include <exception>
#include <memory>
#include <vector>

ENGINE_REGISTER_COMPONENT(GooglePlayService)

std::uint64_t GooglePlayService::message = 0;

// Only the remembered dialog id is cleared; a dialog still on screen is not closed.
void GooglePlayService::reset() {
    message = 0;
}

std::uint64_t GooglePlayService::showAlert(const std::string& text) {
    return engine::Dialogs::instance().show("", text, "Okay",
                                            [] { engine::log::debug("message: ok button was clicked"); });
}

bool GooglePlayService::hideAlert(std::uint64_t id) {
    auto& dialogs = engine::Dialogs::instance();
    const engine::Dialog* top = dialogs.currentDialog();
    // hide() takes no id and acts on the current dialog, so without this check an expired toast
    // could close a different dialog that opened above it.
    if (!top || top->id != id) return false;
    return dialogs.hide();
}

void GooglePlayService::MessageToast(const std::string& text) {
    // The id is stored before the routine starts because MessageHide reads it from this static
    // field once its wait is over.
    message = showAlert(text);
    startRoutine(MessageHide(kToastSeconds), "GooglePlayService::MessageHide");
}

engine::Routine GooglePlayService::MessageHide(float seconds) {
    co_await engine::realSeconds(seconds);
    hideAlert(message);
}

bool GooglePlayService::isSignedIn() {
    return engine::GameServices::current().isSignedIn();
}

engine::Routine GooglePlayService::SignIn() {
    co_await engine::nextFrame();
    try {
        engine::GameServices& services = engine::GameServices::current();
        // Being offline or already signed in ends the routine without a message or a cloud pass.
        if (!engine::Device::current().hasInternet() || services.isSignedIn()) co_return;
        // Zero means the services can be used at once; any other value takes the detour through
        // makeAvailable.
        if (services.availability() != 0) {
            // The callback may run after this component is gone, so it holds a Ref and checks it
            // instead of capturing the bare pointer.
            engine::Ref<GooglePlayService> self(this);
            services.makeAvailable([self](bool ok) {
                if (GooglePlayService* s = self.get(); s && ok) s->SignedIn();
            });
        } else {
            SignedIn();
        }
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

void GooglePlayService::SignedIn() {
    try {
        gso = "games sign-in: id, email, profile";
        client = "games sign-in client (" + gso + ")";
        // The callback captures nothing and calls only static functions, so it does not depend on
        // this component still existing.
        engine::GameServices::current().signIn([](bool ok) {
            if (!ok) {
                engine::log::debug("the sign-in to the game services' local stand-in failed");
                return;
            }
            engine::log::debug("signed in to the game services' local stand-in as " +
                               engine::GameServices::current().accountId());
            OnPlayerConnected();
            LoadGame();
        });
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

namespace {

// The order in which LoadGame requests the snapshots. OptionData and DriverData are opened too,
// but SaveDataString has no text for them and LoadSaveData no branch, so nothing is uploaded or
// merged for either.
constexpr SaveGameEnum kPassOrder[] = {SaveGameEnum::PlayerData, SaveGameEnum::PermitData,
                                       SaveGameEnum::CareerData, SaveGameEnum::OptionData,
                                       SaveGameEnum::DriverData};

void cloudLog(const std::string& record, const std::string& what) {
    engine::log::debug("cloud " + record + ": " + what + " (local stand-in)");
}

// Runs a step of the pass; a failure goes to the crash report.
template <class F>
void guarded(F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

// The cloud text as a record of class T; null (logged) when it is not one.
template <class T>
std::shared_ptr<T> cloudRecord(const std::string& title, const std::string& text) {
    // The limit in Base64 characters: 3 bytes become 4 characters, plus one group for a remainder.
    // For 4194304 bytes that is 1398101 * 4 + 4 = 5592408, exactly the length of the largest
    // allowed record. LoadSavedData checks the raw size already; this also covers text passed to
    // LoadSaveData directly.
    if (text.size() > GooglePlayService::kMaxCloudBytes / 3 * 4 + 4) {
        cloudLog(title, "the cloud copy is too large to be a record; nothing changed");
        return nullptr;
    }
    auto decoded = SerializationCorvantis::DeSerialize<T>(text);
    if (!decoded) {
        cloudLog(title, "the cloud copy is unreadable (" + decoded.error() + "); nothing changed");
        return nullptr;
    }
    return std::move(decoded).value();
}

// Experience counts within the driver's level and starts again at every level-up: a profile is
// further on than another at a higher level, or at the same level with more experience.
bool furtherOn(const PlayerData& a, const PlayerData& b) {
    // Level 5 with 10 XP is ahead of level 4 with 900 XP. Two equal profiles give false either way
    // round, which makes a tie a local win in mergeProfile.
    if (a.driverLevel != b.driverLevel) return a.driverLevel > b.driverLevel;
    return a.playerXp > b.playerXp;
}

std::string progressText(const PlayerData& p) {
    return "level " + std::to_string(p.driverLevel) + ", " + std::to_string(p.playerXp) + " XP";
}

void mergeProfile(const std::string& text) {
    auto cloud = cloudRecord<PlayerData>("PlayerData", text);
    if (!cloud) return;
    // Checked before any local state is touched, so a rejected profile leaves memory, file and
    // snapshot as they were.
    if (!cloud->inRange()) {
        cloudLog("PlayerData", "the cloud copy is out of range (" + progressText(*cloud) + ", " +
                                   std::to_string(cloud->availableCredits) + " credits, " +
                                   std::to_string(cloud->availableGems) + " gems); nothing changed");
        return;
    }
    // A reference to the global pointer, so assigning to it below replaces the profile the whole
    // game uses.
    auto& local = MainController::playerdata;
    // The profile in memory is the newest local state: the file is brought up to it, never the
    // other way round (a trip end's counters are saved only with the next save).
    if (local)
        (void)local->SerializedPlayerData();
    else
        local = SaveTextFile::LoadData<PlayerData>(SaveGameEnum::PlayerData);
    // With no profile in memory or on file, any cloud profile that is in range wins.
    if (!local || furtherOn(*cloud, *local)) {
        // Logged before the move, which leaves cloud null.
        cloudLog("PlayerData", "the cloud copy wins (" + progressText(*cloud) + " over " +
                                   (local ? progressText(*local) : std::string("none")) + ")");
        local = std::move(cloud);
    } else {
        cloudLog("PlayerData",
                 "the local copy wins (" + progressText(*local) + ", cloud " + progressText(*cloud) + ")");
        // The snapshot is behind or equal, so it is overwritten with the local profile.
        GooglePlayService::CreateSnapShot(SaveGameEnum::PlayerData);
    }
    PlayerDetails::CreditCountChanged(0, true);
    PlayerDetails::CreditCountChanged(0, false);
}

void mergeCareer(const std::string& text) {
    auto cloud = cloudRecord<CareerSimulationData>("CareerData", text);
    if (!cloud) return;
    auto& local = MainController::simulationData;
    // The running trip's scenario is an object of this list: the list in memory stays.
    if (local) (void)local->SerializedCreerData();
    // A missing local list counts as 0, so a cloud list with at least one scenario replaces it. If
    // the cloud count is 0 as well, the local branch runs, and CreateSnapShot finds no record and
    // uploads nothing.
    const int localCount = local ? local->simulationCountOverAll : 0;
    // Strictly less: at 7 against 7 the local list stays and is uploaded.
    if (localCount < cloud->simulationCountOverAll) {
        cloudLog("CareerData", "the cloud copy wins (" + std::to_string(cloud->simulationCountOverAll) +
                                   " scenarios over " + std::to_string(localCount) + ")");
        local = std::move(cloud);
        (void)local->SerializedCreerData();
    } else {
        cloudLog("CareerData", "the local copy wins (" + std::to_string(localCount) + " scenarios, cloud " +
                                   std::to_string(cloud->simulationCountOverAll) + ")");
        GooglePlayService::CreateSnapShot(SaveGameEnum::CareerData);
    }
}

void mergePermits(const std::string& text) {
    // Unlike the other two merges, this one changes entries in place, so it needs a controller
    // that has finished loading.
    PermitController* permits = MainController::permitController.get();
    if (!permits || !permits->loaded) {
        // Before the permit load there is no local list to merge into or to upload.
        cloudLog("PermitData", "the permits are not loaded yet; nothing merged");
        return;
    }
    auto cloud = cloudRecord<StoredPermitData>("PermitData", text);
    if (!cloud) return;
    permits->PermitSerialize();
    int changed = 0;
    for (const PermitSaveData& entry : cloud->allPermitState) {
        for (PermitSaveData& mine : permits->storedPermitData.allPermitState) {
            // Entries are paired by id, not by position. A cloud id unknown here is ignored, and a
            // local permit absent from the cloud keeps its state.
            if (mine.permit_id != entry.permit_id) continue;
            // A purchase made here is never undone by an older cloud copy. Any other local state
            // takes the cloud's value, whatever it is.
            if (mine.state != PermitState::purchased && mine.state != entry.state) {
                mine.state = entry.state;
                ++changed;
            }
            break;
        }
    }
    cloudLog("PermitData", "merged entry by entry (" + std::to_string(changed) + " taken from the cloud)");
    // The loop changed only the stored list. The controller has to receive the new states before
    // it is serialised again and uploaded.
    permits->storedPermitData.SetAllPermitStateFromSaveData(*permits);
    permits->PermitSerialize();
    // Uploads even when nothing was taken, since the cloud may lack purchases made here.
    GooglePlayService::CreateSnapShot(SaveGameEnum::PermitData);
}

}  // namespace

void GooglePlayService::OnPlayerConnected() {
    guarded([] {
        if (ProfileLeaderboardHook::submit) ProfileLeaderboardHook::submit();
    });
}

void GooglePlayService::LoadGame() {
    guarded([] {
        if (!isSignedIn()) return;
        // Each call has its own guard, so a record that throws does not keep the later ones from
        // being requested.
        for (SaveGameEnum record : kPassOrder) LoadSavedData(record);
    });
}

void GooglePlayService::SaveGame() {
    LoadGame();
}

void GooglePlayService::LoadSavedData(SaveGameEnum record) {
    guarded([record] {
        if (!isSignedIn()) return;
        const std::string name = recordName(record);
        // The name and record are captured by value because the callback may run after this
        // function has returned.
        engine::GameServices::current().openSnapshot(
            name, [record, name](bool ok, const engine::Snapshot& s) {
                if (!ok) {
                    cloudLog(name, "the snapshot could not be opened");
                    return;
                }
                cloudLog(name, "opened (" + std::to_string(s.bytes.size()) + " bytes, progress " +
                                   std::to_string(s.progressValue) + ")");
                // An empty snapshot has nothing to merge, so it is filled with the local record.
                if (s.bytes.empty()) {
                    CreateSnapShot(record);
                    return;
                }
                // Tested on the raw bytes, before the cost of encoding them.
                if (s.bytes.size() > kMaxCloudBytes) {
                    cloudLog(name, "the cloud copy is too large to be a record; nothing changed");
                    return;
                }
                // Guarded again because the outer guard no longer covers a callback that runs
                // later. The merge is chosen by the snapshot's own name.
                guarded([&] { LoadSaveData(s.name, engine::Base64::encode(s.bytes)); });
            });
    });
}

void GooglePlayService::CreateSnapShot(SaveGameEnum record) {
    guarded([record] {
        if (!isSignedIn()) return;
        const std::string name = recordName(record);
        // Opens the snapshot afresh, even right after a merge, to get the progress value that the
        // new one builds on.
        engine::GameServices::current().openSnapshot(
            name, [record, name](bool ok, const engine::Snapshot& s) {
                if (!ok) return;
                std::string text;
                guarded([&] { text = SaveDataString(record); });
                // Empty when there is no local record, when the record has no cloud data or when
                // serialising threw. Stopping here keeps the existing snapshot from being
                // overwritten with nothing.
                if (text.empty()) return;
                auto bytes = engine::Base64::decode(text);
                if (!bytes) return;
                // Each upload raises the progress by one: a snapshot opened at 7 is committed at
                // 8.
                engine::SnapshotChange change{std::string(kSnapshotLabel) + "    " + name, kPlayedTimeMs,
                                              s.progressValue + 1};
                // The size is read here because the commit below moves the bytes away.
                cloudLog(name, "uploaded (" + std::to_string(bytes->size()) + " bytes, progress " +
                                   std::to_string(change.progressValue) + ")");
                engine::GameServices::current().commitSnapshot(name, std::move(*bytes), std::move(change));
            });
    });
}

std::string GooglePlayService::SaveDataString(SaveGameEnum record) {
    switch (record) {
        case SaveGameEnum::PlayerData:
            if (PlayerData* p = MainController::playerdata.get()) return p->Serialize(*p);
            return {};
        case SaveGameEnum::PermitData:
            // Before the permits are loaded the stored list is not the player's real one, so it
            // counts as no record.
            if (PermitController* c = MainController::permitController.get(); c && c->loaded) {
                StoredPermitData::registerRecords();
                return c->storedPermitData.Serialize(c->storedPermitData);
            }
            return {};
        case SaveGameEnum::CareerData:
            if (CareerSimulationData* c = MainController::simulationData.get()) return c->Serialize(*c);
            return {};
        default:
            return {};
    }
}

void GooglePlayService::LoadSaveData(const std::string& title, const std::string& text) {
    // Titles must match exactly; any other title is ignored without a log line.
    if (title == "PlayerData")
        mergeProfile(text);
    else if (title == "CareerData")
        mergeCareer(text);
    else if (title == "PermitData")
        mergePermits(text);
}
