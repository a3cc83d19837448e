// Builds the content packages (".assetBundles" files) from their sources.
//
//   package-builder [SOURCE_FOLDER [OUTPUT_FOLDER]]
//
// Every "*.package.json" below the source folder (default: the source tree's assets/packages)
// describes one package; each is written below the output folder (default: ./packages) at its
// manifest's "output" path. Nothing is written when a manifest is broken.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/assets/ContentPackageBuilder.h"
#include "engine/core/World.h"
#include "game/track/RoutePackage.h"
#include "game/track/RouteValidator.h"

namespace {
const char* kUsage =
    "usage: package-builder [SOURCE_FOLDER [OUTPUT_FOLDER]]\n"
    "  SOURCE_FOLDER  the package sources (default: " VELMORA_SOURCE_ASSETS
    "/packages)\n"
    "  OUTPUT_FOLDER  where the packages are written (default: ./packages)\n";
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "package-builder: unknown option " << arg << "\n" << kUsage;
            return 2;
        }
        if (folders.size() == 2) {
            std::cerr << "package-builder: one folder too many: " << arg << "\n" << kUsage;
            return 2;
        }
        folders.emplace_back(arg);
    }
    const std::filesystem::path source =
        folders.size() > 0 ? folders[0] : std::filesystem::path(VELMORA_SOURCE_ASSETS) / "packages";
    const std::filesystem::path output = folders.size() > 1 ? folders[1] : std::filesystem::path("packages");
    // A route asset must be a route the game can load.
    auto checkRoute = [](const engine::PackageAsset& asset) -> std::string {
        if (asset.kind != RoutePackage::kKind) return {};
        std::string problems;
        for (const RouteError& e : RouteValidator::validateJson(asset.data))
            problems += (problems.empty() ? "" : "; ") + e.text();
        return problems;
    };
    auto built = engine::ContentPackageBuilder::buildAll(source, output, checkRoute);
    if (!built) {
        std::cerr << "package-builder: " << built.error() << "\n";
        return 1;
    }
    for (const auto& p : *built)
        std::cout << p.file.string() << "  " << p.id << "  " << p.bytes << " bytes\n";
    std::cout << built->size() << " packages built into " << output.string() << "\n";
    return 0;
}
