#pragma once
// Content packages: the ".assetBundles" container of downloadable content.
//
// A package is a header and a body, little-endian:
//   magic        8 bytes  "VLMBNDL" followed by 0x1A
//   version      u16      the format version (1)
//   reserved     u16      0
//   id           u32 length + UTF-8 bytes (1..256 printable ASCII characters)
//   body length  u32      the exact number of bytes that follow the checksum
//   checksum     u32      CRC-32 (IEEE 802.3) of the body
//   body         u32 asset count, then per asset: name, kind and data, each a u32 length + bytes
// An asset is a prefab tree (kind "prefab", the data is prefab JSON) or a typed description
// (any other kind) that a builder registered for its kind turns into objects.
//
//   std::string error;
//   auto package = ContentPackage::open(bytes, &error);   // null: not a package, or already open
//   Object* loco = package->loadAsset("freight_diesel");  // a template; callers instantiate copies
//   package->unload(true);                                 // closes it and destroys its templates
//
// Opening validates the whole header and the checksum before anything is built. A world holds
// at most one open package per id: opening a package whose id is open already gives no package.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Result.h"

namespace engine {

class Object;
class World;

struct PackageAsset {
    std::string name;
    std::string kind;  // "prefab", or the kind of a typed description
    std::string data;
};

struct PackageContents {
    std::string id;
    std::vector<PackageAsset> assets;
};

// Bounds for untrusted package bytes.
struct PackageLimits {
    std::size_t maxPackageBytes = std::size_t{512} * 1024 * 1024;
    std::size_t maxAssets = 4096;
    std::size_t maxNameBytes = 1024;
    std::size_t maxIdBytes = 256;
};

class ContentPackage {
  public:
    static constexpr std::uint8_t magic[8] = {'V', 'L', 'M', 'B', 'N', 'D', 'L', 0x1A};
    static constexpr std::uint16_t formatVersion = 1;
    static constexpr std::string_view prefabKind = "prefab";
    static constexpr std::string_view fileExtension = ".assetBundles";

    // --- the format
    static std::vector<std::uint8_t> encode(const PackageContents& contents);
    // Checks magic, version, id, lengths, the checksum and every asset entry (names unique and
    // not empty); the error names the first problem found.
    static Result<PackageContents> decode(std::span<const std::uint8_t> bytes,
                                          const PackageLimits& limits = {});
    static std::uint32_t checksum(std::span<const std::uint8_t> bytes);

    // --- opening in the current world
    // Null, with the reason in `error`, when the bytes are not a valid package or a package with
    // the same id is open in the world (then `openAlready` is set).
    static std::shared_ptr<ContentPackage> open(std::span<const std::uint8_t> bytes,
                                                std::string* error = nullptr, bool* openAlready = nullptr);
    static std::shared_ptr<ContentPackage> openFile(const std::filesystem::path& file,
                                                    std::string* error = nullptr,
                                                    bool* openAlready = nullptr);
    static bool isOpen(std::string_view id);
    static std::size_t openCount();
    // The most bytes the world's content-package cache may keep (0: no limit).
    static void setMaximumCacheBytes(std::uint64_t bytes);
    static std::uint64_t maximumCacheBytes();

    ContentPackage(const ContentPackage&) = delete;
    ContentPackage& operator=(const ContentPackage&) = delete;
    // Closes the package if still open; the templates it made are left to the world.
    ~ContentPackage();

    const std::string& id() const { return id_; }
    bool isLoaded() const { return open_; }
    // Asset names in package order.
    std::vector<std::string> assetNames() const;
    bool contains(std::string_view name) const;
    // The template of an asset: built on the first call, the same object afterwards (until it is
    // destroyed). Null, with the reason in `error` and the log, when the package is closed, has no
    // such asset or the asset cannot be built.
    Object* loadAsset(std::string_view name, std::string* error = nullptr);
    // The templates made so far that still exist.
    std::vector<Object*> loadedAssets() const;
    // Closes the package (its id may be opened again); with `destroyObjects` every template made
    // from it is destroyed at once. Does nothing when it is closed already.
    void unload(bool destroyObjects);

    // --- builders of typed descriptions (process-wide)
    // Makes a template (World::createTemplate) from an asset; throws for content it cannot build.
    using Builder = std::function<Object*(World& world, const PackageAsset& asset)>;
    static void registerBuilder(std::string kind, Builder builder);
    static void unregisterBuilder(std::string_view kind);
    static bool hasBuilder(std::string_view kind);
    // For tests: forgets every builder.
    static void resetBuilders();

    // The ids open in one world (kept by the world; packages see it weakly).
    struct OpenTable;

  private:
    ContentPackage(World& world, PackageContents contents, std::shared_ptr<OpenTable> table);
    Object* build(const PackageAsset& asset, std::string& error);
    void leaveTable();

    World* world_;
    std::string id_;
    std::vector<PackageAsset> assets_;
    std::map<std::string, Ref<Object>, std::less<>> made_;
    std::weak_ptr<OpenTable> table_;
    bool open_ = true;
};

}  // namespace engine
