#pragma once
// The base of behaviour attached to objects.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeIndex.h"

namespace engine {

class Object;
class Transform;
class World;

// The per-frame hooks a component class overrides: the frame loop visits a component only in the
// passes whose hook its class has.
enum ComponentHook : unsigned { kUpdateHook = 1u, kLateUpdateHook = 2u, kAllHooks = 3u };

class Component : public Lifetime {
  public:
    Component() = default;
    // Copies carry the field values only: a copy belongs to no object until it is added.
    Component(const Component& other) : Lifetime(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // A field-by-field copy (templates, copying a component onto another object).
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual const char* typeName() const = 0;
    // Points references into an original tree at the matching parts of its copy.
    virtual void remapRefs(RefRemap&) {}
    // The hooks of ComponentHook this class overrides (all of them unless the class says).
    virtual unsigned hooks() const { return kAllHooks; }
    // The class's number (componentTypeIndex), -1 for a class that has none.
    virtual int typeIndex() const { return -1; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    Object& object() const { return *owner_; }
    Object& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    bool hasObject() const { return owner_ != nullptr; }

    // Marks this component for destruction at the end of the frame.
    void destroy();
    // Marked for destruction, itself or through its object.
    bool isDestroyed() const;

    RoutineHandle startRoutine(Routine routine, std::string name = {});
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;

  private:
    friend class Object;
    friend class World;
    Object* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enableCalled_ = false;  // onEnable ran more recently than onDisable: in the frame's hook lists
    std::uint64_t order_ = 0;    // creation order in the world
};

RoutineHandle startRoutine(Component* owner, Routine routine, std::string name = {});

// A hook is overridden when its member pointer names a class below Component.
template <class Update, class LateUpdate>
constexpr unsigned overriddenHooks() {
    using Base = void (Component::*)();
    return (std::is_same_v<Update, Base> ? 0u : kUpdateHook) |
           (std::is_same_v<LateUpdate, Base> ? 0u : kLateUpdateHook);
}

}  // namespace engine

// Declares the copy and name hooks of a component class; put it first in the class body.
#define ENGINE_COMPONENT(T)                                                                 \
  public:                                                                                   \
    std::unique_ptr<::engine::Component> clone() const override {                           \
        return std::make_unique<T>(*this);                                                  \
    }                                                                                       \
    const char* typeName() const override {                                                 \
        return #T;                                                                          \
    }                                                                                       \
    static constexpr const char* staticTypeName() {                                         \
        return #T;                                                                          \
    }                                                                                       \
    void remapRefs(::engine::RefRemap& remap) override {                                    \
        ::engine::remapFields(*this, remap);                                                \
    }                                                                                       \
    unsigned hooks() const override {                                                       \
        return ::engine::overriddenHooks<decltype(&T::update), decltype(&T::lateUpdate)>(); \
    }                                                                                       \
    int typeIndex() const override {                                                        \
        return ::engine::componentTypeIndex<T>();                                           \
    }

#include "engine/core/Object.h"

template <class T>
T* engine::Component::getComponent() const {
    return owner_ ? owner_->getComponent<T>() : nullptr;
}
