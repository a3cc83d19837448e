#include "engine/core/WaitWithDeadline.h"

#include <memory>
#include <utility>

#include "engine/core/Time.h"

namespace engine {

namespace {
// Tests the wait once; when it is over, keeps how it ended in `outcome`, so the awaiter reports what
// ended the wait and never asks a condition or a failure test (which may keep state) a second time.
bool over(const std::function<bool()>& condition, const std::function<std::string()>& abort, double deadline,
          const std::string& reason, WaitOutcome& outcome) {
    if (condition()) {
        outcome = {true, ""};
        return true;
    }
    if (abort)
        if (std::string failure = abort(); !failure.empty()) {
            outcome = {false, std::move(failure)};
            return true;
        }
    if (Time::unscaledTime() >= deadline) {
        outcome = {false, reason};
        return true;
    }
    return false;
}
}  // namespace

DeadlineAwaiter::DeadlineAwaiter(std::function<bool()> condition, double limitSeconds, std::string reason,
                                 std::function<std::string()> abort)
    : condition_(std::move(condition)),
      limit_(limitSeconds),
      reason_(std::move(reason)),
      abort_(std::move(abort)),
      outcome_(std::make_shared<WaitOutcome>()) {}

bool DeadlineAwaiter::await_ready() {
    deadline_ = Time::unscaledTime() + limit_;
    return over(condition_, abort_, deadline_, reason_, *outcome_);
}

void DeadlineAwaiter::await_suspend(Routine::Handle h) {
    // The scheduler keeps its own copy of the wait's tests and shares the outcome with this awaiter,
    // so it does not point into it.
    WaitAwaiter wait = until(
        [condition = std::move(condition_), abort = std::move(abort_), deadline = deadline_, reason = reason_,
         outcome = outcome_] { return over(condition, abort, deadline, reason, *outcome); });
    wait.await_suspend(h);
}

WaitOutcome DeadlineAwaiter::await_resume() const {
    return *outcome_;
}

DeadlineAwaiter waitWithDeadline(std::function<bool()> condition, double limitSeconds, std::string reason,
                                 std::function<std::string()> abort) {
    return DeadlineAwaiter(std::move(condition), limitSeconds, std::move(reason), std::move(abort));
}

}  // namespace engine
