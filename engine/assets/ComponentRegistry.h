#pragma once
// The process-wide table of component classes that prefab data can create, by type name.
//
//   ENGINE_REGISTER_COMPONENT(TrackItem)                  // in TrackItem.cpp: registers as "TrackItem"
//   ENGINE_REGISTER_COMPONENT_AS(game::Wheel, "WheelData")
//   ComponentRegistry::registerComponent<TrackItem>("TrackItem");   // or at start-up
//
// The registration macros define a static in the source file they are written in. A static library
// only links that file into a program when something else in it is used, so put the macro in the
// component's own source file (next to its methods), not in a file of its own.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/PrefabFieldReader.h"
#include "engine/core/Component.h"

namespace engine {

struct ComponentType {
    std::string name;
    std::type_index type;
    std::unique_ptr<Component> (*create)();
    void (*readFields)(Component& component, PrefabFieldReader& reader);

    bool isTypeOf(const Component& c) const { return std::type_index(typeid(c)) == type; }
};

class ComponentRegistry {
  public:
    // Registers `T` under `name`. Registering the same class under the same name again does nothing;
    // a name taken by another class, or a class already registered under another name, is refused
    // with an error in the log. Returns whether `T` is registered under `name` afterwards.
    template <class T>
    static bool registerComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        static_assert(std::is_default_constructible_v<T>, "prefab components need a default constructor");
        ComponentType entry{std::move(name), std::type_index(typeid(T)),
                            []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
                            [](Component& c, PrefabFieldReader& reader) {
                                if constexpr (HasFields<T, PrefabFieldReader>)
                                    static_cast<T&>(c).fields(reader);
                            }};
        return add(std::move(entry));
    }

    static const ComponentType* find(std::string_view name);
    static const ComponentType* find(std::type_index type);
    template <class T>
    static const ComponentType* find() {
        return find(std::type_index(typeid(T)));
    }
    // Every registered name, sorted.
    static std::vector<std::string> names();

    // For tests: forgets one registration, or all of them (static registrations included).
    static void unregisterComponent(std::string_view name);
    static void reset();

  private:
    static bool add(ComponentType entry);
};

}  // namespace engine

#define ENGINE_ASSETS_CONCAT_INNER(a, b) a##b
#define ENGINE_ASSETS_CONCAT(a, b) ENGINE_ASSETS_CONCAT_INNER(a, b)

// Registers a component class at static initialisation under the given name.
#define ENGINE_REGISTER_COMPONENT_AS(T, name)                                                \
    namespace {                                                                              \
    [[maybe_unused]] const bool ENGINE_ASSETS_CONCAT(engineComponentRegistered_, __LINE__) = \
        ::engine::ComponentRegistry::registerComponent<T>(name);                             \
    }

// Registers a component class at static initialisation under its class name (from ENGINE_COMPONENT).
#define ENGINE_REGISTER_COMPONENT(T) ENGINE_REGISTER_COMPONENT_AS(T, T::staticTypeName())
