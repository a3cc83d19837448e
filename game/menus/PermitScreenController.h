#pragma once
// The permit shop (top-level screen `permit`): one tab per permit category, a grid of the
// category's permits with a status mark on each, and the permit card of the selected one. The last
// category and, per category, the last grid position are stored preferences. Back returns to the
// screen `previousScreenValue` names; while the install queue downloads, tabs, grid and Back are
// refused.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "game/core/Permit.h"
#include "game/menus/PermitButtonData.h"
#include "game/menus/PermitSquareController.h"
#include "game/menus/ScreenType.h"

class PermitScreenController : public ScreenType {
    ENGINE_COMPONENT(PermitScreenController)

    // Where Back returns: 0 main menu, 1 or 3 career, 2 free drive; any other value stays.
    static int previousScreenValue;
    // The shop is showing.
    static bool ispermit;

    std::vector<engine::Ref<engine::Button>> permitCategories;  // tab i: PermitCategory i
    engine::Ref<engine::Object> contentArea;                    // the grid
    engine::Ref<PermitButtonData> sample;                       // the grid button template
    std::vector<engine::Ref<PermitButtonData>> permitButtons;   // the grid, in order
    std::vector<Permit*> temp_sample;                           // entry k: the permit of button k
    PermitCategory currentCategory = PermitCategory::Feature;
    engine::Ref<Permit> currentPermit;
    int currentPermitButton = 0;
    // [0] locked, [1] can be unlocked now, [2] owned with content to download, [3] owned and
    // usable, [4] prerequisite owned, [5] prerequisite not owned.
    std::vector<std::string> statusStates;
    engine::Color permitGrey{0.86f, 0.88f, 0.9f, 1.0f};
    engine::Ref<engine::Object> whiteBG, yellowBG;
    engine::Ref<engine::Object> careerTabs;                          // the career side tabs' panel
    std::vector<engine::Ref<engine::Button>> careerCategoryButtons;  // 0 map, 1 profile, 2 shop
    engine::Ref<PermitSquareController> psController;

    template <class V>
    void fields(V& v) {
        v("permitCategories", permitCategories);
        v("contentArea", contentArea);
        v("sample", sample);
        v("statusStates", statusStates);
        v("permitGrey", permitGrey);
        v("whiteBG", whiteBG);
        v("yellowBG", yellowBG);
        v("careerTabs", careerTabs);
        v("careerCategoryButtons", careerCategoryButtons);
        v("psController", psController);
    }

    void onOpen() override;
    void onClose() override {}
    void onBackButtonPressed() override;
    void update() override;

    void ChangePermitCategory(int type);
    void PermitButtonClicked(int clickedPermit, bool isclicked);
    void PermitStatus(int _permitValue, const std::vector<engine::Ref<PermitButtonData>>& buttonData);
    bool isStateCheck(const Permit& permit_sample) const;
    void RefreshButtonColor(int k);
    void ButtonClicked(int i);
    void Selection(int k);
    // The grid index of the first button whose permit has the id; -1 when none.
    int buttonOf(int permitId) const;
    // The career screen lends its side panel's tabs for the next opening (its permits tab): they
    // stand for the shop's own row until the career screen takes them back.
    void borrowCareerSidePanel(std::vector<engine::Ref<engine::Button>> tabs);
    // How far the grid moves right in the career look, clear of the side panel (layout units).
    static constexpr float kCareerStrip = 300.0f;
    // Opens the shop on a permit (the permit manager's OpenPermitController).
    static void OpenOn(PermitCategory category, int permitId);
    // The shop of the menu scene, when there is one.
    static PermitScreenController* current();

    // The stored preference keys.
    static constexpr const char* kCategoryKey = "lastClickedPermitCategory";
    static std::string permitKey(int category) { return "lastClickedPermit" + std::to_string(category); }

    static void reset() {
        previousScreenValue = 0;
        ispermit = false;
    }

    // The status colours.
    static inline const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static inline const engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
    static inline const engine::Color kYellow{1.0f, 0.9215686f, 0.0156863f, 1.0f};

  private:
    std::vector<engine::Ref<engine::Button>> ownCareerButtons_;
    bool borrowed_ = false;
    bool gridPlaced_ = false;
    float gridX_ = 0.0f;
    void placeGrid(bool white);
    void buildGrid();
    void _PermitStatus(const std::vector<engine::Ref<PermitButtonData>>& buttonData);
    void markButton(PermitButtonData& button, int sprite, engine::Color colour);
};
