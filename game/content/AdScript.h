#pragma once
// The advertisement component (a copy of the built-in template "Assets/AdObject", kept across scene
// loads on an object of its own). The banner, interstitials and rewarded videos come with the
// advertisement rules; for now it only hides the banner when asked.
#include "engine/core/Component.h"

class AdScript : public engine::Component {
    ENGINE_COMPONENT(AdScript)

    static constexpr const char* templatePath = "Assets/AdObject";
    // Set from the start of the process; MainController::AdScriptInit clears it on its first call.
    static bool firstCall;

    // Hides the banner; a failure goes to FeatureManager::handleException.
    void bannerHide();
    // Shows the loaded interstitial, when there is one; returns at once.
    void ShowInterstitial();

    // Registers the built-in template (once; again after Resources::reset).
    static void registerTemplate();
    static void reset();

    template <class V>
    void fields(V&) {}
};
