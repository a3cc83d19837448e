/*
 * Keeps one current toast with its hide time, plus a bounded history; expiry is worked out when
 * asked, not by a timer.
 */
#include "engine/services/Toast.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Toast& Toast::current() {
    return World::current().service<Toast>();
}

void Toast::show(std::string text, double seconds) {
    frame_.attach(this);
    log::debug("Toast: " + text);
    if (history_.size() >= keptToasts) history_.pop_front();
    history_.push_back(text);
    text_ = std::move(text);
    hideAt_ = frame_.now() + seconds;
    showing_ = true;
}

void Toast::hide() {
    showing_ = false;
}

bool Toast::isShowing() const {
    // The attached test must precede now(), which throws without a world.
    return showing_ && frame_.attached() && frame_.now() < hideAt_;
}

}  // namespace engine
