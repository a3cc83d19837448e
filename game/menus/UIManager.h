#pragma once
// The menu scene's screen registry and shared chrome, reached as MenuController::ui_manager.
//
// The top-level screens sit in `MenuScreens`, indexed by ScreenNames, and are switched by name with
// ShowScreen: only their canvases are enabled and disabled, their objects stay active. One bottom
// bar (title, Back, a Next group) serves every screen; Next and Back are bound once per scene start
// and act on whichever screen is current when they are clicked. The chrome also holds two credit
// bars, the credit, gem and level labels, a yes/no confirmation box and the shared colours.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/data/EnumNames.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/OptionsScreenController.h"
#include "game/menus/ScreenType.h"

// The top-level menu screens; the values index UIManager::MenuScreens.
ENGINE_ENUM(ScreenNames, mainmenu = 0, career = 1, drive = 2, permit = 3, setting = 5, community = 6);

class UIManager : public engine::Component {
    ENGINE_COMPONENT(UIManager)

    std::vector<engine::Ref<ScreenType>> MenuScreens;  // indexed by ScreenNames; empty slots allowed
    engine::Ref<ScreenType> currentScreen;             // none before the first switch
    engine::Ref<ScreenType> previousScreen;            // the screen the last switch closed
    ScreenNames _currentScreenNames = ScreenNames::mainmenu;
    ScreenNames _previousScreenNames = ScreenNames::mainmenu;
    engine::Ref<engine::Object> creditBarVertical, creditBarHorizontal;
    engine::Ref<engine::Object> bottomBar;
    engine::Ref<engine::Button> nextB, backB;    // nextB's parent is the Next group
    std::vector<std::string> nextButtonSprites;  // [0] next or begin, [1] buy, [2] get or download
    engine::Ref<engine::Text> bottomBarText;
    engine::Ref<engine::Image> nextButtonImage;
    std::vector<engine::Ref<engine::Text>> creditText;
    std::vector<engine::Ref<engine::Text>> driverLevelText;
    std::vector<engine::Ref<engine::Text>> gemText;
    engine::Ref<OptionsScreenController> optionsScreenController;
    engine::Color sel{0.93f, 0.55f, 0.12f, 1.0f};
    // The unselected colour, shared with the driving scene (the next-task banner's caption,
    // unselected angle buttons), which has no menu manager of its own.
    static inline engine::Color unSel{0.86f, 0.88f, 0.9f, 1.0f};
    engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color dustypink{0.85f, 0.6f, 0.62f, 1.0f};
    engine::Color hudGreen{0.3f, 0.85f, 0.4f, 1.0f};
    engine::Ref<engine::Object> extitContainer;
    engine::Ref<engine::Text> exitcontainerText;
    engine::Ref<engine::Button> exitYes, exitNo;

    // False until the first Init of the process has finished.
    static bool isFirst;

    // Raised after a top-level screen opened (ShowScreen's last step).
    engine::Event<ScreenNames> screenOpened;

    template <class V>
    void fields(V& v) {
        v("MenuScreens", MenuScreens);
        v("_currentScreenNames", _currentScreenNames);
        v("_previousScreenNames", _previousScreenNames);
        v("creditBarVertical", creditBarVertical);
        v("creditBarHorizontal", creditBarHorizontal);
        v("bottomBar", bottomBar);
        v("nextB", nextB);
        v("backB", backB);
        v("nextButtonSprites", nextButtonSprites);
        v("bottomBarText", bottomBarText);
        v("nextButtonImage", nextButtonImage);
        v("creditText", creditText);
        v("driverLevelText", driverLevelText);
        v("gemText", gemText);
        v("optionsScreenController", optionsScreenController);
        v("sel", sel);
        v("grey", grey);
        v("black", black);
        v("dustypink", dustypink);
        v("hudGreen", hudGreen);
        v("extitContainer", extitContainer);
        v("exitcontainerText", exitcontainerText);
        v("exitYes", exitYes);
        v("exitNo", exitNo);
    }

    // On a return to the menu scene later in the process, starts Init on itself.
    void start() override;

    // Disables every screen, waits two frames, binds Next and Back, loads the options and the
    // profile, shows the level and the gems, initialises the gameplay and graphics pages (which adds
    // the option rows and applies the saved quality level), then opens the career screen when a
    // career trip was played last, else the main menu, and sets isFirst.
    engine::Routine Init();
    // Switches the top-level screen: hides both credit bars; closes the current screen (its canvas
    // disabled) and opens `screen` (its canvas enabled). While they run `_currentScreenNames` is
    // already `screen` and `_previousScreenNames` still the name before the call; afterwards both
    // are `screen`. Showing the current screen again closes and reopens it.
    void ShowScreen(ScreenNames screen);
    // The bottom bar's buttons: act on the screen current at click time.
    void onBackButtonPresssed();
    void onNextButtonPressed();
    void OnCreditButtonPressed() {}

    // The yes/no box: sets the question, shows the box and binds Yes and No (their old listeners
    // removed). HideConfirmation hides it.
    void AskConfirmation(const std::string& question, std::function<void()> yes, std::function<void()> no);
    void HideConfirmation();

    // The screen of a name; null when its slot is empty.
    ScreenType* screen(ScreenNames name) const;
    // Escape went down in this frame and `name` is the current top-level screen.
    bool backKeyFor(ScreenNames name) const;
    // As backKeyFor, but the press is taken: it answers true once per frame, so a screen or page
    // reached by that press in the same frame does not act on it again.
    bool takeBackKey(ScreenNames name);
    // A screen has been opened since the scene started.
    bool screenShown() const { return currentScreen.get() != nullptr; }

    // Shows or hides an object of the chrome (nothing when the reference is empty).
    static void show(const engine::Ref<engine::Object>& o, bool shown);
    // The Next group (nextB's parent) shown or hidden.
    void showNextGroup(bool shown);
    // Sets the bottom bar's title to the text of a localisation key.
    void setTitleKey(std::string_view key);
    // Enables or disables the canvas of a screen.
    static void setCanvasEnabled(ScreenType& screen, bool enabled);

  private:
    bool initStarted_ = false;
    long long backKeyTaken_ = -1;  // the frame whose back key press was taken
};
