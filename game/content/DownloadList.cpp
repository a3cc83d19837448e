/*
 * Shows one copied sample row per entry and works through the entries with a single index,
 * startingDownload, which picks both the entry and its row. A click on the download button leads
 * to DownloadAll, which subscribes to the store, requests the package and starts progressRoutine.
 * OnDownloadComplete ends that round, then either calls DownloadAll for the next entry or arms the
 * button again. The static downloadstate blocks both a second request and closing, so Init has to
 * run before the first download.
 */
#include "game/content/DownloadList.h"

#include <cmath>
#include <cstdio>

#include "engine/assets/ComponentRegistry.h"
#include "engine/data/TextCase.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetBundleDownload.h"
#include "game/content/DownloadInstance.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CoachClass.h"
#include "game/core/ConditionClass.h"
#include "game/core/EngineClass.h"
#include "game/core/MainController.h"
#include "game/core/RouteClass.h"

ENGINE_REGISTER_COMPONENT(DownloadList)

AssetDownloadState DownloadList::downloadstate = AssetDownloadState::Downloading;

namespace {

// A null row gives null, and the setters below skip a null part or a missing component, so callers
// need not check whether a row still exists.
engine::Object* part(engine::Object* row, std::string_view path) {
    return row ? row->findPath(path) : nullptr;
}
void setText(engine::Object* row, std::string_view path, const std::string& value) {
    if (engine::Object* o = part(row, path))
        if (auto* t = o->getComponent<engine::Text>()) t->text = value;
}
void setShown(engine::Object* row, std::string_view path, bool shown) {
    if (engine::Object* o = part(row, path)) o->setActive(shown);
}
void setFill(engine::Object* row, float fill) {
    if (engine::Object* o = part(row, "Progress Bar/Progress"))
        if (auto* i = o->getComponent<engine::Image>()) i->setFillAmount(fill);
}
// Rounds to hundredths first and then prints both decimals: 3.14159 becomes 314, then "3.14", and
// 2.5 gives "2.50".
std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::round(value * 100.0) / 100.0);
    return text;
}

}  // namespace

bool DownloadList::isOpen() const {
    return object().activeSelf();
}

// Null for an index outside btns and for a slot that holds no object, such as that of a null
// entry.
engine::Object* DownloadList::row(int index) const {
    return index >= 0 && index < static_cast<int>(btns.size()) ? btns[static_cast<std::size_t>(index)].get()
                                                               : nullptr;
}

void DownloadList::DrawScreen() {
    object().setActive(true);
    Init();
}

// The order matters: totalbutton and the empty slots of btns must be in place before
// ButtonArrangement fills them by index. The state is released last, which lets DownloadAll and
// BackButton act.
void DownloadList::Init() {
    startingDownload = 0;
    if (engine::Object* p = downloadListParent.get()) p->setActive(true);
    totalbutton = static_cast<int>(assetsList.size());
    btns.assign(static_cast<std::size_t>(totalbutton), {});
    ButtonArrangement();
    armDownloadButton();
    if (engine::Button* b = back.get()) {
        // Clearing first keeps one handler on the button however often the list is opened.
        b->onClick.clear();
        b->onClick.subscribe(this, [this] { BackButton(); });
    }
    downloadstate = AssetDownloadState::Not_downloading;
}

void DownloadList::ButtonArrangement() {
    engine::Object* sample = sampleButton.get();
    if (!sample) return;
    for (int i = 0; i < totalbutton; ++i) {
        const AssetBundleClass* entry = assetsList[static_cast<std::size_t>(i)].get();
        // The slot of a skipped entry stays empty instead of closing up, so a row's index still
        // equals its entry's index in assetsList.
        if (!entry) continue;
        engine::Object* r = engine::instantiate(*sample, buttonParent.get());
        r->setActive(true);
        AssetClass(*entry);
        setText(r, "Model_Name", AssetName);
        setText(r, "Asset_Size", twoDecimals(entry->file_size) + "MB");
        if (engine::Object* t = part(r, "Thumbnail"))
            if (auto* img = t->getComponent<engine::Image>()) img->sprite = entry->ThumbnailImage;
        setText(r, "Category_Name", engine::upperCase(engine::enumName(entry->assetType)));
        setText(r, "Model_Status0", "FREE");
        setShown(r, "Status Symbol0", false);
        setShown(r, "Progress Bar", false);
        r->name = "DownloadList " + std::to_string(i + 1);
        btns[static_cast<std::size_t>(i)] = r;
    }
}

void DownloadList::AssetClass(const AssetBundleClass& entry) {
    // Cleared first, so that an entry without the expected component does not inherit the name of
    // the row before it and reaches the fallback below.
    AssetName.clear();
    switch (entry.assetType) {
        case AssetBundleType::engine:
            if (auto* e = entry.getComponent<EngineClass>()) AssetName = engine::upperCase(e->nameValue);
            break;
        case AssetBundleType::condition:
            if (entry.getComponent<ConditionClass>()) AssetName = entry.object().name;
            break;
        case AssetBundleType::route:
            if (auto* r = entry.getComponent<RouteClass>()) AssetName = r->name;
            break;
        case AssetBundleType::coach:
            if (auto* c = entry.getComponent<CoachClass>()) AssetName = engine::upperCase(c->nameValue);
            break;
        default:
            break;
    }
    // A row needs a name a player can read: the other kinds (payloads ...) go by their entry's.
    if (AssetName.empty() && entry.hasObject()) AssetName = entry.object().name;
}

