// Builds the content packages (".assetBundles" files) from their sources.
//
//   package-builder [SOURCE_FOLDER [OUTPUT_FOLDER]]
//
// Every "*.package.json" below the source folder (default: the source tree's assets/packages)
// describes one package; each is written below the output folder (default: ./packages) at its
// manifest's "output" path. Nothing is written when a manifest is broken.
#include <filesystem>
#include <iostream>

#include "engine/assets/ContentPackageBuilder.h"
#include "engine/core/World.h"
#include "game/track/RoutePackage.h"
#include "game/track/RouteValidator.h"

int main(int argc, char** argv) {
    if (argc > 3 || (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::cout << "usage: package-builder [SOURCE_FOLDER [OUTPUT_FOLDER]]\n";
        return argc > 3 ? 2 : 0;
    }
    const std::filesystem::path source =
        argc > 1 ? argv[1] : std::filesystem::path(VELMORA_SOURCE_ASSETS) / "packages";
    const std::filesystem::path output = argc > 2 ? argv[2] : std::filesystem::path("packages");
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
