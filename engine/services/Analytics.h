#pragma once
// The analytics service: named custom events with parameters. Nothing leaves the machine; the
// events are recorded for tests and the command line.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParameters parameters;  // in the order given; a parameter without a value has ""
    long long frame = 0;             // the frame it was sent in
};

class Analytics {
  public:
    static constexpr std::size_t keptEvents = 10000;

    // The current world's instance.
    static Analytics& current();

    void customEvent(std::string name, AnalyticsParameters parameters = {});

    // --- control surface
    // The events sent, oldest first (the latest `keptEvents`).
    const std::deque<AnalyticsEvent>& events() const { return events_; }
    // Kept events with this exact name.
    std::size_t count(std::string_view name) const;
    // The latest event; null when none.
    const AnalyticsEvent* last() const { return events_.empty() ? nullptr : &events_.back(); }
    // Every event sent, also those no longer kept.
    std::size_t totalCount() const { return total_; }
    void clear();

  private:
    std::deque<AnalyticsEvent> events_;
    std::size_t total_ = 0;
};

}  // namespace engine