// The handler reads startingDownload when clicked, not when armed. The same handler therefore
// starts the first entry after Init and repeats the failed one after a failure; past the end of
// the list a click does nothing.
void DownloadList::armDownloadButton() {
    engine::Button* b = download.get();
    if (!b) return;
    b->onClick.clear();
    b->onClick.subscribe(this, [this] {
        if (startingDownload < static_cast<int>(assetsList.size()))
            DownloadAll(assetsList[static_cast<std::size_t>(startingDownload)].get());
    });
    b->object().setActive(true);
}

// Requests one entry's package and turns its row into a progress display. The button is emptied
// and hidden before anything else, so further clicks cannot start a request while this one runs.
void DownloadList::DownloadAll(AssetBundleClass* entry) {
    assets = entry;
    if (engine::Button* b = download.get()) {
        b->onClick.clear();
        b->object().setActive(false);
    }
    if (downloadstate == AssetDownloadState::Downloading) return;
    AssetBundleDownload* store = MainController::assetBundleDownload.get();
    if (!entry || !store) return;
    downloadstate = AssetDownloadState::Downloading;
    engine::Object* r = row(startingDownload);
    setShown(r, "Model_Status0", false);
    setShown(r, "Progress Bar", true);
    setFill(r, 0.0f);
    setText(r, "Progress Bar/ProgressPercentage", "0%");
    // Subscribed before the request is made, so that the result cannot come ahead of its handler.
    subscription_ = store->downloadResultEvent.subscribe(
        this, [this](const DownloadResultDataNew& result) { OnDownloadComplete(result); });
    store->downloadAsset(*entry, BundleType::Temporary);
    // The increased number is both stored and passed on, which makes this routine the current one;
    // a routine from an earlier round sees a different number and stops.
    startRoutine(progressRoutine(++download_), "DownloadList::progress");
}

engine::Routine DownloadList::progressRoutine(int run) {
    percentage = 0;
    processValue = 0.0f;
    // Until the download's result (the list's own downloads never bring the shared value to 100).
    while (run == download_ && percentage < 100) {
        // The cast drops the fraction, so 57.9 is shown as "57%", while the bar and the size text
        // use the 0..1 value. With a file_size of 12.5 and a value of 0.4 the text reads "5.00 MB
        // /12.50 MB".
        percentage = static_cast<int>(DownloadInstance::percentage);
        processValue = DownloadInstance::progressvalue;
        const AssetBundleClass* entry = assets.get();
        if (startingDownload < totalbutton && entry) {
            engine::Object* r = row(startingDownload);
            setText(r, "Progress Bar/ProgressPercentage", std::to_string(percentage) + "%");
            setText(r, "Progress Bar/value Size",
                    twoDecimals(entry->file_size * processValue) + " MB /" + twoDecimals(entry->file_size) +
                        " MB");
            setFill(r, processValue);
        }
        co_await engine::nextFrame();
    }
}

// Closes the round before looking at the outcome: the handler is removed and the state released
// first, because DownloadAll returns early while the state is Downloading and the chain would stop
// after one entry.
void DownloadList::OnDownloadComplete(const DownloadResultDataNew& result) {
    if (AssetBundleDownload* store = MainController::assetBundleDownload.get())
        store->downloadResultEvent.unsubscribe(subscription_);
    subscription_ = {};
    ++download_;  // ends the progress routine
    downloadstate = AssetDownloadState::Not_downloading;
    AssetBundleClass* entry = assets.get();
    if (result.success) {
        if (entry) entry->downloadState = DownloadState::fully_downloaded;
        if (AllAssetManager* catalogue = MainController::allAssetManager.get(); catalogue && entry)
            startRoutine(catalogue->SetDownloads(entry->id), "AllAssetManager::SetDownloads");
        // The object is destroyed but its slot in btns stays, so the indexes of the remaining rows
        // do not shift.
        if (engine::Object* done = row(startingDownload)) done->destroy();
        ++startingDownload;
        if (startingDownload < static_cast<int>(assetsList.size()))
            DownloadAll(assetsList[static_cast<std::size_t>(startingDownload)].get());
        return;
    }
    // startingDownload is left unchanged here, so the re-armed button tries this same entry again;
    // the rows after it are untouched.
    engine::Object* r = row(startingDownload);
    setShown(r, "Model_Status0", true);
    setText(r, "Model_Status0", "FREE");
    setShown(r, "Status Symbol0", false);
    setShown(r, "Progress Bar", false);
    armDownloadButton();
}

void DownloadList::update() {
    if (!engine::Input::of(world()).getKeyUp(engine::Key::Escape)) return;
    BackButton();
}

// Shared by the back button and the Escape key; a request in flight makes it do nothing.
void DownloadList::BackButton() {
    if (downloadstate != AssetDownloadState::Downloading) ClearScreen();
}

// The rows are destroyed while btns still holds them, since row() looks them up there. assetsList
// is emptied too, so the caller must fill it again before the next DrawScreen.
void DownloadList::ClearScreen() {
    object().setActive(false);
    for (int i = 0; i < totalbutton; ++i)
        if (engine::Object* r = row(i)) r->destroy();
    btns.clear();
    assetsList.clear();
    if (engine::Object* p = downloadListParent.get()) p->setActive(false);
}
