/*
 * Connects the gameplay rows to the shared row code: Init hands over the saved list, the page and
 * three callbacks, and the widgets then call back with a row and an index. The two change handlers
 * write to the shared options and save them, while recolouring only repaints, so it can also run
 * during initialisation without saving anything.
 */
#include "game/menus/OptionsGamePlayScreenController.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/menus/MenuController.h"
#include "game/menus/OptionRows.h"

ENGINE_REGISTER_COMPONENT(OptionsGamePlayScreenController)

void OptionsGamePlayScreenController::Init() {
    optionrows::initialise(
        MainController::optionData->gamePlayData, GamePlay, &GamePlayData::gamePlayToggle,
        &GamePlayData::gamePlayButton, &GamePlayToggle_Button::GamePlayToggle,
        &GamePlayToggle_Button::GamePlayButtons,
        {[this](int k, int m) { GampePlaySelection(k, m); }, [this](int k, int m) { GamePlayButton(k, m); },
         [this](int k, int m) { Selection_unSelection(k, m); }},
        "gameplay");
}

void OptionsGamePlayScreenController::GampePlaySelection(int k, int m) {
    auto& rows = MainController::optionData->gamePlayData;
    const auto& toggles = GamePlay.at(static_cast<std::size_t>(k)).GamePlayToggle;
    // A row keeps one state however many toggles it holds, so the toggle changed last decides it.
    rows.at(static_cast<std::size_t>(k)).gamePlayToggle = toggles.at(static_cast<std::size_t>(m))->isOn();
    (void)MainController::optionData->SerializedOptionsData();
}

void OptionsGamePlayScreenController::GamePlayButton(int k, int m) {
    MainController::optionData->gamePlayData.at(static_cast<std::size_t>(k)).gamePlayButton = m;
    (void)MainController::optionData->SerializedOptionsData();
    // The choice is already stored and saved here, so it is kept even when there is no UI manager
    // to take the colours from.
    Selection_unSelection(k, m);
}

void OptionsGamePlayScreenController::Selection_unSelection(int k, int m) {
    const UIManager* ui = MenuController::ui_manager.get();
    if (!ui) return;
    optionrows::recolour(GamePlay.at(static_cast<std::size_t>(k)).GamePlayButtons, m, ui->sel, ui->unSel,
                         [](const engine::Object& b) { return optionrows::captionOf(b, 2); });
}
