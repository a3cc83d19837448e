#include "game/content/DynamicLoad.h"

#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTheme.h"
#include "game/core/FeatureManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"

ENGINE_REGISTER_COMPONENT(DynamicLoad)

namespace {
constexpr int kTipCount = 7;

// A line of the loading screen across the middle of the screen, between two heights (fractions
// of the screen from the bottom).
engine::Text* addText(engine::Object* parent, const char* name, float bottom, float top, int size,
                      const engine::Color& color) {
    engine::Object* o = parent->world().createObject(name, parent);
    auto* rect = o->addComponent<engine::RectTransform>();
    rect->anchorMin = {0.1f, bottom};
    rect->anchorMax = {0.9f, top};
    rect->sizeDelta = {0.0f, 0.0f};
    auto* text = o->addComponent<engine::Text>();
    text->fontSize = size;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = color;
    return text;
}

engine::Image* addBar(engine::Object* parent, const char* name, const engine::Color& color) {
    engine::Object* o = parent->world().createObject(name, parent);
    auto* rect = o->addComponent<engine::RectTransform>();
    rect->anchorMin = {0.2f, 0.36f};
    rect->anchorMax = {0.8f, 0.39f};
    rect->sizeDelta = {0.0f, 0.0f};
    auto* image = o->addComponent<engine::Image>();
    image->color = color;
    return image;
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
        const engine::UiTheme& theme = engine::UiTheme::current();
        panel->addComponent<engine::Image>()->color = theme.panel;
        load->loadingScreen = panel;
        // The route's description above the bar, the percentage and the asset below it, a tip at the foot.
        load->loadingDescription = addText(panel, "Description", 0.52f, 0.66f, 28, theme.text);
        load->assetText = addText(panel, "AssetText", 0.42f, 0.48f, 18, theme.textDim);
        load->progressText = addText(panel, "ProgressText", 0.30f, 0.35f, 18, theme.text);
        load->loadingTip = addText(panel, "Tip", 0.10f, 0.22f, 20, theme.textDim);
        addBar(panel, "ProgressBack", theme.barBack);
        engine::Image* bar = addBar(panel, "ProgressBar", theme.barFill);
        load->progressBar = bar;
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
