#include "game/content/DynamicLoad.h"

#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FeatureManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"

ENGINE_REGISTER_COMPONENT(DynamicLoad)

namespace {
constexpr int kTipCount = 7;

engine::Text* addText(engine::Object* parent, const char* name) {
    engine::Object* o = parent->world().createObject(name, parent);
    o->addComponent<engine::RectTransform>();
    return o->addComponent<engine::Text>();
}
}  // namespace

void DynamicLoad::registerTemplate() {
    if (engine::Resources::hasBuiltin(templatePath)) return;
    engine::Resources::registerBuiltin(templatePath, [](engine::World& world) {
        engine::Object* root = world.createTemplate("LoadingScreen");
        root->addComponent<engine::RectTransform>()->stretch();
        auto* load = root->addComponent<DynamicLoad>();
        engine::Object* panel = world.createObject("Panel", root);
        panel->addComponent<engine::RectTransform>()->stretch();
        panel->addComponent<engine::Image>()->color = engine::colors::black;
        load->loadingScreen = panel;
        load->loadingDescription = addText(panel, "Description");
        load->loadingTip = addText(panel, "Tip");
        load->assetText = addText(panel, "AssetText");
        load->progressText = addText(panel, "ProgressText");
        engine::Object* bar = world.createObject("ProgressBar", panel);
        bar->addComponent<engine::RectTransform>();
        load->progressBar = bar->addComponent<engine::Image>();
        return root;
    });
}

void DynamicLoad::Initialize() {
    loadingTips.clear();
    for (int i = 1; i <= kTipCount; ++i) loadingTips.push_back("VLM_Tip" + std::to_string(i));
    if (progressBar) progressBar->setFillAmount(0.0f);
    if (progressText) progressText->text = "0%";
    if (loadingDescription) loadingDescription->text.clear();
    if (assetText) assetText->text.clear();
    if (loadingScreen) loadingScreen->setActive(true);
}

bool DynamicLoad::isShowing() const {
    return loadingScreen && loadingScreen->activeSelf();
}

void DynamicLoad::CloseLoadingScreen() {
    if (loadingScreen) loadingScreen->setActive(false);
}

void DynamicLoad::showCaption(int n) {
    if (!loadingDescription || n < 0 || n >= static_cast<int>(LoadDescription.size())) return;
    const std::string& key = LoadDescription[static_cast<std::size_t>(n)];
    LocalizationManager* texts = MainController::localizationManager.get();
    loadingDescription->text = key.empty() || !texts ? std::string() : texts->GetLocalizedValue(key);
}

void DynamicLoad::OpenScene(int scene) {
    try {
        if (scene == 1 || scene == 3) {
            world().loadScene(scene);
        } else if (scene == 2) {
            Initialize();
            if (MainController::playerdata) (void)MainController::playerdata->SerializedPlayerData();
            const int tip = engine::Random::range(0, kTipCount);
            if (loadingTip) {
                LocalizationManager* texts = MainController::localizationManager.get();
                const std::string& key = loadingTips[static_cast<std::size_t>(tip)];
                loadingTip->text = texts ? texts->GetLocalizedValue(key) : key;
            }
            startRoutine(LoadingRoutine(scene), "DynamicLoad::LoadingRoutine");
        }
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

engine::Routine DynamicLoad::LoadingRoutine(int scene) {
    for (int step = 0; step <= 10; ++step) {
        if (progressBar) progressBar->setFillAmount(static_cast<float>(step) / 10.0f);
        if (progressText) progressText->text = std::to_string(step * 10) + "%";
        if (step == 5) world().loadScene(scene);
        co_await engine::nextFrame();
    }
}
