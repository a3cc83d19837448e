/*
 * Keeps the picked language in the shared options and loads its texts only on confirmation. A
 * button press changes the index in memory and the colours; ConfirmSelection checks the index
 * again, starts the loading routine and saves the options. The LangChanged subscription is kept
 * across repeated initialisation and dropped in onDestroy.
 */
#include "game/menus/OptionsLanguageScreenController.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/menus/MenuController.h"
#include "game/menus/OptionRows.h"

ENGINE_REGISTER_COMPONENT(OptionsLanguageScreenController)

int OptionsLanguageScreenController::checkedLanguage(OptionsData& options, std::size_t languages) {
    // The negative test comes first, so the cast to an unsigned size sees only values from 0 up.
    // With 5 languages a saved 7 is logged and becomes 0, while -1 becomes 0 silently.
    if (options.language < 0 || static_cast<std::size_t>(options.language) >= languages) {
        if (options.language != -1)
            engine::log::warning("the saved language " + std::to_string(options.language) +
                                 " is not one of the " + std::to_string(languages) +
                                 " languages; reading it as 0");
        options.language = 0;
    }
    return options.language;
}

void OptionsLanguageScreenController::Initialize() {
    if (engine::Button* c = confirm.get()) {
        c->onClick.clear();
        c->onClick.subscribe(this, [this] { ConfirmSelection(); });
    }
    for (std::size_t k = 0; k < Language.size(); ++k) {
        if (engine::Button* b = Language[k].get()) {
            b->onClick.clear();
            b->onClick.subscribe(this, [this, k] { LanguageSelection(static_cast<int>(k)); });
        }
    }
    const LocalizationManager* words = LocalizationManager::instance.get();
    // Without a localisation manager the number of buttons serves as the limit for the saved
    // index.
    const std::size_t languages = words ? words->languageName.size() : Language.size();
    LanguageSelection(checkedLanguage(*MainController::optionData, languages));
    // The button listeners are cleared before each binding, but here the handle is tested instead;
    // a second subscription would run LanguageChanged twice per event.
    if (!langChanged_)
        langChanged_ = LocalizationManager::LangChanged.subscribe(this, [this] { LanguageChanged(); });
}

void OptionsLanguageScreenController::onDestroy() {
    if (langChanged_) LocalizationManager::LangChanged.unsubscribe(langChanged_);
    langChanged_ = {};
}

void OptionsLanguageScreenController::LanguageSelection(int k) {
    MainController::optionData->language = k;
    ChangeButtonColor(k);
}

void OptionsLanguageScreenController::ChangeButtonColor(int j) {
    const UIManager* ui = MenuController::ui_manager.get();
    if (!ui) return;
    optionrows::recolour(Language, j, ui->sel, ui->unSel, [](const engine::Object& b) {
        return optionrows::captionOf(b, std::string("permitButtonName"));
    });
}

void OptionsLanguageScreenController::ConfirmSelection() {
    LocalizationManager* words = LocalizationManager::instance.get();
    if (words) {
        // The index may come from a button's position, so it is checked against the language list
        // before it is used as a subscript: with 5 languages, a sixth button's index 5 reads as 0.
        const int language = checkedLanguage(*MainController::optionData, words->languageName.size());
        startRoutine(words->LoadLocalizedText(words->languageName[static_cast<std::size_t>(language)]),
                     "LocalizationManager::LoadLocalizedText");
    }
    (void)MainController::optionData->SerializedOptionsData();
}

void OptionsLanguageScreenController::LanguageChanged() {
    if (UIManager* ui = MenuController::ui_manager.get()) ui->setTitleKey("VLM_settings");
}
