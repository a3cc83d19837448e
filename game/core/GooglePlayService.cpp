#include "game/core/GooglePlayService.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/services/Device.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Dialogs.h"
#include "game/core/FeatureManager.h"
#include "game/core/SaveTextFile.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <vector>

ENGINE_REGISTER_COMPONENT(GooglePlayService)

std::uint64_t GooglePlayService::message = 0;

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
    if (!top || top->id != id) return false;
    return dialogs.hide();
}

void GooglePlayService::MessageToast(const std::string& text) {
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
        if (!engine::Device::current().hasInternet() || services.isSignedIn()) co_return;
        if (services.availability() != 0) {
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
        engine::GameServices::current().signIn([](bool ok) {
            if (ok)
                engine::log::debug("signed in to the game services as " +
                                   engine::GameServices::current().accountId());
            else
                engine::log::debug("the sign-in to the game services failed");
        });
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

void GooglePlayService::SaveGame() {
    if (!isSignedIn()) return;
    // The records that carry data go up as their files hold them; the merge with an older cloud copy
    // comes with the cloud load.
    for (const char* name : {"PlayerData", "PermitData", "CareerData"}) {
        std::ifstream in(SaveTextFile::FilePath(name), std::ios::binary);
        if (!in) continue;
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        engine::GameServices::current().commitSnapshot(name, std::move(bytes), engine::SnapshotChange{});
    }
}
