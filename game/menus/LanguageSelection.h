#pragma once
// A first-run language picker: the language buttons (each with its "permitButtonName" label beside
// it), Confirm and the panel. The start-up does not show it; when shown, Initiate sets it up and
// the start-up waits while `awaitingResponse` is set.
#include <vector>

#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "game/menus/ScreenType.h"

class LanguageSelection : public ScreenType {
    ENGINE_COMPONENT(LanguageSelection)

    engine::Color sel{0.93f, 0.55f, 0.12f, 1.0f};
    engine::Color unSel{0.86f, 0.88f, 0.9f, 1.0f};
    std::vector<engine::Ref<engine::Button>> Language;  // in LocalizationManager::languageName order
    engine::Ref<engine::Button> confirm;
    engine::Ref<engine::Object> container;
    bool awaitingResponse = false;

    template <class V>
    void fields(V& v) {
        v("sel", sel);
        v("unSel", unSel);
        v("Language", Language);
        v("confirm", confirm);
        v("container", container);
    }

    // Language 0 picked, the panel shown, the buttons bound; sets awaitingResponse.
    void Initiate();
    void LanguageSelectionFunc(int k);
    void ChangeButtonColor(int k);
    // With no language picked (-1): the toast "Please select any other language." only. Otherwise
    // loads the language, saves the options and clears awaitingResponse.
    void ConfirmLanguageSelection();
};
