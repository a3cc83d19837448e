/*
 * Draws a panel of immediate-mode buttons that fetch, load and delete the packages of an
 * AssetsManager. The drawing callback is registered while the component is enabled, and it both
 * lays out the panel and handles its clicks. A load button subscribes to the manager's result
 * event before it starts its routine; the result is then instantiated and the subscription
 * dropped, ready for the next press.
 */
#include "game/content/WrapperClass.h"

#include <sstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/ImmediateGui.h"

ENGINE_REGISTER_COMPONENT(WrapperClass)

void WrapperClass::awake() {
    const int width = engine::Screen::stateOf(world()).width;
    // Integer layout with a gap on both sides of each column. With a width of 1920 and 3 packages,
    // offset is 1920 / 90 = 21 and bwidth is 640 - (21 + 7) = 612, so 3 columns and 4 gaps fill
    // 1836 + 84 = 1920. total_packages must not be 0, as it divides here.
    offset = width / (total_packages * 30);
    engine::log::debug("offset\t" + std::to_string(offset));
    bwidth = width / total_packages - (offset + offset / total_packages);
}

void WrapperClass::onEnable() {
    // A pass_ of 0 means nothing is registered, which keeps the callback from being added twice.
    // The callback captures this, so onDisable has to remove it.
    if (!pass_)
        pass_ = engine::ImmediateGui::of(world()).add([this](engine::ImmediateGui& gui) { OnGUI(gui); });
}

void WrapperClass::onDisable() {
    if (pass_) engine::ImmediateGui::of(world()).remove(pass_);
    pass_ = 0;
}

void WrapperClass::subscribe() {
    // One subscription at a time: a press while a result is still awaited keeps the existing
    // handler.
    if (AssetsManager* m = assMan.get(); m && !subscription_)
        subscription_ =
            m->downloadResultEvent.subscribe(this, [this](const DownloadResultData& r) { onDownloaded(r); });
}

void WrapperClass::OnGUI(engine::ImmediateGui& gui) {
    AssetsManager* m = assMan.get();
    if (!m) return;
    const glm::vec2 screen = gui.screen();
    const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);

    // Folded to one button, so that the menus under it stay usable.
    const engine::ImmediateGui::Area toggle{static_cast<float>(w - 230), 10, 220, 50};
    if (!shown) {
        if (gui.button(toggle, "Version list")) shown = true;
        return;
    }
    gui.box({0, 0, static_cast<float>(w), static_cast<float>(h)}, "");
    if (gui.button(toggle, "Hide")) shown = false;

    // The panel's own fetch of the version list, and the status (its last lines).
    if (gui.button(
            {static_cast<float>(offset), 10, static_cast<float>(bwidth), static_cast<float>(h / 5 - 20)},
            "Fetch version list")) {
        m->startRoutine(m->downloadWhatsRequired(), "AssetsManager::downloadWhatsRequired");
    }
    if (m->isInitialized && m->asset_bundles_temp.empty()) {
        for (const AssetType& a : m->online_asset_bundles) {
            auto* mono = m->object().addComponent<AssetTypeMono>();
            mono->setValues(a);
            m->asset_bundles_temp.emplace_back(mono);
        }
    }
    std::string status = m->status;
    std::size_t lines = 0, from = status.size();
    // Walks back from the end to the fifth line break, or to the start of a shorter text; the
    // shown tail begins there.
    while (from > 0 && lines < 5)
        if (status[--from] == '\n') ++lines;
    gui.label({static_cast<float>(2 * offset + bwidth), 30, static_cast<float>(w - 3 * offset - bwidth - 240),
               static_cast<float>(h / 5 - 20)},
              std::to_string(m->percentage) + "\nStatus:" + status.substr(from));

    gui.enabled = m->isInitialized;
    const float top[] = {static_cast<float>(h / 5), static_cast<float>(h / 2), static_cast<float>(h / 1.3)};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < total_packages; ++i) {
            const engine::ImmediateGui::Area area{static_cast<float>((i + 1) * offset + i * bwidth), top[row],
                                                  static_cast<float>(bwidth), static_cast<float>(h / 5)};
            const std::string n = std::to_string(i);
            if (row == 0 && gui.button(area, "Asset " + n + "from web")) {
                subscribe();
                startRoutine(m->LoadAsset(i), "AssetsManager::LoadAsset");
            } else if (row == 1 && gui.button(area, "Asset " + n + "from local")) {
                if (m->checkIfExists(i) == CheckResult::downloaded) {
                    subscribe();
                    startRoutine(m->LoadAssetFromLocal(i), "AssetsManager::LoadAssetFromLocal");
                } else {
                    engine::log::debug("Does not exist");
                }
            } else if (row == 2 && gui.button(area, "Delete Asset " + n)) {
                if (m->checkIfExists(i) == CheckResult::downloaded)
                    m->deleteLocalData(i);
                else
                    engine::log::debug("Does not exist");
            }
        }
    }
    // Restored because the flag belongs to the gui and would otherwise stay off for whatever is
    // drawn after the rows.
    gui.enabled = true;
}

void WrapperClass::onDownloaded(const DownloadResultData& result) {
    // Dropped before the result is examined, so after a failure too subscribe can register again.
    if (AssetsManager* m = assMan.get()) m->downloadResultEvent.unsubscribe(subscription_);
    subscription_ = {};
    if (!result.success || !result.asset) {
        engine::log::debug("download failure");
        return;
    }
    engine::instantiate(*result.asset);
    engine::log::debug("download success");
}
