#pragma once
// Ties a stand-in service to the frame of the world that owns it: callbacks posted to it run at the
// end of that world's frame (the frame-hook step), on the main thread, in the order posted.
//
// A service finds its world on first use: the current world must be the one holding it.
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

class ServiceFrame {
  public:
    ServiceFrame() = default;
    ServiceFrame(const ServiceFrame&) = delete;
    ServiceFrame& operator=(const ServiceFrame&) = delete;

    // Connects `service` (held by the current world) once; `onFrame` runs after the callbacks of
    // every frame.
    template <class Service>
    void attach(Service* service, std::function<void()> onFrame = {}) {
        if (world_) return;
        World* world = World::currentOrNull();
        if (!world || world->findService<Service>() != service)
            throw std::logic_error(
                std::string("engine service used while its world is not the current one: ") +
                typeid(Service).name());
        world_ = world;
        onFrame_ = std::move(onFrame);
        world->addFrameHook([this] { run(); });
    }
    bool attached() const { return world_ != nullptr; }
    World& world() const {
        if (!world_) throw std::logic_error("engine service not attached to a world");
        return *world_;
    }
    // The frame time of the owning world (real time, unaffected by the time scale).
    double now() const { return world().time().realtime; }

    // Runs at the end of this frame; a callback posted while callbacks run waits for the next frame.
    void post(std::function<void()> callback) {
        if (callback) queue_.push_back(std::move(callback));
    }
    std::size_t pending() const { return queue_.size(); }

  private:
    void run() {
        auto due = std::move(queue_);
        queue_.clear();
        for (auto& callback : due) guarded(callback);
        if (onFrame_) guarded(onFrame_);
    }
    static void guarded(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            log::error(std::string("service callback failed: ") + e.what());
        } catch (...) {
            log::error("service callback failed with an unknown exception");
        }
    }

    World* world_ = nullptr;
    std::function<void()> onFrame_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
