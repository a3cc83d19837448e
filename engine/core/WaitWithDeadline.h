#pragma once
// A routine's wait for a condition that gives up after a time limit on unscaled time, so a routine
// waiting for something that may never come (a download, a load, a build) ends with a reason.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

// How a wait with a deadline ended: the condition held, or the reason it gave up.
struct WaitOutcome {
    bool met = false;
    std::string reason;  // empty when met
    explicit operator bool() const { return met; }
};

// Tested when awaited and then once per frame, like `until`. Ends when the condition holds; when
// `abort` returns a text (a failure that makes the condition unreachable), with that text; or once
// `limitSeconds` of unscaled time have passed since it was awaited, with `reason`. The time scale does
// not stretch the limit. The condition wins over a failure, a failure over the time limit.
// The outcome is what ended the wait: a failure test may keep state (count frames, say).
class DeadlineAwaiter {
  public:
    DeadlineAwaiter(std::function<bool()> condition, double limitSeconds, std::string reason,
                    std::function<std::string()> abort);

    bool await_ready();
    void await_suspend(Routine::Handle h);
    WaitOutcome await_resume() const;

  private:
    std::function<bool()> condition_;
    double limit_ = 0.0;
    std::string reason_;
    std::function<std::string()> abort_;
    double deadline_ = 0.0;
    std::shared_ptr<WaitOutcome> outcome_;  // filled by the test that ends the wait
};

DeadlineAwaiter waitWithDeadline(std::function<bool()> condition, double limitSeconds, std::string reason,
                                 std::function<std::string()> abort = {});

}  // namespace engine
