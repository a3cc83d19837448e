#pragma once
// Scene objects: a name, an active flag, a transform, children and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIndex.h"

namespace engine {

class Component;
class World;

enum class SceneSlot { Active, Persistent, Template };

class Object : public Lifetime {
  public:
    Object(World& world, std::string name, SceneSlot slot);
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    Transform transform{this};

    World& world() const { return *world_; }
    std::uint64_t instanceId() const { return id_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Object* parent() const { return parent_; }
    // Moves this object under another (nullptr: a root of its scene).
    void setParent(Object* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Object* childAt(int index) const;
    Object* child(std::string_view childName) const;
    std::vector<Object*> children() const;
    int siblingIndex() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first through this object and its descendants; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !active_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (auto& c : children_)
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    // Marks this object and its descendants for destruction at the end of the frame.
    void destroy();
    bool isDestroyed() const { return destroyed_; }

    // Keeps this (root) object across scene loads.
    void dontDestroyOnLoad();
    bool isPersistent() const { return slot_ == SceneSlot::Persistent; }
    bool isTemplate() const { return slot_ == SceneSlot::Template; }
    SceneSlot slot() const { return slot_; }

    // The first live object with this name in the loaded scenes (persistent ones included).
    static Object* find(std::string_view name);
    // A descendant by a path of names separated by '/'.
    Object* findPath(std::string_view path) const;

  private:
    friend class World;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !active_) return;
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        for (auto& c : children_) c->collectInChildren<T>(out, includeInactive);
    }
    void setSlotRecursive(SceneSlot slot);
    // Works out the active-in-hierarchy flag of this object and its descendants again.
    void refreshActiveInHierarchy();

    World* world_;
    std::uint64_t id_;
    SceneSlot slot_;
    bool active_ = true;
    bool destroyed_ = false;
    bool activeInHierarchy_;  // active, in a scene, and every ancestor active
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Creates an object in the current world's active scene (or under `parent`).
Object* createObject(std::string name, Object* parent = nullptr);
// A deep copy of an object tree whose internal references point into the copy.
Object* instantiate(const Object& original, Object* parent = nullptr);

}  // namespace engine
