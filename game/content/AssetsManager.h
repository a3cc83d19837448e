#pragma once
// The older content mechanism beside the package store: a version list (XML, an array of
// AssetType) that can be fetched from the web services' host and whose text the preference
// "XMLString" keeps, and the packages it names, fetched from their links into the device folder
// "assets/" as "<label>.assetBundles", loaded from there and deleted. The developer panel
// WrapperClass drives it; every step is appended to `status`.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Result.h"
#include "game/content/DownloadResultDataNew.h"

namespace engine {
class ContentPackage;
class HttpRequest;
}  // namespace engine

struct AssetType {
    std::string link;
    int version = 0;
    std::string changes;
    std::string label;
};

class AssetTypeMono : public engine::Component {
    ENGINE_COMPONENT(AssetTypeMono)

    std::string link;
    int version = 0;
    std::string changes;
    std::string label;

    template <class V>
    void fields(V& v) {
        v("link", link);
        v("version", version);
        v("changes", changes);
        v("label", label);
    }

    void setValues(const AssetType& a);
    AssetType getValue() const;
};

struct DownloadResultData {
    engine::Ref<engine::Object> asset;
    bool success = false;
    int id = -1;
};

class AssetsManager : public engine::Component {
    ENGINE_COMPONENT(AssetsManager)

    static constexpr const char* kStoredList = "XMLString";

    std::string online_XML_URL;
    std::vector<engine::Ref<AssetTypeMono>> asset_bundles_temp;
    std::vector<AssetType> current_asset_bundles;
    std::vector<AssetType> online_asset_bundles;
    std::string localXML;
    bool isInitialized = false;
    std::shared_ptr<engine::ContentPackage> assetBundle;
    std::string status;
    bool flag = false;
    float percentage = 0.0f;
    engine::Event<const DownloadResultData&> downloadResultEvent;

    template <class V>
    void fields(V& v) {
        v("online_XML_URL", online_XML_URL);
        v("asset_bundles_temp", asset_bundles_temp);
        v("localXML", localXML);
    }

    // The stored list is read (or, when missing, written from localXML) and parsed.
    void awake() override;

    void syncLocalXML(bool store);
    engine::Routine downloadWhatsRequired();
    engine::Routine LoadAsset(int i);
    engine::Routine LoadAssetFromLocal(int index);
    bool SaveDownloadedAsset(const engine::HttpRequest& download, const std::string& asset_name);
    bool deleteLocalData(int index);
    CheckResult checkIfExists(int index);

    static engine::Result<std::vector<AssetType>> Deserialize(const std::string& text);
    static std::string Serialize(const std::vector<AssetType>& list);
    // The device file of a label; none for a label that is no plain file name.
    static engine::Result<std::string> devicePath(const std::string& label);

  private:
    void append(const std::string& line) { status += "\n" + line; }
    AssetTypeMono* entry(int index) const;
    engine::Routine load(int index, std::string link, bool fromWeb);
};
