// A downloaded content package (".assetBundles") through the container's decoder and opening, then
// every asset through its loader (prefab assets through the prefab loader, typed descriptions
// through the builders registered for their kinds: route descriptions, with every component class
// the game registers, when the game is built).
// A package that decodes encodes to the same bytes (the reserved header field aside) and opens once
// per id; its assets build or fail with an error, and what they build is a sane template.
//
// Mutated bytes rarely keep a valid checksum, so each input also runs a second time with the body
// length and checksum in its header made to fit its body: that reaches the asset table and the
// assets with the same decoder.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "PrefabShape.h"
#if VELMORA_FUZZ_GAME
#include "app/Registration.h"
#endif
#include "engine/assets/ContentPackage.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"

namespace {

using engine::ContentPackage;

constexpr std::size_t kReservedAt = 10;  // after the magic and the version

std::uint32_t readU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(b[at + i]) << (8 * i);
    return v;
}
void writeU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool sameContents(const engine::PackageContents& a, const engine::PackageContents& b) {
    if (a.id != b.id || a.assets.size() != b.assets.size()) return false;
    for (std::size_t i = 0; i < a.assets.size(); ++i) {
        const auto &x = a.assets[i], &y = b.assets[i];
        if (x.name != y.name || x.kind != y.kind || x.data != y.data) return false;
    }
    return true;
}

void checkPackage(const std::vector<std::uint8_t>& bytes) {
    auto decoded = ContentPackage::decode(bytes);
    if (decoded) {
        std::vector<std::uint8_t> expected = bytes;
        expected[kReservedAt] = expected[kReservedAt + 1] = 0;
        const std::vector<std::uint8_t> encoded = ContentPackage::encode(*decoded);
        FUZZ_CHECK(encoded == expected);
        auto again = ContentPackage::decode(encoded);
        FUZZ_CHECK(again.ok() && sameContents(*again, *decoded));
    } else {
        FUZZ_CHECK(!decoded.error().empty());
    }

    engine::World world;
    std::string error;
    auto package = ContentPackage::open(bytes, &error);
    FUZZ_CHECK(static_cast<bool>(package) == decoded.ok());
    if (!package) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(ContentPackage::isOpen(package->id()));
    FUZZ_CHECK(ContentPackage::open(bytes) == nullptr);  // the same id is open already
    for (const std::string& name : package->assetNames()) {
        std::string why;
        engine::Object* made = package->loadAsset(name, &why);
        if (!made) {
            FUZZ_CHECK(!why.empty());
            continue;
        }
        FUZZ_CHECK(made->isTemplate() && made->parent() == nullptr);
        fuzz::checkSaneTree(*made);
        FUZZ_CHECK(package->loadAsset(name) == made);  // built once
    }
    FUZZ_CHECK(world.objectCount() == 0);  // assets are templates, outside every scene
    package->unload(true);
    FUZZ_CHECK(!ContentPackage::isOpen(package->id()));
    FUZZ_CHECK(package->loadedAssets().empty());
}

// The input with the body length and checksum of its header made to fit its body; false when the
// input has no complete header.
bool fitHeader(std::vector<std::uint8_t>& bytes) {
    const std::size_t idAt = 12;
    if (bytes.size() < idAt + 4) return false;
    const std::uint32_t idLength = readU32(bytes, idAt);
    if (idLength > bytes.size()) return false;
    const std::size_t lengthAt = idAt + 4 + idLength;
    const std::size_t bodyAt = lengthAt + 8;
    if (bodyAt > bytes.size()) return false;
    const std::span<const std::uint8_t> body(bytes.data() + bodyAt, bytes.size() - bodyAt);
    writeU32(bytes, lengthAt, static_cast<std::uint32_t>(body.size()));
    writeU32(bytes, lengthAt + 4, ContentPackage::checksum(body));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    engine::Paths::setResources(VELMORA_RESOURCES);
#if VELMORA_FUZZ_GAME
    app::registerComponentTypes();
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    checkPackage(bytes);
    if (fitHeader(bytes) && !std::equal(bytes.begin(), bytes.end(), data)) checkPackage(bytes);
    return 0;
}
