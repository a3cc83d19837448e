/*
 * Runs coroutines as routines that suspend on waits and are resumed by the scheduler's passes.
 * Starting one creates a task and runs its first step. After that, each wait records its condition
 * in the task and each pass resumes the tasks that are due. A task keeps its outermost coroutine
 * as top and the one to resume as leaf, so a nested routine continues where it stopped. Finished
 * tasks stay in the list until a sweep outside any resume removes them.
 */
#include "engine/core/Routine.h"

#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A finished child hands control straight to the parent that awaited it. The outermost routine
    // has no parent, so control returns to the scheduler's resume.
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::SubAwaiter::await_suspend(Handle parent) noexcept {
    // The child shares its parent's task, so a wait inside it suspends the whole chain. Returning
    // its handle runs it at once.
    child.promise().task = parent.promise().task;
    child.promise().continuation = parent;
    if (child.promise().task) child.promise().task->leaf = child;
    return child;
}

void Routine::SubAwaiter::await_resume() {
    // An error in a nested routine surfaces in the parent at the point of the await, where the
    // parent can catch it.
    if (child && child.promise().exception) {
        auto e = child.promise().exception;
        child.promise().exception = nullptr;
        std::rethrow_exception(e);
    }
}

// A condition that already holds, or a count of zero or fewer frames, continues without
// suspending. Timed waits suspend even for zero seconds.
bool WaitAwaiter::await_ready() const {
    if (wait.kind == WaitState::Kind::Until) return wait.condition && wait.condition();
    if (wait.kind == WaitState::Kind::Frames) return wait.frames <= 0;
    return false;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    // The leaf must be set at every wait, because after a child finishes it still points at that
    // child.
    task->leaf = h;
    task->wait = wait;
    World& world = World::current();
    // A wait begun between frames belongs to the frame that just ended.
    task->wait.frame = world.inFrame() ? world.time().frameCount : world.time().frameCount - 1;
    // The awaiter holds a duration, and the task gets the moment it ends: 2 seconds begun at time
    // 5 gives a target of 7.
    if (wait.kind == WaitState::Kind::Seconds) task->wait.target = world.time().time + wait.target;
    if (wait.kind == WaitState::Kind::RealSeconds) task->wait.target = world.time().realtime + wait.target;
}

WaitAwaiter nextFrame() {
    return frames(1);
}
WaitAwaiter frames(int n) {
    WaitAwaiter a;
    a.wait.kind = WaitState::Kind::Frames;
    a.wait.frames = n;
    return a;
}
WaitAwaiter seconds(float s) {
    WaitAwaiter a;
    a.wait.kind = WaitState::Kind::Seconds;
    a.wait.target = s;
    return a;
}
WaitAwaiter realSeconds(float s) {
    WaitAwaiter a;
    a.wait.kind = WaitState::Kind::RealSeconds;
    a.wait.target = s;
    return a;
}
WaitAwaiter until(std::function<bool()> condition) {
    WaitAwaiter a;
    a.wait.kind = WaitState::Kind::Until;
    a.wait.condition = std::move(condition);
    return a;
}
WaitAwaiter whileTrue(std::function<bool()> condition) {
    return until([c = std::move(condition)] { return !c(); });
}
WaitAwaiter endOfFrame() {
    WaitAwaiter a;
    a.wait.kind = WaitState::Kind::EndOfFrame;
    return a;
}

// ---------------------------------------------------------------- Scheduler

Scheduler::~Scheduler() {
    for (auto& t : tasks_)
        if (t->top) t->top.destroy();
}

RoutineHandle Scheduler::start(Component* owner, Routine routine, std::string name) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->name = name.empty() ? "routine" : std::move(name);
    task->owner.reset(owner);
    task->hasOwner = owner != nullptr;
    // This raw pointer serves only as a key, so the owner's count can still be lowered after the
    // owner is freed.
    task->ownerKey = owner;
    if (owner) ++liveByOwner_[owner];
    task->top = h;
    task->leaf = h;
    // The task must be linked and listed before the first step, which may already wait or stop its
    // owner's routines.
    h.promise().task = task.get();
    RoutineTask* raw = task.get();
    tasks_.push_back(std::move(task));
    byId_[raw->id] = raw;
    RoutineHandle handle{raw->id};
    resume(*raw);  // the first step runs at once
    return handle;
}

void Scheduler::stop(RoutineHandle handle) {
    auto it = byId_.find(handle.id);
    if (it != byId_.end()) finish(*it->second);
}

void Scheduler::stopAll(const Component* owner) {
    if (!liveByOwner_.count(owner)) return;
    for (auto& t : tasks_)
        if (t->hasOwner && !t->finished && t->ownerKey == owner) finish(*t);
}

