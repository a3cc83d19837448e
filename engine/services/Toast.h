#pragma once
// Short notices ("toasts"): one text on screen at a time for a few seconds of real time. A new
// toast replaces the one showing. The front end draws `text()` while `isShowing()`.
#include <cstddef>
#include <deque>
#include <string>

#include "engine/services/ServiceFrame.h"

namespace engine {

class Toast {
  public:
    static constexpr double shortSeconds = 2.0;
    static constexpr double longSeconds = 3.5;
    static constexpr std::size_t keptToasts = 100;

    // The current world's instance.
    static Toast& current();

    void show(std::string text, double seconds = shortSeconds);
    void hide();

    bool isShowing() const;
    // The toast on screen; empty when none.
    std::string text() const { return isShowing() ? text_ : std::string(); }

    // --- control surface
    // Every toast shown, oldest first (the latest `keptToasts`).
    const std::deque<std::string>& history() const { return history_; }

  private:
    ServiceFrame frame_;
    std::string text_;
    double hideAt_ = 0.0;
    bool showing_ = false;
    std::deque<std::string> history_;
};

}  // namespace engine
