#pragma once
// The settings screen (ScreenNames setting): its pages sit side by side (gameplay, cloud saves,
// language, graphics, indexed by OptionsSubScreenNames); opening it initialises them in the order
// gameplay, cloud, language, graphics. Back shows the main menu; there is no Next.
#include <vector>

#include "game/core/OptionsData.h"
#include "game/menus/ScreenType.h"

enum class OptionsSubScreenNames { Gameplay = 0, Store = 1, language = 2, Graphics = 3 };

class OptionsGamePlayScreenController;
class OptionsGraphicScreenController;
class OptionsLanguageScreenController;
class OptionsStoreScreenController;

class OptionsScreenController : public ScreenType {
    ENGINE_COMPONENT(OptionsScreenController)

    std::vector<engine::Ref<ScreenType>> SubMenuScreens;  // indexed by OptionsSubScreenNames
    engine::Ref<ScreenType> currentSubScreen, previousSubScreen;
    OptionsData optionData;  // the screen's own; never loaded or saved

    template <class V>
    void fields(V& v) {
        v("SubMenuScreens", SubMenuScreens);
    }

    void onClose() override {}
    void onOpen() override;
    void onBackButtonPressed() override;
    void update() override;

    // The gameplay and graphics pages' initialisation (the menu scene's start runs it).
    void InitPages();

    OptionsGamePlayScreenController* gameplayPage() const;
    OptionsStoreScreenController* storePage() const;
    OptionsLanguageScreenController* languagePage() const;
    OptionsGraphicScreenController* graphicsPage() const;
};
