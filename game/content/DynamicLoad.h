#pragma once
// The loading screen and the only scene switcher: the component of a copy of the built-in template
// "Assets/LoadingScreen", registered by the boot as MainController::dynamicLoad and kept for the
// whole process. Scenes 1 and 3 load at once; scene 2 loads behind the loading screen, whose bar
// moves from 0 % to 100 % in steps of 10 %, one per frame, the load starting at 50 %. The screen
// stays up until the scene's own code closes it.
//
// The panel covers the whole screen above the scenes' canvases (the canvas holding it draws at
// order kCanvasOrder or later) and takes every click while it is shown.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class World;
}

class DynamicLoad : public engine::Component {
    ENGINE_COMPONENT(DynamicLoad)
  public:
    static constexpr const char* templatePath = "Assets/LoadingScreen";
    static constexpr int kCanvasOrder = 100;
    static constexpr int kTipCount = 5;
    // The loading tips in English; the language files hold them as "VLM_LoadingTip1" to "VLM_LoadingTip5".
    static constexpr const char* kTips[kTipCount] = {
        "Loco Permits and Location Permits can be unlocked using gems.",
        "Completion of every career scenario earns you XP which helps increase your Driver Level.",
        "Drive allows you to completely customize your scenario.",
        "If you run out of credits, watch an ad to play a career scenario.",
        "Signing into Google Play Games allows your progress to be saved to leaderboard."};

    engine::Ref<engine::Object> container;  // the panel; active while the loading screen shows
    // Caption keys of the boot, by caption number.
    std::vector<std::string> LoadDescription = {
        "VLM_Init", "VLM_Setup", "VLM_AssignVer", "VLM_HandlingAsset", "", "VLM_Loading", ""};
    std::vector<std::string> loadingPhrases;  // the tips, written by Initialize
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Text> progressPercent;
    engine::Ref<engine::Text> loadingDescription;  // the caption line: a boot caption or a tip

    template <class V>
    void fields(V& v) {
        v("container", container);
        v("LoadDescription", LoadDescription);
        v("loadingPhrases", loadingPhrases);
        v("progressBar", progressBar);
        v("progressPercent", progressPercent);
        v("loadingDescription", loadingDescription);
    }

    void awake() override;

    // Writes the tips in the language shown (the English ones where no language file is loaded or
    // it lacks a tip), sets the bar to 0 and its text to "0%", blanks the caption and shows the
    // loading screen.
    void Initialize();
    // 1 and 3 load at once; 2 resets and shows the loading screen, saves the profile, sets the
    // menus' chrome for a drive, shows a random tip and starts LoadRoutine(2, 5); any other number
    // does nothing. A failure closes the loading screen before it goes to the crash report, and a
    // failure inside a drive (no menus underneath) ends the drive.
    void OpenScene(int scene);
    // Hides the loading screen when it is shown.
    void CloseLoadingScreen();
    // One frame per step i = 0 to 10: the bar at i / 10, its text "i0%", the load of `sceneIndex`
    // at step `switchValue`.
    engine::Routine LoadRoutine(int sceneIndex, int switchValue);

    // The caption shows the translation of LoadDescription[n] (nothing for a number out of range).
    void showCaption(int n);
    bool isShowing() const;

    // A drive that cannot go on: `reason` becomes Game::failure and the log's error, the loading
    // screen closes, a one-button dialog tells the reason and the menu scene opens.
    static void failDrive(engine::World& world, const std::string& reason);

    // Registers the built-in template (once; again after Resources::reset).
    static void registerTemplate();
};
