#include "game/core/GooglePlayService.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Dialogs.h"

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
