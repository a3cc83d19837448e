/*
 * Keeps a version list as XML text in the preferences and moves packages between their links, the
 * device folder and the subscribers. The entries are addressed by their index in
 * `asset_bundles_temp`, and the label of an entry serves both as its file name and as the name of
 * the object taken from the package. Web and device loads share one routine, load, which reads
 * either through an HTTP request object and reports through `downloadResultEvent` with the index
 * as id. The parsed lists are held apart from the entries: nothing here copies one into the other.
 */
#include "game/content/AssetsManager.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentPackage.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "engine/data/Xml.h"
#include "engine/net/Http.h"

ENGINE_REGISTER_COMPONENT(AssetTypeMono)
ENGINE_REGISTER_COMPONENT(AssetsManager)

void AssetTypeMono::setValues(const AssetType& a) {
    link = a.link;
    version = a.version;
    changes = a.changes;
    label = a.label;
}

AssetType AssetTypeMono::getValue() const {
    return AssetType{link, version, changes, label};
}

// The text has to be synchronised before it is parsed, since `localXML` may be replaced by the
// stored one. An empty text that does not parse is passed over without a warning, and
// `current_asset_bundles` then stays as it was.
void AssetsManager::awake() {
    syncLocalXML(false);
    auto parsed = Deserialize(localXML);
    if (parsed)
        current_asset_bundles = std::move(*parsed);
    else if (!localXML.empty())
        engine::log::warning("the stored version list cannot be read: " + parsed.error());
}

void AssetsManager::syncLocalXML(bool store) {
    // A missing key is written even when `store` is false, so the first run seeds the preference
    // from `localXML`; later runs read it back and overwrite the field.
    if (store || !engine::Prefs::hasKey(kStoredList))
        engine::Prefs::setString(kStoredList, localXML);
    else
        localXML = engine::Prefs::getString(kStoredList);
}

// Other elements are skipped and a missing child reads as an empty string, so an incomplete entry
// is still listed. The root's name is not checked.
engine::Result<std::vector<AssetType>> AssetsManager::Deserialize(const std::string& text) {
    auto root = engine::Xml::parse(text);
    if (!root) return engine::fail(root.error());
    std::vector<AssetType> list;
    for (const engine::XmlElement& e : root->children) {
        if (e.name != "AssetType") continue;
        AssetType a;
        auto field = [&](const char* name) {
            const engine::XmlElement* f = e.child(name);
            return f ? f->text : std::string();
        };
        a.link = field("link");
        a.changes = field("changes");
        a.label = field("label");
        const std::string version = field("version");
        try {
            // std::stoi reads leading digits and ignores what follows: "12b" gives 12, an absent
            // version gives 0. "b12" or a number beyond int throws, and that one entry then fails
            // the whole list.
            a.version = version.empty() ? 0 : std::stoi(version);
        } catch (const std::exception&) {
            return engine::fail("the version \"" + version + "\" of \"" + a.label + "\" is no number");
        }
        list.push_back(std::move(a));
    }
    return list;
}

// Uses the element names that Deserialize looks for; a renamed one has to change in both, and
// lists already stored would lose that field.
std::string AssetsManager::Serialize(const std::vector<AssetType>& list) {
    engine::XmlElement root{"ArrayOfAssetType", {}, {}};
    for (const AssetType& a : list) {
        engine::XmlElement& e = root.add("AssetType");
        e.add("link", a.link);
        e.add("version", std::to_string(a.version));
        e.add("changes", a.changes);
        e.add("label", a.label);
    }
    return engine::Xml::write(root);
}

// Every reader, writer and deleter of package files here gets its path from this check. "car_01"
// becomes "assets/car_01.assetBundles" below the data folder; "../car" fails on its first
// character and "a/b" on the slash.
engine::Result<std::string> AssetsManager::devicePath(const std::string& label) {
    // A label from the list names a file of the folder, nothing else.
    const bool plain =
        !label.empty() && label.size() <= 128 && label.front() != '.' &&
        std::all_of(label.begin(), label.end(), [](char c) {
            // The cast is needed because std::isalnum is undefined for negative values, which a
            // plain char can hold.
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
        });
    if (!plain) return engine::fail("\"" + label + "\" is no package name");
    return (engine::Paths::persistentData() / "assets" / (label + ".assetBundles")).string();
}

// Null for an index outside the list and for an empty reference alike, so callers need one test.
AssetTypeMono* AssetsManager::entry(int index) const {
    return index >= 0 && index < static_cast<int>(asset_bundles_temp.size())
               ? asset_bundles_temp[static_cast<std::size_t>(index)].get()
               : nullptr;
}

