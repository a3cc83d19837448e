/*
 * Checks the generated sample packages against the built-in catalogue. Both tests build the
 * packages into a temporary folder and load the catalogue's info objects from the resources. The
 * first follows each downloadable entry to its package and loads the prefabs inside; the second
 * loads the info updates and compares their ids and versions with the built-in ones.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/assets/Resources.h"
#include "game/core/AllAssetManager.h"
#include "tests/support/ContentTestSupport.h"

using contenttest::GameWorldTest;

namespace {
// A null root gives an empty list, so callers can loop over the result without a check of their
// own.
std::vector<AssetBundleClass*> entriesOf(const engine::Object* root) {
    return root ? root->getComponentsInChildren<AssetBundleClass>(true) : std::vector<AssetBundleClass*>{};
}
}  // namespace

// Every catalogue entry that is not built in names a sample package that exists at its server
// link, holds its asset and opens in the game.
TEST_F(GameWorldTest, EveryDownloadableCatalogueEntryHasItsSamplePackage) {
    testsupport::TempFolder out;
    const auto built = contenttest::buildSamplePackages(out.path());
    ASSERT_GE(built.size(), 5u);

    // Two fixed info objects plus one for each kind. The loop casts 0 to kInfoKindCount - 1 to the
    // enum, so the info kinds must be its first values, without gaps.
    std::vector<std::string> paths = {"Info/gameInfoAssetBundle", "Velmora_info/gameinfo_velmora"};
    for (int kind = 0; kind < kInfoKindCount; ++kind)
        paths.push_back(std::string("Velmora_info/") +
                        AssetBundleTypeName(static_cast<AssetBundleType>(kind)) + "info");
    int downloadable = 0;
    for (const auto& path : paths) {
        engine::Object* info = engine::Resources::load(path);
        ASSERT_NE(info, nullptr) << path;
        for (AssetBundleClass* e : entriesOf(info)) {
            // Built-in entries need no package and do not count towards the total at the end.
            if (e->downloadState == DownloadState::built_in) continue;
            ++downloadable;
            SCOPED_TRACE(path + ": " + std::to_string(e->id));
            auto bytes = engine::Files::readBytes(out.path() / e->server_link);
            ASSERT_TRUE(bytes) << e->server_link;
            std::string error;
            auto package = engine::ContentPackage::open(*bytes, &error);
            ASSERT_TRUE(package) << error;
            ASSERT_TRUE(package->contains(e->asset_name));
            // The opened package answers for names, but the loop needs each asset's kind, so the
            // same bytes are also decoded into a plain list. Only prefabs are loaded; assets of
            // other kinds are passed over.
            auto contents = engine::ContentPackage::decode(*bytes);
            for (const auto& asset : contents->assets) {
                if (asset.kind == engine::ContentPackage::prefabKind) {
                    EXPECT_NE(package->loadAsset(asset.name, &error), nullptr) << error;
                }
            }
            package->unload(true);
        }
    }
    // Guards against a catalogue that yields few or no entries, with which the loop would pass
    // without checking much.
    EXPECT_GE(downloadable, 10);  // the freight diesel, two payloads, route 2, the info packages
}

// The info packages are the built-in catalogue, the update with newer versions: the same
// entries, no version lower than the built-in one, and only the engine kind changed.
TEST_F(GameWorldTest, TheInfoUpdatePackagesMatchTheBuiltInCatalogue) {
    testsupport::TempFolder out;
    contenttest::buildSamplePackages(out.path());
    // Returns null if the file cannot be read or opened; the caller's ASSERT_TRUE turns that into
    // a failure that names the file.
    auto open = [&](const std::string& file, const std::string& asset) -> engine::Object* {
        auto bytes = engine::Files::readBytes(out.path() / file);
        if (!bytes) return nullptr;
        auto package = engine::ContentPackage::open(*bytes);
        engine::Object* o = package ? package->loadAsset(asset) : nullptr;
        // Unloads with false because the loaded object is returned and read afterwards. The test
        // above passes true, as it keeps nothing from the package.
        if (package) package->unload(false);
        return o;
    };
    std::vector<std::pair<std::string, std::string>> pairs = {
        {"Velmora_info/gameinfo_velmora", "gameinfo_velmora"}};
    for (int kind = 0; kind < kInfoKindCount; ++kind) {
        const std::string name =
            std::string(AssetBundleTypeName(static_cast<AssetBundleType>(kind))) + "info";
        pairs.emplace_back("Velmora_info/" + name, name);
    }
    int newer = 0;
    for (const auto& [builtIn, name] : pairs) {
        // The built-in "Velmora_info/gameinfo_velmora" is matched with
        // "info/gameinfo_velmora.assetBundles", which holds an asset of the same short name.
        const std::string file = "info/" + name + ".assetBundles";
        engine::Object* current = engine::Resources::load(builtIn);
        engine::Object* update = open(file, name);
        ASSERT_TRUE(current && update) << file;
        std::map<int, int> versions;
        for (AssetBundleClass* e : entriesOf(current)) versions[e->id] = e->version;
        std::set<int> seen;
        for (AssetBundleClass* e : entriesOf(update)) {
            // Must come before versions[e->id] is read: the map would otherwise insert an unknown
            // id with version 0, which would pass the version check.
            ASSERT_TRUE(versions.count(e->id)) << file << " has the unknown entry " << e->id;
            EXPECT_GE(e->version, versions[e->id]);
            newer += e->version > versions[e->id] ? 1 : 0;
            seen.insert(e->id);
        }
        // Each id seen is already known to be in the catalogue, so equal sizes mean equal sets:
        // the update leaves no entry out.
        EXPECT_EQ(seen.size(), versions.size()) << file;
    }
    // The loop allows a higher version on any entry; the exact total is what limits the changes to
    // two.
    EXPECT_EQ(newer, 2);  // the engine info package and the freight diesel
}
