/*
 * Binds the cloud-save buttons and fills the download list from the catalogue. The sign-in service
 * and the catalogue are looked up when a button is pressed, not when it is bound, so the page can
 * be initialised before they exist.
 */
#include "game/menus/OptionsStoreScreenController.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/AllAssetManager.h"
#include "game/core/GooglePlayService.h"
#include "game/core/MainController.h"

ENGINE_REGISTER_COMPONENT(OptionsStoreScreenController)
ENGINE_REGISTER_COMPONENT(OptionsSupportScreenController)

namespace {
// A null button is skipped. Clearing before subscribing keeps one handler on the button however
// often the page is initialised.
template <class F>
void bind(engine::Button* button, ScreenType* page, F handler) {
    if (!button) return;
    button->onClick.clear();
    button->onClick.subscribe(page, std::move(handler));
}
}  // namespace

void OptionsStoreScreenController::Initialize() {
    bind(signIn.get(), this, [this] {
        if (GooglePlayService* services = MainController::googlePlayService.get())
            startRoutine(services->SignIn(), "GooglePlayService::SignIn");
    });
    bind(loadGame.get(), this, [] { GooglePlayService::LoadGame(); });
    bind(saveGame.get(), this, [] { GooglePlayService::SaveGame(); });
    bind(downloads.get(), this, [this] { OpenDownloads(); });
}

void OptionsStoreScreenController::OpenDownloads() {
    DownloadList* list = downloadList.get();
    AllAssetManager* catalogue = MainController::allAssetManager.get();
    // A list that is already open is left as it is, since the rebuild below would empty it while
    // it is shown.
    if (!list || !catalogue || list->isOpen()) return;
    list->assetsList.clear();
    for (AssetBundleClass* entry : catalogue->entries())
        if (entry->downloadState != DownloadState::built_in && !entry->isOnDevice())
            list->assetsList.emplace_back(entry);
    list->DrawScreen();
}
