/*
 * Turns prefab JSON into an inactive template tree in a World, or throws PrefabError and removes
 * what it had built. Text passes the size and nesting checks and is parsed; the tree is then built
 * depth first, with each node's name, active flag, transform, components and children handled in
 * that order. One Build record travels through the calls, carrying the root, the running counts
 * and the references met on the way. Those references stay strings until the end, when each is
 * looked up in the finished tree or handed to the resource resolver.
 */
#include "engine/assets/PrefabLoader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

// State of one load, local to loadJson, so a resolver may start another load without the two
// mixing counts or references. The counts run over the whole prefab, not per object.
struct PrefabLoader::Build {
    std::string prefab;  // "prefab \"Name\"", the start of every error
    Object* root = nullptr;
    std::vector<PendingReference> pending;
    int objects = 0;
    int components = 0;
};

namespace {
std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw PrefabError(where + ": " + what);
}

// The deepest nesting of arrays and objects in JSON text (strings skipped), stopping past `limit`.
int nestingDepth(std::string_view text, int limit) {
    // A stray closing bracket can make the count too low, but the parser stops with an error at
    // that bracket or earlier.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

const std::vector<std::string_view> kObjectKeys = {"name", "active", "transform", "components", "children"};
const std::vector<std::string_view> kTransformKeys = {"position", "rotation", "quaternion", "scale"};

// Reads a plain value through a one-field record, so transforms use the same checks as fields.
template <class T>
void readValue(JsonView record, const char* key, T& value, const std::string& where,
               std::vector<PendingReference>& pending) {
    // An absent key has to leave value as it was: callers put the default in first and rely on it,
    // as with active = true.
    PrefabFieldReader reader(record, where, pending);
    reader(key, value);
}

struct RefSpec {
    bool resource = false;
    std::string path;
    bool hasComponent = false;
    std::string component;
};

// Splits a reference without judging it; resolve checks the parts. "@Trains/Wagon#WheelData" gives
// resource = true, path "Trains/Wagon" and component "WheelData", while "#WheelData" gives an
// empty path, which stands for the root. The last '#' does the splitting, so an earlier one stays
// in the path.
RefSpec parseRef(const std::string& text) {
    RefSpec spec;
    std::string_view rest = text;
    if (!rest.empty() && rest[0] == '@') {
        spec.resource = true;
        rest.remove_prefix(1);
    }
    auto hash = rest.rfind('#');
    if (hash != std::string_view::npos) {
        spec.hasComponent = true;
        spec.component = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    spec.path = std::string(rest);
    return spec;
}
}  // namespace

PrefabLoader::PrefabLoader(World& world, PrefabLimits limits) : world_(world), limits_(limits) {}

nlohmann::json PrefabLoader::parse(std::string_view text, std::string_view prefabName,
                                   const PrefabLimits& limits) {
    std::string where = "prefab " + inQuotes(prefabName);
    if (text.size() > limits.maxTextBytes)
        fail(where, "the text is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                        std::to_string(limits.maxTextBytes));
    if (nestingDepth(text, limits.maxJsonDepth) > limits.maxJsonDepth)
        fail(where, "the JSON nests deeper than " + std::to_string(limits.maxJsonDepth) + " levels");
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        // The library starts its messages with a tag such as [json.exception.parse_error.101];
        // only the text after it is kept.
        auto bracket = what.find("] ");
        if (what.rfind("[json.exception", 0) == 0 && bracket != std::string::npos)
            what = what.substr(bracket + 2);
        fail(where, "invalid JSON: " + what);
    }
}

Object* PrefabLoader::loadText(std::string_view text, std::string_view prefabName) {
    nlohmann::json document = parse(text, prefabName, limits_);
    return loadJson(document, prefabName);
}

Object* PrefabLoader::loadJson(const nlohmann::json& document, std::string_view prefabName) {
    Build b;
    b.prefab = "prefab " + inQuotes(prefabName);
    JsonView root(document);
    if (!root.isObject())
        fail(b.prefab, std::string("expected an object node at the top, got ") + root.kindName());
    try {
        // The root's default name is the last part of the prefab's name.
        auto slash = prefabName.rfind('/');
        std::string defaultName(slash == std::string_view::npos ? prefabName : prefabName.substr(slash + 1));
        b.root = world_.createTemplate(defaultName);
        buildObject(b, root, nullptr, 1, {});
        for (PendingReference& ref : b.pending) resolve(b, ref);
    } catch (...) {
        // Objects are attached to their parents as they are made, so destroying the root takes the
        // partial tree with it. The root is still null if createTemplate itself threw.
        if (b.root) world_.destroyTemplate(b.root);
        throw;
    }
    return b.root;
}

// Builds one node and, by recursion, its children. A null parent marks the root, which loadJson
// has already created, so that call fills b.root instead of making an object. Until the node's own
// name is known, errors name the parent; after that they name the path, such as "Loco/Body/Wheel".
Object* PrefabLoader::buildObject(Build& b, JsonView node, Object* parent, int depth,
                                  const std::string& parentPath) {
    std::string parentWhere = b.prefab + (parent ? ": object " + inQuotes(parentPath) : std::string());
    if (!node.isObject())
        fail(parentWhere, std::string("expected an object node as a child, got ") + node.kindName());
    if (depth > limits_.maxDepth)
        fail(parentWhere, "objects nest deeper than " + std::to_string(limits_.maxDepth) + " levels");
    // Counted before the object is made: with a limit of 20000 the 20001st node fails without
    // being created.
    if (++b.objects > limits_.maxObjects)
        fail(b.prefab, "more than " + std::to_string(limits_.maxObjects) + " objects");

    std::string name = parent ? "Object" : b.root->name;
    if (JsonView n = node.member("name")) {
        if (!n.isString())
            fail(parentWhere, std::string("an object's \"name\" must be a string, got ") + n.kindName());
        name = n.asString();
    }
    Object* o = parent ? world_.createObject(name, parent) : b.root;
    o->name = name;
    std::string path = parent ? parentPath + "/" + name : name;
    std::string where = b.prefab + ": object " + inQuotes(path);

    for (const std::string& key : node.keys())
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
            fail(where, "unknown key " + inQuotes(key) +
                            " (an object has name, active, transform, components, children)");

    bool active = true;
    readValue(node, "active", active, where, b.pending);
    o->setActive(active);
    if (JsonView t = node.member("transform")) readTransform(b, t, *o, where);
    if (JsonView list = node.member("components")) addComponents(b, list, *o, where);
    if (JsonView children = node.member("children")) {
        if (!children.isArray())
            fail(where, std::string("\"children\" must be an array, got ") + children.kindName());
        for (std::size_t i = 0; i < children.size(); ++i) buildObject(b, children.at(i), o, depth + 1, path);
    }
    return o;
}

// Position, scale and quaternion are read straight into the transform, so a key that is left out
// keeps the value the new object came with.
void PrefabLoader::readTransform(Build& b, JsonView node, Object& o, const std::string& where) {
    std::string tw = where + ": transform";
    if (!node.isObject()) fail(tw, std::string("expected an object, got ") + node.kindName());
    for (const std::string& key : node.keys())
        if (std::find(kTransformKeys.begin(), kTransformKeys.end(), key) == kTransformKeys.end())
            fail(tw,
                 "unknown key " + inQuotes(key) + " (a transform has position, rotation, quaternion, scale)");
    if (node.member("rotation") && node.member("quaternion"))
        fail(tw, "give either \"rotation\" (Euler angles) or \"quaternion\", not both");
    readValue(node, "position", o.transform.localPosition, tw, b.pending);
    readValue(node, "scale", o.transform.localScale, tw, b.pending);
    // Guarded because setLocalEulerAngles runs on whatever euler holds: without the test, a
    // missing rotation would be applied as zero angles.
    if (node.member("rotation")) {
        glm::vec3 euler(0.0f);
        readValue(node, "rotation", euler, tw, b.pending);
        o.transform.setLocalEulerAngles(euler);
    }
    // Needs no guard: if rotation was given, the check above has ruled out a quaternion, and this
    // read leaves the angles just set.
    readValue(node, "quaternion", o.transform.localRotation, tw, b.pending);
}

// Adds the listed components in order. Field keys stand either beside "type" and "enabled" or, all
// together, inside "fields"; one entry cannot mix the two forms.
void PrefabLoader::addComponents(Build& b, JsonView list, Object& o, const std::string& where) {
    if (!list.isArray()) fail(where, std::string("\"components\" must be an array, got ") + list.kindName());
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonView entry = list.at(i);
        // The index, counted from 0, names the entry until its type is known; later errors use the
        // registered name.
        std::string cw = where + ": component #" + std::to_string(i);
        if (!entry.isObject()) fail(cw, std::string("expected an object, got ") + entry.kindName());
        JsonView type = entry.member("type");
        if (!type.isString()) fail(cw, "needs a \"type\" string");
        const ComponentType* ct = ComponentRegistry::find(type.asString());
        if (!ct) fail(cw, "unknown component type " + inQuotes(type.asString()));
        if (++b.components > limits_.maxComponents)
            fail(b.prefab, "more than " + std::to_string(limits_.maxComponents) + " components");
        cw = where + ": component " + inQuotes(ct->name);
        Component* c = o.addComponent(ct->create());
        bool enabled = true;
        readValue(entry, "enabled", enabled, cw, b.pending);
        c->setEnabled(enabled);
        // A component with a field of its own named "type" or "enabled" gives its fields in a
        // "fields" object.
        JsonView fieldsObject = entry.member("fields");
        if (fieldsObject && !fieldsObject.isObject())
            fail(cw, std::string("\"fields\" must be an object, got ") + fieldsObject.kindName());
        PrefabFieldReader reader(fieldsObject ? fieldsObject : entry, cw, b.pending);
        // The type's own code pulls its fields through the reader, so the check for unknown keys
        // has to come afterwards.
        ct->readFields(*c, reader);
        if (fieldsObject) {
            reader.checkUnknown();
            for (const std::string& key : entry.keys())
                if (key != "type" && key != "enabled" && key != "fields")
                    fail(cw, "the field " + inQuotes(key) + " belongs inside \"fields\"");
        } else {
            reader.checkUnknown({"type", "enabled"});
        }
    }
}

