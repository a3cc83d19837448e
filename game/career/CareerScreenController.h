#pragma once
// The career screen (ScreenNames career): a generation pass of career scenarios on every open, then
// three pages switched inside the screen: the scenario map, the driver profile and the confirmation
// page. A side panel with three tabs leads to the map, the profile and the permit shop; the panel
// moves into the shop while the shop shows and comes back on the next open. Back on a page returns
// to the map; Back on the map asks whether to quit to the main menu.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/career/CareerLevelGeneration.h"
#include "game/career/CareerSubScreenNames.h"
#include "game/menus/ScreenType.h"

class AgendaController;
class CareerGeneration;
class SimulationData;

class CareerScreenController : public ScreenType {
    ENGINE_COMPONENT(CareerScreenController)

    std::vector<engine::Ref<engine::Button>> careerCategoryButtons;  // [0] map, [1] profile, [2] permit shop
    std::vector<engine::Ref<ScreenType>> SubMenuScreens;             // indexed by CareerSubScreenNames
    engine::Ref<::CareerLevelGeneration> CareerLevelGeneration;
    engine::Ref<ScreenType> currentSubScreen;
    engine::Ref<ScreenType> previousSubScreen;
    engine::Ref<CareerGeneration> careerGeneration;
    std::shared_ptr<SimulationData> currentScenario;  // the scenario selected on the map
    engine::Ref<::AgendaController> agendaController;
    CareerSubScreenNames currentCareerSubMenu = CareerSubScreenNames::map;
    engine::Ref<engine::Object> containerMap_Con;
    engine::Ref<engine::RectTransform> sideSelection;
    engine::Ref<engine::Object> container;

    // Set by the permit shop's profile tab: the next open shows the profile page.
    static bool fromPermit;

    template <class V>
    void fields(V& v) {
        v("careerCategoryButtons", careerCategoryButtons);
        v("SubMenuScreens", SubMenuScreens);
        v("CareerLevelGeneration", CareerLevelGeneration);
        v("containerMap_Con", containerMap_Con);
        v("sideSelection", sideSelection);
        v("container", container);
    }

    // While the screen exists, a successful sign-in reaches its profile page (ProfileLeaderboardHook).
    void awake() override;
    void onDestroy() override;
    void onOpen() override;
    void onClose() override {}
    void onBackButtonPressed() override;
    // Always the map page's Next (the Next group is hidden on the other pages).
    void onNextButtonPressed() override;
    void update() override;

    void ShowSubScreen(CareerSubScreenNames page);
    void ChangeButtonColor(int j);
    void ButtonClicked(int i);
    void AskConfirmation(int x);

    // The page of a name; null when its slot is empty.
    ScreenType* page(CareerSubScreenNames name) const;
    // The side panel put back on this screen (or moved under another parent) at a position.
    void placeSidePanel(engine::Object* parent, float x, float y);

    // The app's career screen, when the menu scene has one.
    static CareerScreenController* instance();
    static void reset() { fromPermit = false; }
};
