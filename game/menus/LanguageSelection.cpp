/*
 * Lets the player pick a language and puts the choice into use. The choice is kept in the shared
 * MainController::optionData, not in this class: Initiate sets it to 0 and binds the buttons, a
 * click overwrites it and repaints the row, and Confirm reads it back, starts loading the text,
 * saves the options and drops awaitingResponse.
 */
#include "game/menus/LanguageSelection.h"

#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "game/core/FeatureManager.h"
#include "game/core/GooglePlayService.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/menus/OptionRows.h"
#include "game/menus/OptionsLanguageScreenController.h"

ENGINE_REGISTER_COMPONENT(LanguageSelection)

void LanguageSelection::Initiate() {
    try {
        MainController::optionData->language = 0;
        awaitingResponse = true;
        if (engine::Object* panel = container.get()) panel->setActive(true);
        for (std::size_t k = 0; k < Language.size(); ++k) {
            if (engine::Button* b = Language[k].get()) {
                // Cleared first, so that a second Initiate does not leave two handlers on the
                // button and run each click twice.
                b->onClick.clear();
                b->onClick.subscribe(this, [this, k] { LanguageSelectionFunc(static_cast<int>(k)); });
            }
        }
        if (engine::Button* c = confirm.get()) {
            c->onClick.clear();
            c->onClick.subscribe(this, [this] { ConfirmLanguageSelection(); });
        }
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

void LanguageSelection::LanguageSelectionFunc(int k) {
    MainController::optionData->language = k;
    ChangeButtonColor(k);
}

// The row is reset with no button chosen (-1) because recolour would give a chosen label white
// text. The picked button is then painted by hand, with unSel for its label.
void LanguageSelection::ChangeButtonColor(int k) {
    // The picked label takes the picker's unSel colour, as the picker has always drawn it.
    optionrows::recolour(Language, -1, sel, unSel, [](const engine::Object& b) {
        return optionrows::captionOf(b, std::string("permitButtonName"));
    });
    // Tested after the reset, so an index outside the row leaves all the buttons in their
    // unselected colours.
    if (k < 0 || k >= static_cast<int>(Language.size()) || !Language[static_cast<std::size_t>(k)]) return;
    const engine::Button& b = *Language[static_cast<std::size_t>(k)];
    if (auto* image = b.getComponent<engine::Image>()) image->color = sel;
    if (engine::Text* t = optionrows::captionOf(b.object(), std::string("permitButtonName")))
        t->color = unSel;
}

void LanguageSelection::ConfirmLanguageSelection() {
    if (MainController::optionData->language == -1) {
        if (GooglePlayService* services = MainController::googlePlayService.get())
            services->MessageToast("Please select any other language.");
        return;
    }
    if (LocalizationManager* words = LocalizationManager::instance.get()) {
        const int language = OptionsLanguageScreenController::checkedLanguage(*MainController::optionData,
                                                                              words->languageName.size());
        // Nothing here waits for this routine: the options are saved and awaitingResponse is
        // cleared whether or not the text has finished loading.
        startRoutine(words->LoadLocalizedText(words->languageName[static_cast<std::size_t>(language)]),
                     "LocalizationManager::LoadLocalizedText");
    }
    (void)MainController::optionData->SerializedOptionsData();
    awaitingResponse = false;
}
