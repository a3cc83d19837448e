#pragma once
// Builds content packages from their sources: every file named "*.package.json" below a source
// folder describes one package:
//   {
//     "id": "velmora.engine.freight_diesel",           the package id (printable ASCII, no blanks)
//     "output": "Engines/freight_diesel.assetBundles",  where the package goes below the output folder
//     "assets": [
//       {"name": "freight_diesel", "kind": "prefab", "file": "freight_diesel.json"}
//     ]
//   }
// An asset's file is relative to its manifest's folder and must stay inside the source folder;
// "kind" defaults to "prefab", whose file must be JSON. Packages are written atomically, the same
// sources always giving the same bytes. Used by tools/package-builder and by tests.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/ContentPackage.h"
#include "engine/data/Result.h"

namespace engine {

struct PackageSource {
    std::filesystem::path manifest;
    std::string output;  // relative to the output folder, '/'-separated
    PackageContents contents;
};

struct BuiltPackage {
    std::string id;
    std::filesystem::path file;
    std::size_t bytes = 0;
};

class ContentPackageBuilder {
  public:
    // The manifests below a folder, sorted by path.
    static std::vector<std::filesystem::path> findManifests(const std::filesystem::path& sourceRoot);
    // Reads one manifest and the files it names; the error names the manifest and the problem.
    static Result<PackageSource> readManifest(const std::filesystem::path& manifest,
                                              const std::filesystem::path& sourceRoot);
    // A check of one asset's data by its kind (a route description read as the game reads it):
    // the problem, or empty when the asset is sound.
    using AssetCheck = std::function<std::string(const PackageAsset&)>;
    // Builds every package below `sourceRoot` into `outputRoot`. Fails, writing nothing, when a
    // manifest is broken, two manifests share an id or an output, an asset fails `check`, or a
    // package breaks the limits the game's decoder applies.
    static Result<std::vector<BuiltPackage>> buildAll(const std::filesystem::path& sourceRoot,
                                                      const std::filesystem::path& outputRoot,
                                                      const AssetCheck& check = {});
    // A relative '/'-separated path without empty, "." or ".." parts and without '\\'.
    static bool isSafeRelativePath(std::string_view path);
};

}  // namespace engine
