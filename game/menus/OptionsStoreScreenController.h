#pragma once
// The cloud-save page of the settings: Sign in (the game-services sign-in routine, run on the page),
// Load and Save (one cloud pass each), and Downloads, which opens the download list of the packages
// not on the device. The support page has no behaviour.
#include "engine/ui/Button.h"
#include "game/content/DownloadList.h"
#include "game/menus/ScreenType.h"

class OptionsStoreScreenController : public ScreenType {
    ENGINE_COMPONENT(OptionsStoreScreenController)

    engine::Ref<engine::Button> signIn, loadGame, saveGame, downloads;
    engine::Ref<DownloadList> downloadList;

    template <class V>
    void fields(V& v) {
        v("signIn", signIn);
        v("loadGame", loadGame);
        v("saveGame", saveGame);
        v("downloads", downloads);
        v("downloadList", downloadList);
    }

    // Binds each button to its one handler (every earlier listener removed).
    void Initialize();
    // Gives the download list the catalogue's entries that are not on the device and opens it.
    void OpenDownloads();
};

class OptionsSupportScreenController : public ScreenType {
    ENGINE_COMPONENT(OptionsSupportScreenController)

    template <class V>
    void fields(V&) {}
};
