/*
 * Keeps the open dialogs as a stack beside a record of those shown: press and hide take from the
 * top of the stack, while the record grows until clear.
 */
#include "engine/ui/Dialogs.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Dialogs& Dialogs::of(World& world) {
    return world.service<Dialogs>();
}
Dialogs& Dialogs::instance() {
    return of(World::current());
}

std::uint64_t Dialogs::show(std::string title, std::string message, std::string buttonText,
                            std::function<void()> onPressed) {
    Dialog d{nextId_++, std::move(title), std::move(message), std::move(buttonText), std::move(onPressed)};
    log::debug("dialog: \"" + d.title + "\" \"" + d.message + "\" [" + d.buttonText + "]");
    shown_.push_back(d);
    open_.push_back(std::move(d));
    return open_.back().id;
}

bool Dialogs::press() {
    if (open_.empty()) return false;
    // The dialog is moved out and popped before its handler runs, because the handler may call
    // show or clear, which can reallocate or empty the vector and would destroy the callback
    // during its own call.
    Dialog d = std::move(open_.back());
    open_.pop_back();
    if (!d.onPressed) return true;
    try {
        d.onPressed();
    } catch (const std::exception& e) {
        log::error("dialog \"" + d.title + "\": the button's handler threw: " + e.what());
    } catch (...) {
        log::error("dialog \"" + d.title + "\": the button's handler threw");
    }
    return true;
}

bool Dialogs::hide() {
    if (open_.empty()) return false;
    open_.pop_back();
    return true;
}

void Dialogs::clear() {
    // nextId_ is not reset, so ids from before a clear are not reused.
    open_.clear();
    shown_.clear();
}

}  // namespace engine
