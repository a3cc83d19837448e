/*
 * Keeps a list of handlers and calls them with the arguments of each raise. Every entry is shared
 * between the list and any raise in progress, so handlers may subscribe, unsubscribe or clear
 * while they are being called. The removed flag carries such a change into a snapshot already
 * taken.
 */
#pragma once
// Multicast events: handlers run in subscription order over a snapshot of the list.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct Subscription {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Subscription&) const = default;
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Handlers belong to the instance they were added to: a copy starts with none.
    Event(const Event&) {}
    // Assignment leaves the target's own handlers in place and takes none from the source.
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    Subscription subscribe(Handler handler) { return add(std::move(handler), nullptr); }
    // The handler is skipped once `owner` is destroyed.
    Subscription subscribe(const Component* owner, Handler handler) { return add(std::move(handler), owner); }

    void unsubscribe(Subscription s) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == s.id) {
                (*it)->removed = true;
                entries_.erase(it);
                return;
            }
        }
    }
    void clear() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    void raise(Args... args) {
        // The copied pointers keep each entry alive while its handler runs, even if that handler
        // unsubscribes itself. One added during the raise is first called by the next raise.
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e->removed) continue;
            // An empty owner reference alone can't tell a handler that never had an owner from one
            // whose owner is gone.
            if (e->bound) {
                const Component* c = e->owner.get();
                if (!c || c->isDestroyed()) continue;
            }
            // The arguments are passed on without moving, so one handler can't empty them for the
            // next.
            e->handler(args...);
        }
    }
    void operator()(Args... args) { raise(args...); }

    bool hasSubscribers() const { return !entries_.empty(); }
    std::size_t subscriberCount() const { return entries_.size(); }

  private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
        Ref<const Component> owner;
        bool bound = false;
        bool removed = false;
    };
    Subscription add(Handler handler, const Component* owner) {
        auto e = std::make_shared<Entry>();
        e->id = nextId_++;
        e->handler = std::move(handler);
        e->bound = owner != nullptr;
        if (owner) e->owner.reset(owner);
        entries_.push_back(e);
        return Subscription{e->id};
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    // Ids start at 1 because 0 marks an empty Subscription.
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
