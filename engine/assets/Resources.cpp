#include "engine/assets/Resources.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"

namespace engine {

namespace {
std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::map<std::string, Resources::Maker, std::less<>>& builtins() {
    static std::map<std::string, Resources::Maker, std::less<>> table;
    return table;
}

// A world's loaded templates (a world service: freed with the world).
struct ResourceCache {
    std::map<std::string, Ref<Object>, std::less<>> templates;
    std::vector<std::string> loading;  // paths being loaded now, innermost last
};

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
    if (std::find(cache.loading.begin(), cache.loading.end(), path) != cache.loading.end())
        return failed("resource " + inQuotes(path) + " refers to itself (through " +
                          inQuotes(cache.loading.back()) + ")",
                      error);
    cache.loading.push_back(path);
    Object* loaded = nullptr;
    try {
        loaded = loadUncached(world, path, error);
    } catch (...) {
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
    PrefabLoader loader = makeLoader(world);
    try {
        return loader.loadText(json, nameForErrors);
    } catch (const PrefabError& e) {
        return failed(e.what(), nullptr);
    }
}

void Resources::registerBuiltin(std::string path, Maker maker) {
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
    return Paths::resources() / (std::string(path) + ".json");
}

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
