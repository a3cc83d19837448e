#pragma once
// The graphics page of the settings: the quality buttons (the engine quality level of that index)
// and the shadow toggle, with the recommendation from the device's graphics memory. Recolouring a
// row refreshes the recommendation and applies the quality level of row 0's choice.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menus/ScreenType.h"

struct GraphicsToggle_Button {
    std::vector<engine::Ref<engine::Toggle>> GraphicsToggle;
    std::vector<engine::Ref<engine::Button>> GraphicsButtons;

    template <class V>
    void fields(V& v) {
        v("GraphicsToggle", GraphicsToggle);
        v("GraphicsButtons", GraphicsButtons);
    }
};

class OptionsGraphicScreenController : public ScreenType {
    ENGINE_COMPONENT(OptionsGraphicScreenController)

    std::vector<GraphicsToggle_Button> graphics;     // in graphicsType order
    std::vector<int> Range;                          // graphics-memory thresholds, MB
    std::vector<std::string> description;            // one recommendation per threshold
    std::vector<engine::Ref<engine::Image>> Status;  // one marker per threshold
    engine::Ref<engine::Text> recommendedGraphics, recommendedSetting;
    int Statusid = 0;

    template <class V>
    void fields(V& v) {
        v("graphics", graphics);
        v("Range", Range);
        v("description", description);
        v("Status", Status);
        v("recommendedGraphics", recommendedGraphics);
        v("recommendedSetting", recommendedSetting);
        v("Statusid", Statusid);
    }

    void onClose() override {}
    void onOpen() override {}

    // Tops up the saved rows and binds the page; recolouring applies the saved quality level.
    void Initialize();
    void GraphicsSelection(int k, int m);
    void GraphicsButton(int k, int m);
    void Selection_unSelection(int k, int m);
    // The shadows the engine gets when the shadow toggle reads `on` at start hour `hour`.
    static bool shadowsWanted(bool on, float hour) { return !on && hour >= 6.0f && hour <= 20.0f; }
};
