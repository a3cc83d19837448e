#pragma once
// Built-in resources: templates by path, loaded from prefab files under the resources folder
// (`Paths::resources()/<path>.json`, normally `assets/resources`) or made by C++ makers registered
// for a path.
//
//   Object* wagon = engine::instantiate(*Resources::load("Trains/Wagon"));
//
// Each world loads a path once and keeps the template (an inactive object outside every scene) for
// the rest of its life; later loads give the same pointer. A built-in maker takes precedence over a
// file of the same path.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/assets/PrefabLoader.h"

namespace engine {

class Object;
class World;

class Resources {
  public:
    // Makes a template (World::createTemplate) for a path.
    using Maker = std::function<Object*(World&)>;

    // The template at `path` (no extension, '/'-separated) in the current world; nullptr, with an
    // error in the log, when the path is invalid, nothing is there or the prefab is broken.
    static Object* load(std::string_view path);
    static Object* load(World& world, std::string_view path);

    // A template from prefab text, not cached (tests, content packages); nullptr with the error in
    // the log when it is broken. `nameForErrors` names the prefab in error texts.
    static Object* loadFromText(std::string_view json, std::string_view nameForErrors);
    static Object* loadFromText(World& world, std::string_view json, std::string_view nameForErrors);

    // Frees the world's loaded templates that nothing refers to: no field of a component of the
    // world's objects points into them, nor a field of a template still in use. A later load of such a path
    // reads it again. Returns how many templates were freed.
    static int unloadUnusedAssets();
    static int unloadUnusedAssets(World& world);

    // Process-wide: templates made from C++ for a path. Worlds that already loaded the path keep
    // what they loaded.
    static void registerBuiltin(std::string path, Maker maker);
    static void unregisterBuiltin(std::string_view path);
    static bool hasBuiltin(std::string_view path);
    // For tests: forgets every built-in maker.
    static void reset();

    // The prefab file a path names: Paths::resources() / "<path>.json" (Paths::setResources moves it).
    static std::filesystem::path fileFor(std::string_view path);

    // Whether a path is acceptable: not empty, relative, no empty, "." or ".." parts, no '\\'.
    static bool isValidPath(std::string_view path);
};

}  // namespace engine
