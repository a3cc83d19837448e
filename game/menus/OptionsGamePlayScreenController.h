#pragma once
// The gameplay page of the settings: one row per gameplay option (Difficulty buttons, then the
// Driving_Control, Rail_Traffic and Speed_Unit toggles); every change is saved at once.
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/menus/ScreenType.h"

// One row of the page: a toggle row when it has a toggle, else a row of choice buttons.
struct GamePlayToggle_Button {
    std::vector<engine::Ref<engine::Toggle>> GamePlayToggle;
    std::vector<engine::Ref<engine::Button>> GamePlayButtons;

    template <class V>
    void fields(V& v) {
        v("GamePlayToggle", GamePlayToggle);
        v("GamePlayButtons", GamePlayButtons);
    }
};

class OptionsGamePlayScreenController : public ScreenType {
    ENGINE_COMPONENT(OptionsGamePlayScreenController)

    std::vector<GamePlayToggle_Button> GamePlay;  // in GamePlayEnumData order

    template <class V>
    void fields(V& v) {
        v("GamePlay", GamePlay);
    }

    void onClose() override {}
    void onOpen() override {}

    // Tops up the saved rows and binds the page (see optionrows::initialise).
    void Init();
    // Toggle m of row k changed: its state becomes the row's, and the options are saved.
    void GampePlaySelection(int k, int m);
    // Button m of row k: it becomes the row's choice, the options are saved, the row recoloured.
    void GamePlayButton(int k, int m);
    // Row k recoloured with button m chosen.
    void Selection_unSelection(int k, int m);
};