bool Scheduler::isRunning(RoutineHandle handle) const {
    auto it = byId_.find(handle.id);
    return it != byId_.end() && !it->second->finished;
}

int Scheduler::runningCount() const {
    int n = 0;
    for (auto& t : tasks_)
        if (!t->finished) ++n;
    return n;
}

bool Scheduler::ownerGone(const RoutineTask& task) const {
    if (!task.hasOwner) return false;
    Component* c = task.owner.get();
    // Deactivating the object ends the routine at the next pass instead of pausing it. Disabling
    // only the component doesn't.
    return !c || c->isDestroyed() || !c->hasObject() || !c->object().activeInHierarchy();
}

bool Scheduler::ready(const RoutineTask& t) const {
    const TimeState& time = world_.time();
    switch (t.wait.kind) {
        case WaitState::Kind::None:
            return true;
        case WaitState::Kind::Frames:
            // A one-frame wait begun during frame 10 is due at frame 11. Begun between frames
            // while the count reads 10, it stores 9 and is due at frame 10.
            return time.frameCount >= t.wait.frame + t.wait.frames;
        case WaitState::Kind::Seconds:
            // The small tolerance accepts a clock that rounding left just short of the target.
            return time.time + 1e-9 >= t.wait.target;
        case WaitState::Kind::RealSeconds:
            return time.realtime + 1e-9 >= t.wait.target;
        case WaitState::Kind::Until:
            // The condition was tested when the wait began, so it is tested again only from a
            // later frame. An empty condition never becomes ready.
            return time.frameCount > t.wait.frame && t.wait.condition && t.wait.condition();
        case WaitState::Kind::EndOfFrame:
            // These waits are handled by resumeEndOfFrame alone.
            return false;
    }
    return false;
}

void Scheduler::resume(RoutineTask& task) {
    if (task.finished || task.running) return;
    task.running = true;
    // The old wait is cleared first, because the step about to run may record a new one.
    task.wait = WaitState{};
    // Routines can start others, so resumes nest. The depth stops a sweep from freeing tasks still
    // in use further up the stack.
    ++depth_;
    task.leaf.resume();
    --depth_;
    // This must be cleared before finish, which leaves the frame of a running task alone.
    task.running = false;
    if (task.top.done()) {
        if (auto e = task.top.promise().exception) {
            task.top.promise().exception = nullptr;
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                what = ex.what();
            } catch (...) {
            }
            log::error("routine '" + task.name + "' ended with an exception: " + what);
            if (exceptionHook_) exceptionHook_(task.name, what);
        }
        finish(task);
    }
    if (task.finished && task.top) {
        task.top.destroy();
        task.top = {};
    }
}

void Scheduler::finish(RoutineTask& task) {
    if (task.finished) return;
    task.finished = true;
    if (task.hasOwner) {
        auto it = liveByOwner_.find(task.ownerKey);
        // Dropping the entry at zero lets stopAll return early for an owner with no live routines.
        if (it != liveByOwner_.end() && --it->second <= 0) liveByOwner_.erase(it);
    }
    // A routine that stops itself is freed once it has suspended again.
    if (!task.running && task.top) {
        task.top.destroy();
        task.top = {};
    }
}

void Scheduler::resumeWaiting() {
    // Routines started during this pass have already run their first step and wait for the next
    // pass. Indexing is needed because starting one may reallocate the list.
    std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished || t.running) continue;
        if (ownerGone(t)) {
            finish(t);
            continue;
        }
        if (t.wait.kind != WaitState::Kind::EndOfFrame && ready(t)) resume(t);
    }
    sweep();
}

void Scheduler::resumeEndOfFrame() {
    std::size_t count = tasks_.size();
    // The due tasks are gathered before any is resumed, so one that reaches an end-of-frame wait
    // during this pass is left for the next.
    std::vector<RoutineTask*> due;
    for (std::size_t i = 0; i < count; ++i)
        if (!tasks_[i]->finished && tasks_[i]->wait.kind == WaitState::Kind::EndOfFrame)
            due.push_back(tasks_[i].get());
    for (RoutineTask* t : due) {
        // A routine resumed earlier in this loop may have stopped this one.
        if (t->finished || t->wait.kind != WaitState::Kind::EndOfFrame) continue;
        if (ownerGone(*t)) {
            finish(*t);
            continue;
        }
        resume(*t);
    }
    sweep();
}

void Scheduler::sweep() {
    if (depth_ > 0) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished && !t.running) {
            if (t.top) {
                t.top.destroy();
                t.top = {};
            }
            byId_.erase(t.id);
            continue;
        }
        // Survivors slide down in order: with the second of three tasks finished, the third moves
        // to index 1 and the list shrinks to two.
        if (out != i) tasks_[out] = std::move(tasks_[i]);
        ++out;
    }
    tasks_.resize(out);
}

}  // namespace engine
