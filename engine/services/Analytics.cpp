/*
 * Records custom events in a bounded queue and counts them in a total that trimming leaves alone;
 * clear() resets both.
 */
#include "engine/services/Analytics.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Analytics& Analytics::current() {
    return World::current().service<Analytics>();
}

void Analytics::customEvent(std::string name, AnalyticsParameters parameters) {
    log::debug("Analytics (local stand-in, nothing is sent): " + name);
    World* world = World::currentOrNull();
    // The oldest event makes room first, so the 10001st leaves 10000 kept and a total of 10001.
    if (events_.size() >= keptEvents) events_.pop_front();
    // Without a current world the event is still recorded, with frame 0.
    events_.push_back(
        AnalyticsEvent{std::move(name), std::move(parameters), world ? world->time().frameCount : 0});
    ++total_;
}

std::size_t Analytics::count(std::string_view name) const {
    return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(),
                                                  [&](const AnalyticsEvent& e) { return e.name == name; }));
}

void Analytics::clear() {
    events_.clear();
    total_ = 0;
}

}  // namespace engine
