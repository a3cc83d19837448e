/*
 * Loads templates by path and keeps one per path and world. A load checks the path, looks in the
 * world's ResourceCache, then tries a built-in maker and last a prefab file; only a success is
 * cached. References inside a prefab come back to loadPath through the loader's resolver, so
 * nested resources share the cache, and the list of paths being loaded stops a cycle.
 * unloadUnusedAssets works the other way, freeing cached templates that neither the world's
 * objects nor a template in use refer to.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"

namespace engine {

namespace {
std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Built on first use, so a maker may be registered from a static initializer elsewhere. The
// transparent std::less lets a string_view be looked up without making a string.
std::map<std::string, Resources::Maker, std::less<>>& builtins() {
    static std::map<std::string, Resources::Maker, std::less<>> table;
    return table;
}

// A world's loaded templates (a world service: freed with the world).
struct ResourceCache {
    std::map<std::string, Ref<Object>, std::less<>> templates;
    std::vector<std::string> loading;  // paths being loaded now, innermost last
};

// error may be null; the log gets the message either way. When a nested resource fails, its
// message is logged once for itself and again inside the error of the prefab that refers to it.
Object* failed(const std::string& message, std::string* error) {
    log::error(message);
    if (error) *error = message;
    return nullptr;
}

Object* loadPath(World& world, std::string_view path, std::string* error);

PrefabLoader makeLoader(World& world) {
    PrefabLoader loader(world);
    loader.setResourceResolver([&world](std::string_view path, std::string& error) -> Object* {
        return loadPath(world, path, &error);
    });
    return loader;
}

// A registered maker decides alone: if it fails, a file of the same path is not tried.
Object* loadUncached(World& world, const std::string& path, std::string* error) {
    auto& table = builtins();
    if (auto it = table.find(path); it != table.end()) {
        Object* made = nullptr;
        try {
            made = it->second(world);
        } catch (const std::exception& e) {
            return failed("resource " + inQuotes(path) + ": the built-in maker failed: " + e.what(), error);
        }
        if (!made) return failed("resource " + inQuotes(path) + ": the built-in maker made nothing", error);
        // Cached entries are later freed with destroyTemplate and searched from the root down, so
        // an object that is no template or sits under a parent is refused.
        if (!made->isTemplate() || made->parent())
            return failed("resource " + inQuotes(path) +
                              ": the built-in maker must return a root made by createTemplate",
                          error);
        return made;
    }

    const std::filesystem::path file = Resources::fileFor(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return failed(
            "resource " + inQuotes(path) + " not found (no built-in and no file " + file.string() + ")",
            error);
    PrefabLoader loader = makeLoader(world);
    // Refuses a large file before reading it. If the size cannot be had, the same bound is still
    // passed to readText.
    auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > PrefabLimits{}.maxTextBytes)
        return failed("resource " + inQuotes(path) + ": " + file.string() + " is too large (" +
                          std::to_string(size) + " bytes)",
                      error);
    Result<std::string> text = Files::readText(file, PrefabLimits{}.maxTextBytes);
    if (!text) return failed("resource " + inQuotes(path) + ": " + text.error(), error);
    try {
        return loader.loadText(*text, path);
    } catch (const PrefabError& e) {
        return failed(e.what(), error);
    }
}

Object* loadPath(World& world, std::string_view pathView, std::string* error) {
    std::string path(pathView);
    if (!Resources::isValidPath(path)) return failed("invalid resource path " + inQuotes(path), error);
    ResourceCache& cache = world.service<ResourceCache>();
    if (auto it = cache.templates.find(path); it != cache.templates.end()) {
        if (Object* loaded = it->second.get()) return loaded;
        cache.templates.erase(it);  // destroyed since: load it again
    }
    // A path is cached only once loaded, so without this list a cycle would recurse without end.
    // If A refers to "@B" and B to "@A", loading holds A, B when A is asked for again; that load
    // fails, then B fails, then A.
    if (std::find(cache.loading.begin(), cache.loading.end(), path) != cache.loading.end())
        return failed("resource " + inQuotes(path) + " refers to itself (through " +
                          inQuotes(cache.loading.back()) + ")",
                      error);
    cache.loading.push_back(path);
    Object* loaded = nullptr;
    try {
        loaded = loadUncached(world, path, error);
    } catch (...) {
        // A path left in the list would make each later load of it look like a cycle.
        cache.loading.pop_back();
        throw;
    }
    cache.loading.pop_back();
    if (loaded) cache.templates[path] = Ref<Object>(loaded);
    return loaded;
}
}  // namespace

Object* Resources::load(std::string_view path) {
    return load(World::current(), path);
}

Object* Resources::load(World& world, std::string_view path) {
    return loadPath(world, path, nullptr);
}

Object* Resources::loadFromText(std::string_view json, std::string_view nameForErrors) {
    return loadFromText(World::current(), json, nameForErrors);
}

Object* Resources::loadFromText(World& world, std::string_view json, std::string_view nameForErrors) {
    // This text is not itself entered in loading or the cache, but the resources it refers to are.
    PrefabLoader loader = makeLoader(world);
    try {
        return loader.loadText(json, nameForErrors);
    } catch (const PrefabError& e) {
        return failed(e.what(), nullptr);
    }
}

namespace {
void eachPart(Object& root, const std::function<void(Lifetime&)>& f) {
    f(root);
    for (const auto& c : root.components()) f(*c);
    for (int i = 0; i < root.childCount(); ++i) eachPart(*root.childAt(i), f);
}
void eachComponent(Object& root, const std::function<void(Component&)>& f) {
    for (const auto& c : root.components()) f(*c);
    for (int i = 0; i < root.childCount(); ++i) eachComponent(*root.childAt(i), f);
}
}  // namespace

int Resources::unloadUnusedAssets() {
    return unloadUnusedAssets(World::current());
}

int Resources::unloadUnusedAssets(World& world) {
    ResourceCache* cache = world.findService<ResourceCache>();
    if (!cache) return 0;
    // Every part of every loaded template maps to itself; the fields that hit one keep it.
    RefRemap finder;
    // remapRefs serves as a search here: the recorded hits are wanted, not the remapping.
    finder.recordHits();
    std::map<const Lifetime*, Object*> owner;  // part -> its template's root
    for (auto& [path, ref] : cache->templates)
        if (Object* root = ref.get())
            eachPart(*root, [&](Lifetime& part) {
                finder.add(&part, &part);
                owner[&part] = root;
            });
    // What the fields of one tree point at, other than the tree itself.
    auto refersTo = [&](Object& root, Object* self) {
        std::set<Object*> out;
        finder.clearHits();
        eachComponent(root, [&](Component& c) { c.remapRefs(finder); });
        for (const Lifetime* hit : finder.hits())
            if (Object* o = owner[hit]; o && o != self) out.insert(o);
        return out;
    };
    // In use: what the world's objects refer to, and what a template in use refers to.
    std::set<Object*> used;
    std::vector<Object*> pending;
    for (Object* root : world.rootObjects())
        for (Object* t : refersTo(*root, nullptr))
            if (used.insert(t).second) pending.push_back(t);
    // insert(...).second is true only the first time, so each template is scanned once and
    // templates that refer to each other do not loop. If a scene uses A, A uses B, and C uses D,
    // then A and B stay while C and D go.
    while (!pending.empty()) {
        Object* t = pending.back();
        pending.pop_back();
        for (Object* next : refersTo(*t, t))
            if (used.insert(next).second) pending.push_back(next);
    }
    int freed = 0;
    for (auto it = cache->templates.begin(); it != cache->templates.end();) {
        Object* root = it->second.get();
        if (root && used.count(root)) {
            ++it;
            continue;
        }
        // An entry whose template was destroyed elsewhere is dropped too, but not counted as
        // freed.
        if (root) {
            world.destroyTemplate(root);
            ++freed;
        }
        it = cache->templates.erase(it);
    }
    if (freed) log::debug("unloaded " + std::to_string(freed) + " unused resource templates");
    return freed;
}

void Resources::registerBuiltin(std::string path, Maker maker) {
    // A path that load would refuse is refused here too. Registering a path again replaces its
    // maker.
    if (!isValidPath(path) || !maker) {
        log::error("cannot register built-in resource " + inQuotes(path));
        return;
    }
    builtins()[std::move(path)] = std::move(maker);
}

void Resources::unregisterBuiltin(std::string_view path) {
    auto& table = builtins();
    if (auto it = table.find(path); it != table.end()) table.erase(it);
}

bool Resources::hasBuiltin(std::string_view path) {
    return builtins().find(path) != builtins().end();
}

void Resources::reset() {
    builtins().clear();
}

std::filesystem::path Resources::fileFor(std::string_view path) {
    // The extension is appended, not replaced: "Wagon.v2" names "Wagon.v2.json".
    return Paths::resources() / (std::string(path) + ".json");
}

// Walks the parts between slashes: "Trains//Wagon" fails on the empty second part and "Trains/" on
// the empty last one. A leading '/' is refused because joining an absolute path to the resources
// folder with operator/ would drop the folder.
bool Resources::isValidPath(std::string_view path) {
    if (path.empty() || path.size() > 1024 || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    while (true) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

}  // namespace engine
