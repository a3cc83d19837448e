#include "engine/core/WaitWithDeadline.h"

#include <utility>

#include "engine/core/Time.h"

namespace engine {

namespace {
bool over(const std::function<bool()>& condition, const std::function<std::string()>& abort,
          double deadline) {
    return condition() || (abort && !abort().empty()) || Time::unscaledTime() >= deadline;
}
}  // namespace

DeadlineAwaiter::DeadlineAwaiter(std::function<bool()> condition, double limitSeconds, std::string reason,
                                 std::function<std::string()> abort)
    : condition_(std::move(condition)),
      limit_(limitSeconds),
      reason_(std::move(reason)),
      abort_(std::move(abort)) {}

bool DeadlineAwaiter::await_ready() {
    deadline_ = Time::unscaledTime() + limit_;
    return over(condition_, abort_, deadline_);
}

void DeadlineAwaiter::await_suspend(Routine::Handle h) {
    // The scheduler keeps its own copy of the wait's test, so it does not point into this awaiter.
    WaitAwaiter wait = until([condition = condition_, abort = abort_, deadline = deadline_] {
        return over(condition, abort, deadline);
    });
    wait.await_suspend(h);
}

WaitOutcome DeadlineAwaiter::await_resume() const {
    if (condition_()) return {true, ""};
    if (abort_)
        if (std::string failure = abort_(); !failure.empty()) return {false, std::move(failure)};
    return {false, reason_};
}

DeadlineAwaiter waitWithDeadline(std::function<bool()> condition, double limitSeconds, std::string reason,
                                 std::function<std::string()> abort) {
    return DeadlineAwaiter(std::move(condition), limitSeconds, std::move(reason), std::move(abort));
}

}  // namespace engine