// Finds the object a reference means and hands it to the field through ref.assign. The form and
// the component type are checked before the target is looked for, so a misspelt type is reported
// without loading a resource first.
void PrefabLoader::resolve(Build& b, PendingReference& ref) {
    RefSpec spec = parseRef(ref.text);
    // Ends in fail, so it throws each time; the code below relies on that when it uses resolver_,
    // target and next.
    auto bad = [&](const std::string& why) {
        fail(ref.where, "reference " + inQuotes(ref.text) + ": " + why);
    };
    if (spec.hasComponent && !ref.wantsComponent) bad("an object reference cannot name a component");
    const ComponentType* type = nullptr;
    if (spec.hasComponent) {
        if (spec.component.empty()) bad("no component type after '#'");
        type = ComponentRegistry::find(spec.component);
        if (!type) bad("unknown component type " + inQuotes(spec.component));
    }
    Object* target = nullptr;
    if (spec.resource) {
        if (spec.path.empty()) bad("no resource path after '@'");
        if (!resolver_) bad("references to resources cannot be resolved here");
        std::string error;
        target = resolver_(spec.path, error);
        if (!target)
            bad("resource " + inQuotes(spec.path) + " could not be loaded" +
                (error.empty() ? "" : ": " + error));
    } else {
        target = b.root;
        if (!spec.path.empty() && spec.path != ".") {
            std::string_view rest = spec.path;
            if (rest.front() == '/' || rest.back() == '/' || rest.find("//") != std::string_view::npos)
                bad("empty name in the path");
            std::string reached = b.root->name;
            // For "Body/Wheel" the first turn finds Body under the root and leaves "Wheel"; the
            // second finds Wheel and, with no slash left, ends. reached grows along, "Loco" then
            // "Loco/Body", so an error can say how far the path held.
            while (true) {
                auto slash = rest.find('/');
                std::string_view part = rest.substr(0, slash);
                Object* next = target->child(part);
                if (!next) bad("no child " + inQuotes(part) + " under " + inQuotes(reached));
                target = next;
                reached += "/" + std::string(part);
                // Must come before remove_prefix: npos + 1 wraps to 0, and the loop would look up
                // the same part again.
                if (slash == std::string_view::npos) break;
                rest.remove_prefix(slash + 1);
            }
        }
    }
    // type is null when the reference names no component. An empty string back from assign means
    // success.
    std::string error = ref.assign(*target, type);
    if (!error.empty()) bad(error);
}

}  // namespace engine
