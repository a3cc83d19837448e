#pragma once
// Resumable routines as C++20 coroutines, resumed by the world's scheduler once per frame.
//
// A routine is owned by the component that starts it and ends with its object; it waits with
// `nextFrame()`, `seconds()`, a wait with a deadline, or another routine. Awaiting another routine
// runs it at once as a sub-step (no frame passes), so a long routine can be split into named stages
// (Game::SpawnEnemy awaits `spawnEnemyAttempt` per train) without moving a single wait.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

struct RoutineTask;

// What a suspended routine waits for.
struct WaitState {
    enum class Kind { None, Frames, Seconds, RealSeconds, Until, EndOfFrame };
    Kind kind = Kind::None;
    long long frame = 0;              // frame count when the wait began
    long long frames = 0;             // for Frames
    double target = 0.0;              // for Seconds / RealSeconds: the time to reach
    std::function<bool()> condition;  // for Until
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    // Awaiting a routine runs it as a sub-step of the awaiting one.
    struct SubAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }
    SubAwaiter operator co_await() const& noexcept { return SubAwaiter{h_}; }
    SubAwaiter operator co_await() const&& noexcept { return SubAwaiter{h_}; }

  private:
    Handle h_;
};

// Identifies a started routine; stays valid (and reads as not running) after it ends.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// The waits a routine can `co_await`.
struct WaitAwaiter {
    WaitState wait;
    bool await_ready() const;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

WaitAwaiter nextFrame();
WaitAwaiter frames(int n);
WaitAwaiter seconds(float s);      // scaled game time: stands still at time scale 0
WaitAwaiter realSeconds(float s);  // unscaled time
// Waits until the condition holds; tested when awaited and then once per frame.
WaitAwaiter until(std::function<bool()> condition);
WaitAwaiter whileTrue(std::function<bool()> condition);
WaitAwaiter endOfFrame();

}  // namespace engine
