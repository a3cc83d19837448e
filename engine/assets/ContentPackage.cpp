/*
 * Encodes, validates and opens content packages, and builds templates from their assets on demand.
 * open decodes the bytes, checks the id against the current world's table of open packages and
 * enters the new package there; openFile adds size and read checks in front. loadAsset builds
 * through the prefab loader or a registered builder and remembers the result. The world's table
 * points at packages without owning them, and packages hold the table weakly, so either side can
 * go first.
 */
#include "engine/assets/ContentPackage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <system_error>

#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"

namespace engine {

struct ContentPackage::OpenTable {
    // Pointers here do not own: the caller of open holds the package, and leaveTable removes the
    // entry on unload or destruction.
    std::map<std::string, ContentPackage*, std::less<>> open;
};

namespace {

// The open-package table of a world (a world service, freed with the world).
struct OpenPackages {
    // Shared so that packages can hold a weak pointer and notice when the world's table is gone.
    std::shared_ptr<ContentPackage::OpenTable> table = std::make_shared<ContentPackage::OpenTable>();
    std::uint64_t maximumCacheBytes = 0;
};

std::map<std::string, ContentPackage::Builder, std::less<>>& builders() {
    // Function-local, so a builder registered during static initialisation finds the map
    // constructed.
    static std::map<std::string, ContentPackage::Builder, std::less<>> table;
    return table;
}

// Entry i is the CRC remainder of the single byte i, found by eight shift steps, low bit first.
// For i = 128 the set bit reaches the bottom after seven shifts, and the eighth step gives
// 0xEDB88320.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto kCrcTable = makeCrcTable();

// These 12 bytes are present in every package, whatever the length of the id that follows them.
constexpr std::size_t kHeaderFixed = 8 + 2 + 2;  // magic, version, reserved

// Bytes are written by shifting, low byte first, so the output does not depend on the machine's
// byte order: 0x1234 becomes 34 12.
void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
void putString(std::vector<std::uint8_t>& out, std::string_view s) {
    // The length is a byte count without a terminator, so "abc" takes 4 + 3 = 7 bytes.
    putU32(out, static_cast<std::uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// Reads the fields of untrusted bytes; every read is bounded by what is left.
class Reader {
  public:
    // The span is not copied, so the bytes must outlive the reader.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t left() const { return bytes_.size() - pos_; }
    std::size_t position() const { return pos_; }
    bool u16(std::uint16_t& v) {
        // A failed number read leaves both the position and the value untouched.
        if (left() < 2) return false;
        v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool u32(std::uint32_t& v) {
        if (left() < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return true;
    }
    // A length-prefixed string of at most `limit` bytes.
    bool string(std::string& s, std::size_t limit) {
        std::uint32_t n = 0;
        // left() is taken after the four length bytes are consumed, so it counts the text bytes
        // alone. Both bounds are checked before any memory is allocated, and a refused length
        // still leaves the position past the prefix.
        if (!u32(n) || n > limit || n > left()) return false;
        s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return true;
    }
    std::span<const std::uint8_t> rest() const { return bytes_.subspan(pos_); }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

bool validId(std::string_view id) {
    // Accepts 0x21 to 0x7E, which leaves out the space. Bytes from 0x80 up fail whether char is
    // signed or not: they are negative in one case and above 0x7E in the other.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

}  // namespace

std::uint32_t ContentPackage::checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    // Each byte is folded into the low end of c and looked up, replacing eight single-bit steps.
    // Empty input skips the loop and gives 0, as the two inversions cancel.
    for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Contents are not validated here: an empty id or a repeated asset name encodes without complaint,
// but decode refuses the result.
std::vector<std::uint8_t> ContentPackage::encode(const PackageContents& contents) {
    // The body is built first because the header before it carries its length and checksum. With
    // the id "a" and no assets, the header takes 25 bytes and the body 4.
    std::vector<std::uint8_t> body;
    putU32(body, static_cast<std::uint32_t>(contents.assets.size()));
    for (const auto& a : contents.assets) {
        putString(body, a.name);
        putString(body, a.kind);
        putString(body, a.data);
    }
    std::vector<std::uint8_t> out(std::begin(magic), std::end(magic));
    putU16(out, formatVersion);
    putU16(out, 0);
    putString(out, contents.id);
    putU32(out, static_cast<std::uint32_t>(body.size()));
    putU32(out, checksum(body));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Result<PackageContents> ContentPackage::decode(std::span<const std::uint8_t> bytes,
                                               const PackageLimits& limits) {
    if (bytes.size() > limits.maxPackageBytes)
        return fail("not a content package: " + std::to_string(bytes.size()) +
                    " bytes is more than the limit");
    // The length test must come first, as memcmp reads eight bytes.
    if (bytes.size() < kHeaderFixed || std::memcmp(bytes.data(), magic, sizeof magic) != 0)
        return fail("not a content package: the magic is missing");
    Reader r(bytes.subspan(sizeof magic));
    // Both reads succeed because kHeaderFixed was checked above, so their results are dropped. The
    // reserved value is read to step over it and is not compared.
    std::uint16_t version = 0, reserved = 0;
    (void)r.u16(version);
    (void)r.u16(reserved);
    if (version != formatVersion)
        return fail("content package of format version " + std::to_string(version) + ", expected " +
                    std::to_string(formatVersion));
    PackageContents out;
    if (!r.string(out.id, limits.maxIdBytes) || !validId(out.id))
        return fail("content package header: the package id is missing or malformed");
    std::uint32_t bodyLength = 0, sum = 0;
    if (!r.u32(bodyLength) || !r.u32(sum))
        return fail("content package " + inQuotes(out.id) + ": the header is cut short");
    // Exact equality refuses a truncated package as well as one with extra bytes at the end.
    if (bodyLength != r.left())
        return fail("content package " + inQuotes(out.id) + ": the body has " + std::to_string(r.left()) +
                    " bytes, the header announces " + std::to_string(bodyLength));
    // Checked before the asset table is parsed, so a damaged body is reported as a mismatch and
    // not as a strange asset error.
    if (checksum(r.rest()) != sum) return fail("content package " + inQuotes(out.id) + ": checksum mismatch");

    Reader body(r.rest());
    std::uint32_t count = 0;
    if (!body.u32(count)) return fail("content package " + inQuotes(out.id) + ": the asset table is missing");
    if (count > limits.maxAssets)
        return fail("content package " + inQuotes(out.id) + ": " + std::to_string(count) +
                    " assets is more than the limit");
    // Names must be unique because loadAsset looks assets up, and remembers their templates, by
    // name alone.
    std::set<std::string, std::less<>> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        PackageAsset a;
        // Name and kind share the small limit, while data is in practice bounded by the bytes left
        // in the body.
        if (!body.string(a.name, limits.maxNameBytes) || !body.string(a.kind, limits.maxNameBytes) ||
            !body.string(a.data, limits.maxPackageBytes))
            return fail("content package " + inQuotes(out.id) + ": asset " + std::to_string(i) +
                        " is cut short");
        if (a.name.empty() || a.kind.empty())
            return fail("content package " + inQuotes(out.id) + ": asset " + std::to_string(i) +
                        " has an empty name or kind");
        if (!names.insert(a.name).second)
            return fail("content package " + inQuotes(out.id) + ": the asset name " + inQuotes(a.name) +
                        " appears twice");
        out.assets.push_back(std::move(a));
    }
    // Catches a count smaller than the real number of entries, which the length and checksum tests
    // cannot see.
    if (body.left() != 0)
        return fail("content package " + inQuotes(out.id) + ": " + std::to_string(body.left()) +
                    " bytes follow the last asset");
    return out;
}

std::shared_ptr<ContentPackage> ContentPackage::open(std::span<const std::uint8_t> bytes, std::string* error,
                                                     bool* openAlready) {
    if (openAlready) *openAlready = false;
    auto fails = [&](const std::string& message) -> std::shared_ptr<ContentPackage> {
        if (error) *error = message;
        return nullptr;
    };
    // Decoding comes before the world is touched, so bad bytes leave the table as it was.
    Result<PackageContents> contents = decode(bytes);
    if (!contents) return fails(contents.error());
    World& world = World::current();
    auto table = world.service<OpenPackages>().table;
    if (table->open.count(contents->id)) {
        if (openAlready) *openAlready = true;
        return fails("content package " + inQuotes(contents->id) + " is open already");
    }
    // The constructor is private and std::make_shared could not call it, hence the plain new.
    auto package =
        std::shared_ptr<ContentPackage>(new ContentPackage(world, std::move(contents).value(), table));
    // The key comes from the package because contents has been moved from.
    table->open[package->id_] = package.get();
    return package;
}

std::shared_ptr<ContentPackage> ContentPackage::openFile(const std::filesystem::path& file,
                                                         std::string* error, bool* openAlready) {
    // Cleared here too, since the early returns below never reach open.
    if (openAlready) *openAlready = false;
    // A file larger than any package could be is not read into memory at all.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    const std::size_t limit = PackageLimits{}.maxPackageBytes;
    // A failed size query is not an error yet: the read that follows is left to report the reason.
    if (!ec && size > limit) {
        if (error)
            *error = "not a content package: " + file.string() + " has " + std::to_string(size) +
                     " bytes, more than the limit of " + std::to_string(limit);
        return nullptr;
    }
    auto bytes = Files::readBytes(file, limit);
    if (!bytes) {
        if (error) *error = "cannot read content package " + file.string() + ": " + bytes.error();
        return nullptr;
    }
    return open(*bytes, error, openAlready);
}

bool ContentPackage::isOpen(std::string_view id) {
    const auto* service = World::current().findService<OpenPackages>();
    // A world without the service has opened nothing, so the answer is false and the query does
    // not set one up.
    return service && service->table->open.count(id) != 0;
}

std::size_t ContentPackage::openCount() {
    const auto* service = World::current().findService<OpenPackages>();
    return service ? service->table->open.size() : 0;
}

void ContentPackage::setMaximumCacheBytes(std::uint64_t bytes) {
    World::current().service<OpenPackages>().maximumCacheBytes = bytes;
}

std::uint64_t ContentPackage::maximumCacheBytes() {
    const auto* service = World::current().findService<OpenPackages>();
    return service ? service->maximumCacheBytes : 0;
}

ContentPackage::ContentPackage(World& world, PackageContents contents, std::shared_ptr<OpenTable> table)
    : world_(&world), id_(std::move(contents.id)), assets_(std::move(contents.assets)), table_(table) {}

ContentPackage::~ContentPackage() {
    leaveTable();
}

void ContentPackage::leaveTable() {
    // The lock fails once the world has freed its table, and then there is nothing to remove.
    if (auto table = table_.lock()) {
        auto it = table->open.find(id_);
        // The entry is erased only if it is this package's own, never another package's under the
        // same id.
        if (it != table->open.end() && it->second == this) table->open.erase(it);
    }
    // Makes a second call harmless. After unload the id can be opened by a new package, and
    // destroying the old one leaves that entry alone.
    table_.reset();
}

std::vector<std::string> ContentPackage::assetNames() const {
    std::vector<std::string> names;
    for (const auto& a : assets_) names.push_back(a.name);
    return names;
}

bool ContentPackage::contains(std::string_view name) const {
    return std::any_of(assets_.begin(), assets_.end(), [&](const PackageAsset& a) { return a.name == name; });
}

// Success returns early and leaves error untouched. A failed build is not remembered, so the next
// call tries again, for example after a missing builder has been registered.
Object* ContentPackage::loadAsset(std::string_view name, std::string* error) {
    std::string why;
    Object* made = nullptr;
    if (!open_) {
        why = "content package " + inQuotes(id_) + " is closed";
    } else if (auto it = made_.find(name); it != made_.end() && it->second) {
        return it->second.get();
    } else {
        auto asset = std::find_if(assets_.begin(), assets_.end(),
                                  [&](const PackageAsset& a) { return a.name == name; });
        if (asset == assets_.end())
            why = "content package " + inQuotes(id_) + " has no asset " + inQuotes(name);
        else
            made = build(*asset, why);
    }
    if (made) {
        made_[std::string(name)] = Ref<Object>(made);
        return made;
    }
    log::error(why);
    if (error) *error = why;
    return nullptr;
}

Object* ContentPackage::build(const PackageAsset& asset, std::string& error) {
    const std::string where = "content package " + inQuotes(id_) + ", asset " + inQuotes(asset.name);
    // Exceptions derived from std::exception, from the loader or a builder, become an error text
    // and a null result, so loadAsset reports them like other failures.
    try {
        if (asset.kind == prefabKind) {
            PrefabLoader loader(*world_);
            // Resources named in the prefab are looked up in the package's own world, which need
            // not be the current one. The local copy lets the lambda capture the world without
            // capturing this.
            World* world = world_;
            loader.setResourceResolver([world](std::string_view path, std::string& err) -> Object* {
                Object* o = Resources::load(*world, path);
                if (!o) err = "resource " + inQuotes(path) + " not found";
                return o;
            });
            return loader.loadText(asset.data, asset.name);
        }
        // Builders are looked up at build time, so one may be registered after the package was
        // opened.
        auto it = builders().find(asset.kind);
        if (it == builders().end()) {
            error = where + ": no builder for the kind " + inQuotes(asset.kind);
            return nullptr;
        }
        Object* made = it->second(*world_, asset);
        // Only a root template is accepted, because unload later hands what is remembered to
        // destroyTemplate.
        if (!made || !made->isTemplate() || made->parent()) {
            error = where + ": the builder of " + inQuotes(asset.kind) +
                    " must return a root made by createTemplate";
            if (made && made->isTemplate() && !made->parent()) world_->destroyTemplate(made);
            return nullptr;
        }
        return made;
    } catch (const std::exception& e) {
        error = where + ": " + e.what();
        return nullptr;
    }
}

std::vector<Object*> ContentPackage::loadedAssets() const {
    std::vector<Object*> out;
    // Follows the map's order, so the result is sorted by asset name and not in package order.
    for (const auto& [name, ref] : made_)
        if (Object* o = ref.get()) out.push_back(o);
    return out;
}

void ContentPackage::unload(bool destroyObjects) {
    if (!open_) return;
    open_ = false;
    // Frees the id at once, even while callers still hold the closed package.
    leaveTable();
    // Without this flag the templates stay in the world and are forgotten below. A later
    // unload(true) returns early and does not destroy them.
    if (destroyObjects) {
        for (auto& [name, ref] : made_)
            if (Object* o = ref.get()) world_->destroyTemplate(o);
    }
    made_.clear();
}

void ContentPackage::registerBuilder(std::string kind, Builder builder) {
    // Registering a kind again replaces its builder. One registered for "prefab" is never called,
    // as build handles that kind first.
    builders()[std::move(kind)] = std::move(builder);
}

void ContentPackage::unregisterBuilder(std::string_view kind) {
    auto& table = builders();
    // Finds first and erases by iterator, so an unknown kind is ignored.
    if (auto it = table.find(kind); it != table.end()) table.erase(it);
}

bool ContentPackage::hasBuilder(std::string_view kind) {
    // False for "prefab" unless someone registered it, although prefab assets load without a
    // builder.
    return builders().count(kind) != 0;
}

void ContentPackage::resetBuilders() {
    builders().clear();
}

}  // namespace engine
