#pragma once
// The language page of the settings: one button per language file (each with its label
// "permitButtonName" beside it) and Confirm, which loads the chosen language and saves the options.
// After a change of language the bottom bar's title reads "VLM_settings".
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "game/menus/ScreenType.h"

class OptionsData;

class OptionsLanguageScreenController : public ScreenType {
    ENGINE_COMPONENT(OptionsLanguageScreenController)

    std::vector<engine::Ref<engine::Button>> Language;  // in LocalizationManager::languageName order
    engine::Ref<engine::Button> confirm;

    template <class V>
    void fields(V& v) {
        v("Language", Language);
        v("confirm", confirm);
    }

    void onClose() override {}
    void onOpen() override {}
    void onDestroy() override;

    // Binds Confirm and the language buttons, marks the saved language and follows LangChanged
    // (subscribed once however often the page is initialised).
    void Initialize();
    // Picks language k in memory and recolours the buttons.
    void LanguageSelection(int k);
    void ChangeButtonColor(int j);
    // Loads the picked language's texts (a routine on this page) and saves the options.
    void ConfirmSelection();
    // Sets the bottom bar's title from "VLM_settings".
    void LanguageChanged();

    // The saved language as an index of the language list: one outside the list (-1 for none chosen
    // yet, or a stale index) reads as 0, in memory, with a log line.
    static int checkedLanguage(OptionsData& options, std::size_t languages);

  private:
    engine::Subscription langChanged_;
};
