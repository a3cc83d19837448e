/*
 * Turns a source folder of JSON manifests into package files in two phases: everything is read,
 * checked and encoded in memory first, and only then written. buildAll drives this: findManifests
 * lists the manifests, readManifest turns each into a PackageSource holding the asset data, and
 * ContentPackage encodes it and test-decodes the bytes. The first failure ends the build and comes
 * back as the Result's error. No state is kept between calls, so the order of steps in buildAll is
 * what keeps a rejected source from touching the output folder.
 */
#include "engine/assets/ContentPackageBuilder.h"

#include <algorithm>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/data/Files.h"

namespace engine {

namespace {
constexpr std::string_view kManifestSuffix = ".package.json";

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Whether `inner` lies inside `root` (both made absolute and normal).
bool isInside(const std::filesystem::path& inner, const std::filesystem::path& root) {
    auto a = std::filesystem::absolute(inner).lexically_normal();
    auto b = std::filesystem::absolute(root).lexically_normal();
    // The comparison goes by path parts, not characters: against the root /a/src, /a/src2/x gives
    // ../src2/x and is refused although the text begins alike. An empty result means no relative
    // form exists, as between two drives; the root itself gives "." and counts as inside.
    auto rel = a.lexically_relative(b);
    return !rel.empty() && *rel.begin() != ".." && rel.is_relative();
}

// Whether `inner` still lies inside `root` once every link on the way to it is followed: a file
// named inside the source folder may be a link (or sit below a linked folder) that leaves it.
bool staysInside(const std::filesystem::path& inner, const std::filesystem::path& root) {
    std::error_code ec;
    // weakly_canonical resolves the part that exists and keeps the rest as written, so a missing
    // file can pass here and is reported when it is read. The root is resolved too, or a source
    // folder reached through a link would seem to contain none of its files.
    auto a = std::filesystem::weakly_canonical(inner, ec);
    if (ec) return false;
    auto b = std::filesystem::weakly_canonical(root, ec);
    return !ec && isInside(a, b);
}

std::string text(const nlohmann::json& object, const char* key) {
    // A missing member and one of another type both come back empty, so callers need one test for
    // either.
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

bool ContentPackageBuilder::isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The <= lets the loop see the empty part after a trailing slash: for "a/" start becomes 2,
    // equal to the size, and the path is refused. After a last part that is accepted, start is
    // size + 1 and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::vector<std::filesystem::path> ContentPackageBuilder::findManifests(
    const std::filesystem::path& sourceRoot) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(sourceRoot, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && endsWith(it->path().filename().string(), kManifestSuffix))
            out.push_back(it->path());
    }
    // Directory order is unspecified; sorting fixes the build order and which of several errors is
    // reported first.
    std::sort(out.begin(), out.end());
    return out;
}

