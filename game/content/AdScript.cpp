#include "game/content/AdScript.h"

#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/services/Ads.h"
#include "game/core/FeatureManager.h"

ENGINE_REGISTER_COMPONENT(AdScript)

bool AdScript::firstCall = true;

void AdScript::reset() {
    firstCall = true;
}

void AdScript::bannerHide() {
    try {
        engine::Ads::current().hideBanner();
    } catch (const std::exception& e) {
        FeatureManager::handleException(e.what());
    }
}

void AdScript::ShowInterstitial() {
    try {
        engine::Ads& ads = engine::Ads::current();
        if (ads.isLoaded(engine::AdKind::Interstitial)) ads.show(engine::AdKind::Interstitial);
    } catch (const std::exception& e) {
        FeatureManager::handleException(e.what());
    }
}

void AdScript::registerTemplate() {
    if (engine::Resources::hasBuiltin(templatePath)) return;
    engine::Resources::registerBuiltin(templatePath, [](engine::World& world) {
        engine::Object* t = world.createTemplate("AdObject");
        t->addComponent<AdScript>();
        return t;
    });
}
