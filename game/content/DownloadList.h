#pragma once
// The download list: a panel listing content packages, downloaded one after the other with a
// progress bar per row; each finished download is reported to the download counter
// (AllAssetManager::SetDownloads). Opened by DrawScreen with the entries set in `assetsList`; the
// back key closes it unless a download runs. A failed download stops the chain at its row, which
// waits again for the download button.
//
// A row is a copy of `sampleButton` with the parts "Model_Name", "Asset_Size", "Thumbnail",
// "Category_Name", "Model_Status0", "Status Symbol0" and "Progress Bar" (with "Progress",
// "ProgressPercentage" and "value Size"), named "DownloadList " and its position from 1.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "game/content/AssetInstaller.h"
#include "game/core/AssetBundleClass.h"

struct DownloadResultDataNew;

class DownloadList : public engine::Component {
    ENGINE_COMPONENT(DownloadList)

    engine::Ref<engine::Object> sampleButton;
    engine::Ref<engine::Button> download;
    engine::Ref<engine::Object> buttonParent;
    engine::Ref<engine::Object> downloadListParent;
    engine::Ref<engine::Button> back;  // closes the list as the back key does
    std::vector<engine::Ref<engine::Object>> btns;
    int totalbutton = 0;
    int startingDownload = 0;
    // Shared by every list; Downloading until a list is first opened.
    static AssetDownloadState downloadstate;
    engine::Ref<AssetBundleClass> assets;
    std::vector<engine::Ref<AssetBundleClass>> assetsList;
    int percentage = 0;
    float processValue = 0.0f;
    std::string AssetName;

    template <class V>
    void fields(V& v) {
        v("sampleButton", sampleButton);
        v("download", download);
        v("buttonParent", buttonParent);
        v("downloadListParent", downloadListParent);
        v("back", back);
    }

    static void reset() { downloadstate = AssetDownloadState::Downloading; }

    void update() override;

    void DrawScreen();
    void Init();
    void ButtonArrangement();
    // The entry's display name into AssetName: a locomotive's name in capitals, a condition's object
    // name, a route's name; empty for other kinds.
    void AssetClass(const AssetBundleClass& entry);
    void DownloadAll(AssetBundleClass* entry);
    void OnDownloadComplete(const DownloadResultDataNew& result);
    void BackButton();
    void ClearScreen();
    void ShowScreen() {}

    bool isOpen() const;

  private:
    engine::Routine progressRoutine(int run);
    void armDownloadButton();
    engine::Object* row(int index) const;

    engine::Subscription subscription_;
    int download_ = 0;  // the download in flight; its progress routine runs while it is the current one
};
