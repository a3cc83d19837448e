/*
 * Ties the graphics rows to the saved options and to the engine's quality settings. Initialising a
 * button row and pressing a button both end in Selection_unSelection, which also works out the
 * recommendation and sets the quality level from the saved list. The shadow toggle takes a
 * separate path through GraphicsSelection, which saves the state and sets the shadows at once.
 */
#include "game/menus/OptionsGraphicScreenController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/QualitySettings.h"
#include "engine/services/Device.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/menus/MenuController.h"
#include "game/menus/OptionRows.h"

ENGINE_REGISTER_COMPONENT(OptionsGraphicScreenController)

void OptionsGraphicScreenController::Initialize() {
    optionrows::initialise(
        MainController::optionData->graphicsData, graphics, &GraphicsData::graphicsToggle,
        &GraphicsData::graphicsButton, &GraphicsToggle_Button::GraphicsToggle,
        &GraphicsToggle_Button::GraphicsButtons,
        {[this](int k, int m) { GraphicsSelection(k, m); }, [this](int k, int m) { GraphicsButton(k, m); },
         [this](int k, int m) { Selection_unSelection(k, m); }},
        "graphics");
}

void OptionsGraphicScreenController::GraphicsButton(int k, int m) {
    MainController::optionData->graphicsData.at(static_cast<std::size_t>(k)).graphicsButton = m;
    (void)MainController::optionData->SerializedOptionsData();
    // The quality level is read back from the saved rows, not from m, so the store above has to
    // come first: button 2 of row 0 gives level 2.
    Selection_unSelection(k, m);
}

void OptionsGraphicScreenController::GraphicsSelection(int k, int m) {
    auto& row = MainController::optionData->graphicsData.at(static_cast<std::size_t>(k));
    row.graphicsToggle =
        graphics.at(static_cast<std::size_t>(k)).GraphicsToggle.at(static_cast<std::size_t>(m))->isOn();
    (void)MainController::optionData->SerializedOptionsData();
    // Without game data the hour counts as 8.0, inside the 6 to 20 window, so the toggle alone
    // decides. With the toggle off, hour 20.0 gives All and 20.5 gives Disable; with it on, the
    // result is Disable at any hour.
    const float hour = Game::gameData ? Game::gameData->timer : 8.0f;
    engine::QualitySettings::of(world()).shadows =
        shadowsWanted(row.graphicsToggle, hour) ? engine::ShadowQuality::All : engine::ShadowQuality::Disable;
}

void OptionsGraphicScreenController::Selection_unSelection(int k, int m) {
    if (const UIManager* ui = MenuController::ui_manager.get())
        optionrows::recolour(graphics.at(static_cast<std::size_t>(k)).GraphicsButtons, m, ui->sel, ui->unSel,
                             [](const engine::Object& b) { return optionrows::captionOf(b, 2); });
    const int memory = engine::Device::current().facts().graphicsMemoryMB;
    for (std::size_t i = 0; i < Range.size(); ++i) {
        if (i < Status.size())
            if (engine::Image* marker = Status[i].get()) marker->object().setActive(false);
        if (engine::Text* t = recommendedGraphics.get())
            t->text = "Device Graphic Memory: " + std::to_string(memory) + " MB";
        // The last entry reached wins, so the thresholds need to rise: with 1000, 2000 and 4000
        // and a device at 3000, index 1 stays. Below every threshold, Statusid and the setting
        // text keep their earlier values.
        if (memory >= Range[i]) {
            Statusid = static_cast<int>(i);
            if (engine::Text* t = recommendedSetting.get())
                t->text = "Recommended Setting: " + (i < description.size() ? description[i] : std::string());
        }
    }
    if (Statusid >= 0 && Statusid < static_cast<int>(Status.size()))
        if (engine::Image* marker = Status[static_cast<std::size_t>(Statusid)].get())
            marker->object().setActive(true);
    const auto& rows = MainController::optionData->graphicsData;
    if (!rows.empty()) engine::QualitySettings::of(world()).setQualityLevel(rows[0].graphicsButton, true);
}
