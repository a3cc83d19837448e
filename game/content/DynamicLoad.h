#pragma once
// The loading screen and the only scene switcher: the component of a copy of the built-in template
// "Assets/LoadingScreen", registered by the boot as MainController::dynamicLoad and kept for the
// whole process. Scenes 1 and 3 load at once; scene 2 loads behind the loading screen, whose bar
// moves from 0 % to 100 % in steps of 10 %, one per frame, the load starting at 50 %.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class DynamicLoad : public engine::Component {
    ENGINE_COMPONENT(DynamicLoad)

    static constexpr const char* templatePath = "Assets/LoadingScreen";

    engine::Ref<engine::Object> loadingScreen;     // the panel shown while loading
    engine::Ref<engine::Text> loadingDescription;  // the caption
    engine::Ref<engine::Text> loadingTip;
    engine::Ref<engine::Text> assetText;  // the asset line
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Image> progressBar;
    // Caption keys, by caption number.
    std::vector<std::string> LoadDescription = {
        "VLM_Init", "VLM_Setup", "VLM_AssignVer", "VLM_HandlingAsset", "", "VLM_Loading", ""};
    std::vector<std::string> loadingTips;  // the seven tip keys, filled by Initialize

    template <class V>
    void fields(V& v) {
        v("loadingScreen", loadingScreen);
        v("loadingDescription", loadingDescription);
        v("loadingTip", loadingTip);
        v("assetText", assetText);
        v("progressText", progressText);
        v("progressBar", progressBar);
        v("LoadDescription", LoadDescription);
        v("loadingTips", loadingTips);
    }

    // Fills the tips, sets the bar to 0 and its text to "0%", blanks the caption and the asset
    // line and shows the loading screen.
    void Initialize();
    // 1 and 3 load at once; 2 saves the profile and loads behind the loading screen with a random
    // tip; any other number does nothing. A failure goes to the crash report.
    void OpenScene(int scene);
    void CloseLoadingScreen();
    // The caption shows the translation of LoadDescription[n] (nothing for a number out of range).
    void showCaption(int n);
    bool isShowing() const;

    // Registers the built-in template (once; again after Resources::reset).
    static void registerTemplate();

  private:
    engine::Routine LoadingRoutine(int scene);
};
