#pragma once
// Runs the routines of one world in the order they were started.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class World;

struct RoutineTask {
    std::uint64_t id = 0;
    std::string name;
    Ref<Component> owner;
    bool hasOwner = false;
    const Component* ownerKey = nullptr;  // identity only, never dereferenced
    Routine::Handle top;
    std::coroutine_handle<> leaf;  // the innermost suspended routine
    WaitState wait;
    bool running = false;
    bool finished = false;  // ended, stopped or failed; freed at the next sweep
};

class Scheduler {
  public:
    explicit Scheduler(World& world) : world_(world) {}
    ~Scheduler();

    RoutineHandle start(Component* owner, Routine routine, std::string name);
    void stop(RoutineHandle handle);
    void stopAll(const Component* owner);
    bool isRunning(RoutineHandle handle) const;
    int runningCount() const;

    // Step 4: every routine whose wait is over. Step 7: the routines waiting for the end of the frame.
    void resumeWaiting();
    void resumeEndOfFrame();
    void setExceptionHook(std::function<void(const std::string&, const std::string&)> hook) {
        exceptionHook_ = std::move(hook);
    }

  private:
    bool ready(const RoutineTask& task) const;
    bool ownerGone(const RoutineTask& task) const;
    void resume(RoutineTask& task);
    void finish(RoutineTask& task);
    void sweep();

    World& world_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;  // start order
    std::unordered_map<std::uint64_t, RoutineTask*> byId_;
    std::unordered_map<const Component*, int>
        liveByOwner_;  // so stopAll is cheap for owners without routines
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
    std::function<void(const std::string&, const std::string&)> exceptionHook_;
};

}  // namespace engine