engine::Routine AssetsManager::downloadWhatsRequired() {
    auto request = engine::Http::get(online_XML_URL);
    while (!request->isDone()) co_await engine::nextFrame();
    if (!request->succeeded()) append("Error Downloading XML");
    auto parsed = Deserialize(request->text());
    // Only a list that parses replaces the online one and sets `isInitialized`; otherwise both
    // keep their earlier values.
    if (parsed) {
        online_asset_bundles = std::move(*parsed);
        isInitialized = true;
    } else {
        append("Serialize  error " + parsed.error());
    }
    append("Serialized " +
           (online_asset_bundles.empty() ? std::string() : online_asset_bundles.front().label));
    co_await engine::nextFrame();
}

engine::Routine AssetsManager::LoadAsset(int i) {
    AssetTypeMono* e = entry(i);
    if (!e) co_return;
    append("load:" + e->link);
    co_await load(i, e->link, true);
}

// An index without an entry ends silently, while a label that devicePath refuses raises a failed
// result, so a subscriber waiting for this index is answered.
engine::Routine AssetsManager::LoadAssetFromLocal(int index) {
    AssetTypeMono* e = entry(index);
    if (!e) co_return;
    auto path = devicePath(e->label);
    if (!path) {
        downloadResultEvent.raise(DownloadResultData{{}, false, index});
        co_return;
    }
    co_await load(index, "file://" + *path, false);
}

// `link` is taken by value because the routine outlives the caller's string across its waits.
engine::Routine AssetsManager::load(int index, std::string link, bool fromWeb) {
    // Starts as a failure, so the early exits can raise it as it stands; success is set only once
    // the object is in hand.
    DownloadResultData result;
    result.id = index;
    // Copied before the first wait, as the entry may change or go while the request runs.
    const std::string label = entry(index) ? entry(index)->label : std::string();
    auto request = engine::Http::get(link);
    while (!request->isDone()) {
        if (fromWeb) percentage = request->progress() * 100.0f;
        co_await engine::nextFrame();
    }
    if (!request->succeeded()) {
        if (fromWeb) append("Asset loading Error");
        downloadResultEvent.raise(result);
        engine::log::error("the package \"" + label + "\" could not be loaded: " + request->error());
        co_return;
    }
    if (fromWeb) append("download complete True");
    std::string error;
    std::shared_ptr<engine::ContentPackage> package = engine::ContentPackage::open(request->bytes(), &error);
    if (fromWeb) {
        assetBundle = package;
        append("loaded from web");
    }
    // `error` carries the reason from whichever step failed, opening the package or finding the
    // object, so one branch reports both.
    engine::Object* asset = package ? package->loadAsset(label, &error) : nullptr;
    if (!asset) {
        downloadResultEvent.raise(result);
        engine::log::error("the package \"" + label + "\" holds no object of its name: " + error);
        if (package) package->unload(true);
        co_return;
    }
    if (fromWeb) {
        if (!SaveDownloadedAsset(*request, label)) downloadResultEvent.raise(result);
        append("Asset loaded " + label);
        flag = true;
    }
    // The event comes before the package is closed, so handlers receive the object while its
    // package is still open.
    if (downloadResultEvent.hasSubscribers()) {
        result.asset = asset;
        result.success = true;
        downloadResultEvent.raise(result);
    }
    package->unload(false);
}

bool AssetsManager::SaveDownloadedAsset(const engine::HttpRequest& download, const std::string& asset_name) {
    append("Entered save");
    auto path = devicePath(asset_name);
    const auto folder = engine::Paths::persistentData() / "assets";
    if (!engine::Files::exists(folder)) append("create new folder");
    append(" before write");
    // A refused label becomes a failed status, so it takes the same reporting path as a write
    // error.
    engine::Status written =
        path ? engine::Files::writeAtomic(*path, std::span<const std::uint8_t>(download.bytes()))
             : engine::fail(path.error());
    if (!written) {
        engine::log::error("Couldn't save file: " + written.error());
        status += "Couldn't save file: \n" + written.error();
        return false;
    }
    append(" after write");
    engine::log::debug("Saved to local");
    return true;
}

// False for a missing entry, a refused label or a failed removal; the path is tested first, so
// nothing is removed without a valid one.
bool AssetsManager::deleteLocalData(int index) {
    AssetTypeMono* e = entry(index);
    auto path = e ? devicePath(e->label) : engine::Result<std::string>(engine::fail("no entry"));
    return path && engine::Files::remove(*path).ok();
}

// Looks only at whether the file is there; neither its content nor the entry's version is
// compared.
CheckResult AssetsManager::checkIfExists(int index) {
    AssetTypeMono* e = entry(index);
    auto path = e ? devicePath(e->label) : engine::Result<std::string>(engine::fail("no entry"));
    engine::log::debug("Path:" + (path ? *path : std::string()));
    return path && engine::Files::exists(*path) ? CheckResult::downloaded : CheckResult::not_downloaded;
}
