/*
 * Switches a component on and off and passes its destruction and routine requests to the world of
 * the object that owns it. Nearly everything goes through the owner pointer, which is null until
 * an object adopts the component. Destroying only sets a mark and queues the component with the
 * world.
 */
#include "engine/core/Component.h"

#include <vector>

#include "engine/core/World.h"

namespace engine {

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an active object, or before awake, only the flag changes and no hook runs here.
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (enabled && !enableCalled_) {
        owner_->world().enterPasses(this);
        onEnable();
    } else if (!enabled && enableCalled_) {
        owner_->world().leavePasses(this);
        onDisable();
    }
}

int nextComponentTypeIndex() {
    static int next = 0;
    return next++;
}

signed char& detail::isAEntry(int dynamicIndex, int queriedIndex) {
    static std::vector<std::vector<signed char>> table;
    // Both indices must be non-negative, since the cast turns a negative one into a huge size.
    // Asking for (2, 5) in an empty table makes three rows and gives row 2 six cells, all 0.
    // Growing a row later can invalidate references into it.
    if (static_cast<std::size_t>(dynamicIndex) >= table.size())
        table.resize(static_cast<std::size_t>(dynamicIndex) + 1);
    auto& row = table[static_cast<std::size_t>(dynamicIndex)];
    if (static_cast<std::size_t>(queriedIndex) >= row.size())
        row.resize(static_cast<std::size_t>(queriedIndex) + 1, 0);
    return row[static_cast<std::size_t>(queriedIndex)];
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

Transform& Component::transform() const {
    return owner_->transform;
}
World& Component::world() const {
    return owner_->world();
}

bool Component::isDestroyed() const {
    return destroyed_ || (owner_ && owner_->isDestroyed());
}

void Component::destroy() {
    // A second call must not queue the component twice.
    if (destroyed_ || !owner_) return;
    destroyed_ = true;
    owner_->world().markedComponents_.push_back(this);
}

RoutineHandle Component::startRoutine(Routine routine, std::string name) {
    if (!owner_ || !owner_->activeInHierarchy()) {
        log::warning(std::string("cannot start a routine on '") + typeName() + "': its object is inactive");
        return {};
    }
    return owner_->world().startRoutine(this, std::move(routine), std::move(name));
}

void Component::stopRoutine(RoutineHandle handle) {
    if (owner_) owner_->world().stopRoutine(handle);
}

void Component::stopAllRoutines() {
    if (owner_) owner_->world().stopAllRoutines(this);
}

RoutineHandle startRoutine(Component* owner, Routine routine, std::string name) {
    return owner->startRoutine(std::move(routine), std::move(name));
}

}  // namespace engine
