#pragma once
// The free-drive screen (ScreenNames drive): it hosts the seven set-up pages, one after the other,
// with a column of tabs, one per page. Next and Back of the bottom bar go to the page shown, with
// the choices saved first; a page asks for another through ButtonClicked, whose conditions on the
// scenario record keep the player from skipping a step. Coming back from the permit shop reopens
// the page that sent the player there.
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/DriveSubScreenNames.h"
#include "game/menus/ScreenType.h"

class DriveRouteController;

class DriveScreenController : public ScreenType {
    ENGINE_COMPONENT(DriveScreenController)

    static constexpr float kHighlightX = -743.0f;  // the tab highlight's local x

    engine::Ref<engine::RectTransform> bgSlider;                    // the highlight behind the tab shown
    std::vector<engine::Ref<engine::Button>> DriveCategoryButtons;  // the tabs, in page order
    std::vector<engine::Ref<ScreenType>> SubMenuScreens;            // indexed by DriveSubScreenNames
    engine::Ref<ScreenType> currentSubScreen;
    engine::Ref<ScreenType> previousSubScreen;
    DriveSubScreenNames driveSubScreenNames = DriveSubScreenNames::train;
    bool isAvailable = false;  // the page's selection can be used now
    int previousValue = 0;     // the tab last honoured

    template <class V>
    void fields(V& v) {
        v("bgSlider", bgSlider);
        v("DriveCategoryButtons", DriveCategoryButtons);
        v("SubMenuScreens", SubMenuScreens);
    }

    void onOpen() override;
    void onClose() override {}
    void onNextButtonPressed() override;
    void onBackButtonPressed() override;
    void update() override;

    // A page asks for page i: shown when its condition on the scenario record holds.
    void ButtonClicked(int i);
    // Shows page i without any condition and records it as the page shown last.
    void Redirect(int i);
    void ShowSubScreen(DriveSubScreenNames page);
    // A click on tab i.
    void IsavailbleCat(int i);
    bool isavailable(int) const { return isAvailable; }
    void ButtonSelection(int k);
    static void ButtonSelection(engine::Button& button);
    static void ButtonUnSelection(engine::Button& button);
    void ColorifyPreviousButtons(int j);
    // A list card chosen or not: its button's colour and its name's (white on the chosen one).
    static void markCard(engine::Button* button, engine::Text* name, bool chosen);

    // The page of a value; null when its slot is empty.
    ScreenType* page(DriveSubScreenNames name) const;
    DriveRouteController* routePage() const;
    // Shows or hides tab k.
    void showTab(int k, bool shown);
};
