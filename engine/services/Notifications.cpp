/*
 * Holds scheduled notifications until their real time comes, then moves them to the delivered list
 * and raises `shown`. Scheduling or deliverAllNow() attaches the frame hook, whose onFrame() does
 * the moving.
 */
#include "engine/services/Notifications.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

Notifications& Notifications::current() {
    return World::current().service<Notifications>();
}

void Notifications::attach() {
    frame_.attach(this, [this] { onFrame(); });
}

int Notifications::schedule(std::string title, std::string text, double delaySeconds) {
    attach();
    LocalNotification n;
    n.id = nextId_++;
    n.title = std::move(title);
    n.text = std::move(text);
    // A negative delay counts as none, so it comes due this frame.
    n.delaySeconds = std::max(0.0, delaySeconds);
    n.dueAt = frame_.now() + n.delaySeconds;
    log::debug("Notifications: scheduled " + std::to_string(n.id) + " \"" + n.title + "\" after " +
               std::to_string(n.delaySeconds) + " s");
    scheduled_.push_back(std::move(n));
    return scheduled_.back().id;
}

bool Notifications::cancel(int id) {
    auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const auto& n) { return n.id == id; });
    if (it == scheduled_.end()) return false;
    scheduled_.erase(it);
    return true;
}

void Notifications::cancelAll() {
    scheduled_.clear();
}

void Notifications::deliverAllNow() {
    attach();
    deliverAll_ = true;
}

void Notifications::onFrame() {
    // Due by the end of this frame.
    const auto& time = frame_.world().time();
    // At real time 10.0 with a step of 0.5, one due at 10.4 shows now and one due at 10.6 waits.
    double end = time.realtime + time.unscaledDeltaTime;
    std::vector<LocalNotification> due;
    auto keep = std::stable_partition(scheduled_.begin(), scheduled_.end(), [&](const LocalNotification& n) {
        return !deliverAll_ && n.dueAt > end;
    });
    // Taken out of the pending list before any handler runs, so handlers can schedule or cancel
    // without disturbing the loop.
    due.assign(keep, scheduled_.end());
    scheduled_.erase(keep, scheduled_.end());
    deliverAll_ = false;
    // Stable, so equal due times keep the order scheduled.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.dueAt < b.dueAt; });
    for (auto& n : due) {
        delivered_.push_back(n);
        shown.raise(n);
    }
}

}  // namespace engine
