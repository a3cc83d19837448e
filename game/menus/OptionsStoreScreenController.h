#pragma once
// The cloud-save page of the settings (sign-in, load, save) and the support page. The cloud page's
// buttons come with the online services; until then the page binds nothing.
#include "engine/ui/Button.h"
#include "game/menus/ScreenType.h"

class OptionsStoreScreenController : public ScreenType {
    ENGINE_COMPONENT(OptionsStoreScreenController)

    engine::Ref<engine::Button> signIn, loadGame, saveGame;

    template <class V>
    void fields(V& v) {
        v("signIn", signIn);
        v("loadGame", loadGame);
        v("saveGame", saveGame);
    }

    void Initialize() {}
};

class OptionsSupportScreenController : public ScreenType {
    ENGINE_COMPONENT(OptionsSupportScreenController)

    template <class V>
    void fields(V&) {}
};
