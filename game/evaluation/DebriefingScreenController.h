#pragma once
// The debriefing's frame (scene 3, on the object "Debriefing"): the header with the outcome, the
// profile's driver level, credits and gems, the page of three stages that slides up one page per
// stage (page n is in view when the stage parent stands at n × 960), and the Next and main-menu
// buttons. Enter presses whichever of the two shows. Leaving saves the profile and the permits and
// opens the menus.
//
// Everything the stages read of the finished trip is in the scenario record (Game::gameData) and
// the app-wide registry: the driving scene is gone by now.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ScreenType.h"

enum class DebriefingSubScreenNames { Stage1 = 0, Stage2 = 1, Stage3 = 2 };

class DebriefingScreenController : public ScreenType {
    ENGINE_COMPONENT(DebriefingScreenController)
  public:
    static constexpr float kPageHeight = 960.0f;
    static constexpr float kSlideSpeed = 3000.0f;  // units per second

    DebriefingSubScreenNames debriefSubScreenNames = DebriefingSubScreenNames::Stage1;
    std::vector<engine::Ref<ScreenType>> SubMenuScreens;  // by DebriefingSubScreenNames
    engine::Ref<ScreenType> currentSubScreen;
    engine::Ref<ScreenType> previousSubScreen;
    engine::Ref<engine::Object> stageParentGO;
    engine::Ref<engine::Object> container;
    engine::Ref<engine::Button> NextB;
    engine::Ref<engine::Button> MainMenuB;
    engine::Ref<engine::Text> resultText;
    engine::Ref<engine::Image> resultIcon;
    std::vector<std::string> resultIcons;  // 0 completed, 1 failed
    engine::Ref<engine::Text> totalCredits;
    engine::Ref<engine::Text> driverLevel;
    engine::Ref<engine::Text> gemLevel;
    float totalScore = 0.0f;
    bool isover = false;

    void Initialize();
    void ShowSubScreen(DebriefingSubScreenNames stage);
    void onNextButtonPressed() override;
    void onMainMenuButtonPressed();
    engine::Routine NextPageButton(int multiply);
    // Enter presses the Next or the main-menu button, whichever shows.
    void update() override;

    // Shows one of the two buttons (through its parent object) and hides the other.
    void showNext(bool next);
    // The header's three numbers.
    void setHeader(int level, int credits, int gems);
    // The stage parent's height (the page slide's coordinate).
    float pageHeight() const;
    void setPageHeight(float y);

    static float Remap(float value, float from1, float to1, float from2, float to2);

    template <class V>
    void fields(V& v) {
        v("debriefSubScreenNames", debriefSubScreenNames);
        v("SubMenuScreens", SubMenuScreens);
        v("currentSubScreen", currentSubScreen);
        v("previousSubScreen", previousSubScreen);
        v("stageParentGO", stageParentGO);
        v("container", container);
        v("NextB", NextB);
        v("MainMenuB", MainMenuB);
        v("resultText", resultText);
        v("resultIcon", resultIcon);
        v("resultIcons", resultIcons);
        v("totalCredits", totalCredits);
        v("driverLevel", driverLevel);
        v("gemLevel", gemLevel);
        v("totalScore", totalScore);
        v("isover", isover);
    }
};