Result<PackageSource> ContentPackageBuilder::readManifest(const std::filesystem::path& manifest,
                                                          const std::filesystem::path& sourceRoot) {
    const std::string where = manifest.string() + ": ";
    auto bytes = Files::readText(manifest);
    if (!bytes) return fail(where + bytes.error());
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*bytes);
    } catch (const std::exception& e) {
        return fail(where + "not JSON: " + e.what());
    }
    if (!doc.is_object()) return fail(where + "a manifest is a JSON object");

    PackageSource source;
    source.manifest = manifest;
    source.contents.id = text(doc, "id");
    source.output = text(doc, "output");
    // all_of is true for an empty range, hence the separate test. The bounds leave out the space
    // (0x20) and DEL (0x7F), and bytes from 0x80 up fail one of them whether char is signed or
    // not.
    if (source.contents.id.empty() || !std::all_of(source.contents.id.begin(), source.contents.id.end(),
                                                   [](char c) { return c > 0x20 && c < 0x7F; }))
        return fail(where + "\"id\" must be printable ASCII without blanks");
    if (!isSafeRelativePath(source.output) || !endsWith(source.output, ContentPackage::fileExtension))
        return fail(where + "\"output\" must be a relative path ending in \".assetBundles\"");
    auto assets = doc.find("assets");
    if (assets == doc.end() || !assets->is_array() || assets->empty())
        return fail(where + "\"assets\" must be a list of at least one asset");

    for (std::size_t i = 0; i < assets->size(); ++i) {
        const auto& node = (*assets)[i];
        const std::string at = where + "assets[" + std::to_string(i) + "]: ";
        if (!node.is_object()) return fail(at + "an asset is a JSON object");
        PackageAsset asset;
        asset.name = text(node, "name");
        asset.kind = text(node, "kind");
        if (asset.kind.empty()) asset.kind = std::string(ContentPackage::prefabKind);
        std::string file = text(node, "file");
        if (asset.name.empty() || file.empty()) return fail(at + "\"name\" and \"file\" are needed");
        // ".." is allowed while the normalised result stays inside: with src as the source folder
        // and a manifest in src/engines, "../shared/b.json" becomes src/shared/b.json and passes,
        // while "../../b.json" fails.
        auto path = (manifest.parent_path() / file).lexically_normal();
        if (file.find('\\') != std::string::npos || std::filesystem::path(file).is_absolute() ||
            !isInside(path, sourceRoot))
            return fail(at + "the file " + file + " lies outside the source folder");
        if (!staysInside(path, sourceRoot))
            return fail(at + "the file " + file + " is reached through a link that leaves the source folder");
        auto data = Files::readText(path);
        if (!data) return fail(at + data.error());
        // Only the syntax is tested, and the parsed form is thrown away: the package gets the text
        // as it was read. Other kinds are not examined here; buildAll's `check` can cover them.
        if (asset.kind == ContentPackage::prefabKind) {
            if (!nlohmann::json::accept(*data)) return fail(at + file + " is not JSON");
        }
        for (const auto& other : source.contents.assets)
            if (other.name == asset.name) return fail(at + "the asset name " + asset.name + " appears twice");
        asset.data = std::move(*data);
        source.contents.assets.push_back(std::move(asset));
    }
    return source;
}

Result<std::vector<BuiltPackage>> ContentPackageBuilder::buildAll(const std::filesystem::path& sourceRoot,
                                                                  const std::filesystem::path& outputRoot,
                                                                  const AssetCheck& check) {
    // A missing folder would otherwise look like one without manifests, which succeeds with an
    // empty list.
    if (!Files::isDirectory(sourceRoot)) return fail("no source folder " + sourceRoot.string());
    std::vector<PackageSource> sources;
    std::map<std::string, std::filesystem::path> ids, outputs;
    for (const auto& manifest : findManifests(sourceRoot)) {
        auto source = readManifest(manifest, sourceRoot);
        if (!source) return fail(source.error());
        // emplace leaves an existing entry alone, so on a duplicate `it` points to the manifest
        // that claimed the id first, and the message can name both.
        if (auto [it, fresh] = ids.emplace(source->contents.id, manifest); !fresh)
            return fail(manifest.string() + ": the id " + source->contents.id + " is used by " +
                        it->second.string());
        if (auto [it, fresh] = outputs.emplace(source->output, manifest); !fresh)
            return fail(manifest.string() + ": the output " + source->output + " is used by " +
                        it->second.string());
        if (check) {
            for (const PackageAsset& asset : source->contents.assets)
                if (std::string problem = check(asset); !problem.empty())
                    return fail(manifest.string() + ": the asset " + asset.name + ": " + problem);
        }
        sources.push_back(std::move(source).value());
    }
    // Every package is read back as the game reads it: one the game would refuse is not built.
    std::vector<std::vector<std::uint8_t>> encoded;
    // This loop finishes before the first write, so refusing the last package still leaves the
    // output folder as it was. encoded[i] belongs to sources[i].
    for (std::size_t i = 0; i < sources.size(); ++i) {
        encoded.push_back(ContentPackage::encode(sources[i].contents));
        if (auto decoded = ContentPackage::decode(encoded.back()); !decoded)
            return fail(sources[i].manifest.string() +
                        ": the game would refuse this package: " + decoded.error());
    }
    std::vector<BuiltPackage> built;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const PackageSource& source = sources[i];
        const std::vector<std::uint8_t>& bytes = encoded[i];
        auto file = outputRoot / source.output;
        if (Status s = Files::writeAtomic(file, bytes); !s) return fail(file.string() + ": " + s.error());
        built.push_back({source.contents.id, file, bytes.size()});
    }
    return built;
}

}  // namespace engine
