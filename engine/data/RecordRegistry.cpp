/*
 * Keeps the process-wide table of record classes in two maps: one from name to the full entry, one
 * from C++ type to name. A lookup by type finds the name first and then the entry, so both maps
 * must change together.
 */
#include "engine/data/RecordRegistry.h"

#include <map>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

struct Registry {
    std::map<std::string, RecordClass, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> nameOf;
};
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void RecordRegistry::add(RecordClass c) {
    Registry& r = registry();
    auto named = r.byName.find(c.name);
    auto typed = r.nameOf.find(c.type);
    // Both conflict checks come before the first insertion, so a throw leaves the two maps as they
    // were.
    if (named != r.byName.end() && named->second.type == c.type) return;
    if (named != r.byName.end())
        throw std::logic_error("record class name '" + c.name + "' is already taken by another class");
    if (typed != r.nameOf.end())
        throw std::logic_error("record class '" + c.name + "' is already registered as '" + typed->second +
                               "'");
    r.nameOf.emplace(c.type, c.name);
    std::string name = c.name;
    r.byName.emplace(std::move(name), std::move(c));
}

// The pointer aims at the map's own entry: later registrations leave it valid, reset() does not.
const RecordClass* RecordRegistry::find(std::string_view name) {
    Registry& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : &it->second;
}

const RecordClass* RecordRegistry::find(std::type_index type) {
    Registry& r = registry();
    auto it = r.nameOf.find(type);
    return it == r.nameOf.end() ? nullptr : find(it->second);
}

void RecordRegistry::reset() {
    registry() = Registry{};
}

}  // namespace engine
