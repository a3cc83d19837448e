#pragma once
// Builds template object trees from prefab JSON.
//
// A prefab is one object node:
//   {
//     "name": "Loco",                       (a string; the root defaults to the prefab's own name)
//     "active": true,                       (default true)
//     "transform": {"position": [x, y, z],
//                   "rotation": [x, y, z]   Euler angles in degrees (z, then x, then y)
//                   or "quaternion": [x, y, z, w],
//                   "scale": [x, y, z]},
//     "components": [{"type": "TrackItem", "enabled": true, <field>: <value>, ...}],
//                   (a component with a field of its own named "type" or "enabled" gives its
//                    fields in an object: {"type": "CameraPermit", "fields": {"type": "Cabin", ...}})
//     "children": [<object node>, ...]
//   }
// Component types come from the ComponentRegistry; field values are described in PrefabFieldReader.h.
//
// References (Ref<Object> and Ref<SomeComponent> fields) are strings:
//   "Body/Wheel"            the object reached from the prefab's root through children of these names
//                           ('/' separates names; the first child of a name is taken); "." is the root
//   "Body/Wheel#WheelData"  that object's first component of the registered type "WheelData";
//                           "#WheelData" (or ".#WheelData") is a component of the root
//   "Body/Wheel"            for a component field: that object's first component of the field's type
//   "@Trains/Wagon"         the template that Resources::load("Trains/Wagon") gives (and
//                           "@Trains/Wagon#WheelData" a component of its root)
//   "" or null              an empty reference
// References resolve once the whole tree exists, so they may point forwards and upwards.
// `instantiate` points references inside a template at the matching parts of the copy; references
// to other resources keep pointing at those templates.
//
// Errors (PrefabError) name the prefab, the object path from the root (root name included), the
// component and the field; nothing of a failed load is left in the world.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/PrefabFieldReader.h"

namespace engine {

class Object;
class World;

// Bounds for untrusted prefab text.
struct PrefabLimits {
    std::size_t maxTextBytes = 32u << 20;
    int maxJsonDepth = 160;  // nesting of JSON arrays and objects
    int maxDepth = 64;       // nesting of objects (the root is at depth 1)
    int maxObjects = 20000;
    int maxComponents = 50000;
};

class PrefabLoader {
  public:
    // Gives the template for an "@path" reference, or nullptr with the reason in `error`.
    using ResourceResolver = std::function<Object*(std::string_view path, std::string& error)>;

    explicit PrefabLoader(World& world, PrefabLimits limits = {});

    void setResourceResolver(ResourceResolver resolver) { resolver_ = std::move(resolver); }

    // Builds an inactive template (outside every scene; never awake or updated) from prefab text.
    // Throws PrefabError; `prefabName` is the name errors give the prefab.
    Object* loadText(std::string_view text, std::string_view prefabName);
    Object* loadJson(const nlohmann::json& document, std::string_view prefabName);

    // Parses JSON text within the size and nesting limits; throws PrefabError.
    static nlohmann::json parse(std::string_view text, std::string_view prefabName,
                                const PrefabLimits& limits);

  private:
    struct Build;
    Object* buildObject(Build& b, JsonView node, Object* parent, int depth, const std::string& parentPath);
    void readTransform(Build& b, JsonView node, Object& o, const std::string& where);
    void addComponents(Build& b, JsonView list, Object& o, const std::string& where);
    void resolve(Build& b, PendingReference& ref);

    World& world_;
    PrefabLimits limits_;
    ResourceResolver resolver_;
};

}  // namespace engine
