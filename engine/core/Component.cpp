#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (enabled && !enableCalled_) {
        enableCalled_ = true;
        onEnable();
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        onDisable();
    }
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
