/*
 * Maintains the object tree: activity, parents, components, destruction marks and name lookups.
 * Each object caches whether it is active in the hierarchy, and changes to its flag or parent
 * compare that cache before and after to tell the world which tree to wake or put to sleep. Moves
 * between trees go through the world, which takes the owning pointer out of one place and puts it
 * in another.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

Object::Object(World& world, std::string objectName, SceneSlot slot)
    : name(std::move(objectName)),
      world_(&world),
      id_(world.nextId_++),
      slot_(slot),
      activeInHierarchy_(slot != SceneSlot::Template) {}

Object::~Object() = default;

void Object::refreshActiveInHierarchy() {
    // The parent's cached flag is read here, so parents must be refreshed before their children.
    // Templates stay inactive whatever their own flag says.
    activeInHierarchy_ = slot_ != SceneSlot::Template && active_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto& c : children_) c->refreshActiveInHierarchy();
}

void Object::setActive(bool active) {
    if (active_ == active) return;
    bool wasActive = activeInHierarchy();
    active_ = active;
    refreshActiveInHierarchy();
    bool nowActive = activeInHierarchy();
    // Under an inactive parent both values are false, so changing the flag notifies nobody.
    if (wasActive && !nowActive) world_->deactivateTree(this);
    if (!wasActive && nowActive) world_->activateTree(this);
}

void Object::setParent(Object* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Object* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values are read before the move, because the same local values can mean another place
    // under a new parent.
    glm::vec3 pos = transform.position();
    glm::quat rot = transform.rotation();
    bool wasActive = activeInHierarchy();
    // A child takes its new parent's slot. An object moved to the root stays a template if it was
    // one, and otherwise becomes Active, even if it was Persistent.
    SceneSlot rootSlot =
        newParent ? newParent->slot_ : (slot_ == SceneSlot::Template ? slot_ : SceneSlot::Active);
    auto holder = world_->takeOut(this);
    world_->placeUnder(std::move(holder), newParent, rootSlot);
    if (worldPositionStays) {
        transform.setPosition(pos);
        transform.setRotation(rot);
    }
    bool nowActive = activeInHierarchy();
    if (wasActive && !nowActive) world_->deactivateTree(this);
    if (!wasActive && nowActive) world_->activateTree(this);
}

Object* Object::childAt(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

Object* Object::child(std::string_view childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

std::vector<Object*> Object::children() const {
    std::vector<Object*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

int Object::siblingIndex() const {
    if (!parent_) return 0;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return 0;
}

Component* Object::addComponent(std::unique_ptr<Component> component) {
    // The pointer must not be null. It is kept because ownership moves into the list below.
    Component* c = component.get();
    c->owner_ = this;
    c->awoken_ = false;
    c->started_ = false;
    c->destroyed_ = false;
    c->enableCalled_ = false;
    components_.push_back(std::move(component));
    // Components of templates are neither registered nor awakened, and those of inactive objects
    // are registered only.
    if (slot_ != SceneSlot::Template) {
        world_->registerComponent(c);
        if (activeInHierarchy()) world_->awakeComponent(c);
    }
    return c;
}

void Object::destroy() {
    // A marked object has already marked its children, so stopping here also avoids queueing them
    // twice.
    if (destroyed_) return;
    destroyed_ = true;
    world_->markedObjects_.push_back(this);
    for (auto& c : children_) c->destroy();
}

void Object::dontDestroyOnLoad() {
    // The whole tree moves, since a slot is held in common from the root down.
    Object* root = this;
    while (root->parent_) root = root->parent_;
    if (root->slot_ != SceneSlot::Active) return;
    auto holder = world_->takeOut(root);
    world_->placeUnder(std::move(holder), nullptr, SceneSlot::Persistent);
}

void Object::setSlotRecursive(SceneSlot slot) {
    slot_ = slot;
    for (auto& c : children_) c->setSlotRecursive(slot);
}

Object* Object::find(std::string_view objectName) {
    return World::current().find(objectName);
}

Object* Object::findPath(std::string_view path) const {
    const Object* o = this;
    while (!path.empty() && o) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Empty parts and "." stay on the same object, so "a//b/./c" finds the same object as
        // "a/b/c". An empty path gives this object itself.
        if (!part.empty() && part != ".") o = o->child(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(o);
}

Object* createObject(std::string objectName, Object* parent) {
    return World::current().createObject(std::move(objectName), parent);
}

Object* instantiate(const Object& original, Object* parent) {
    return World::current().instantiate(original, parent);
}

}  // namespace engine
