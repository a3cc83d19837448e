/*
 * Maps component type names to their creation and field-reading functions, and classes back to
 * names. add keeps the two maps one-to-one by refusing a name or class that is already taken, and
 * lookup by class goes through the name map. Removal has to touch both maps, or a stale entry
 * would block a later registration.
 */
#include "engine/assets/ComponentRegistry.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Table {
    std::map<std::string, ComponentType, std::less<>> byName;
    std::map<std::type_index, std::string> nameOf;
};

// Function-local so that registrations at static initialisation find it constructed.
Table& table() {
    static Table t;
    return t;
}
}  // namespace

bool ComponentRegistry::add(ComponentType entry) {
    // An empty name, or one containing '#', '/' or '@', is refused before either map is touched.
    if (entry.name.empty() || entry.name.find_first_of("#/@") != std::string::npos) {
        log::error("invalid component type name \"" + entry.name + "\"");
        return false;
    }
    Table& t = table();
    auto byName = t.byName.find(entry.name);
    if (byName != t.byName.end()) {
        if (byName->second.type == entry.type) return true;
        log::error("component type name \"" + entry.name + "\" is already registered for another class");
        return false;
    }
    // The name is free at this point, so a hit means the class is known under a different name.
    auto byType = t.nameOf.find(entry.type);
    if (byType != t.nameOf.end()) {
        log::error("component class registered as \"" + byType->second +
                   "\" cannot be registered again as \"" + entry.name + "\"");
        return false;
    }
    t.nameOf.emplace(entry.type, entry.name);
    // The key is copied out first because entry itself is moved into the map's value.
    std::string name = entry.name;
    t.byName.emplace(std::move(name), std::move(entry));
    return true;
}

const ComponentType* ComponentRegistry::find(std::string_view name) {
    Table& t = table();
    auto it = t.byName.find(name);
    // The pointer refers to a map node, so it survives other registrations but not the removal of
    // this entry.
    return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::find(std::type_index type) {
    Table& t = table();
    auto it = t.nameOf.find(type);
    return it == t.nameOf.end() ? nullptr : find(it->second);
}

std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> out;
    for (const auto& [name, entry] : table().byName) out.push_back(name);
    return out;
}

void ComponentRegistry::unregisterComponent(std::string_view name) {
    Table& t = table();
    auto it = t.byName.find(name);
    if (it == t.byName.end()) return;
    // Must come before the erase below, which destroys the entry that holds the type.
    t.nameOf.erase(it->second.type);
    t.byName.erase(it);
}

void ComponentRegistry::reset() {
    table().byName.clear();
    table().nameOf.clear();
}

}  // namespace engine
