/*
 * Builds the loading screen as a built-in template and changes scenes, with or without that
 * screen. OpenScene loads scenes 1 and 3 at once; for scene 2 it calls Initialize to reset and
 * show the screen, picks a tip and starts LoadRoutine, which moves the bar and loads the scene
 * partway. An exception inside OpenScene hides the screen again and, when no menus are up, goes to
 * failDrive, which reports the reason and returns to scene 1.
 */
#include "game/content/DynamicLoad.h"

#include <exception>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTheme.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/GooglePlayService.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "game/menus/LoadingChromeHook.h"

ENGINE_REGISTER_COMPONENT(DynamicLoad)

namespace {
// A line of the loading screen across the middle of the screen, between two heights (fractions
// of the screen from the bottom).
engine::Text* addText(engine::Object* parent, const char* name, float bottom, float top, int size,
                      const engine::Color& color) {
    // With a zero sizeDelta the rectangle is exactly the span between its anchors: 0.1 to 0.9 is
    // 80% of the parent's width, so 800 units of 1000.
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

// The background and the fill both come from here with the same anchors, so a full bar covers its
// background exactly. The band from 0.36 to 0.39 lies between the percentage, which ends at 0.35,
// and the caption, which starts at 0.44.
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

// May be called repeatedly: a path that is already registered is left alone. The builder reads the
// current theme when it runs, not when it is registered.
void DynamicLoad::registerTemplate() {
    if (engine::Resources::hasBuiltin(templatePath)) return;
    engine::Resources::registerBuiltin(templatePath, [](engine::World& world) {
        engine::Object* root = world.createTemplate("LoadingScreen");
        root->addComponent<engine::RectTransform>()->stretch();
        auto* load = root->addComponent<DynamicLoad>();
        engine::Object* panel = world.createObject("Panel", root);
        panel->addComponent<engine::RectTransform>()->stretch();
        const engine::UiTheme& theme = engine::UiTheme::current();
        panel->addComponent<engine::Image>()->color = theme.panel;  // takes every click under it
        load->container = panel;
        // The caption above the bar, the percentage below it.
        load->loadingDescription = addText(panel, "Description", 0.44f, 0.60f, 24, theme.text);
        load->progressPercent = addText(panel, "ProgressText", 0.30f, 0.35f, 18, theme.textDim);
        addBar(panel, "ProgressBack", theme.barBack);
        load->progressBar = addBar(panel, "ProgressBar", theme.barFill);
        return root;
    });
}

void DynamicLoad::awake() {
    // The canvas holding the loading screen draws above the scenes' own canvases.
    for (engine::Object* o = object().parent(); o; o = o->parent())
        if (auto* canvas = o->getComponent<engine::Canvas>()) {
            // Only ever raised, so a canvas that is already higher keeps its order. The search
            // stops at the nearest canvas above this object.
            if (canvas->sortOrder < kCanvasOrder) canvas->sortOrder = kCanvasOrder;
            break;
        }
}

// Must run before a tip is picked, because it refills loadingPhrases with exactly kTipCount
// entries. The container is shown last, once the old bar, percentage and caption have been reset.
void DynamicLoad::Initialize() {
    const LocalizationManager* texts = MainController::localizationManager.get();
    loadingPhrases.clear();
    for (int i = 0; i < kTipCount; ++i) {
        const std::string key = "VLM_LoadingTip" + std::to_string(i + 1);
        std::string tip = texts ? texts->GetLocalizedValue(key) : std::string();
        // An empty text or the key itself counts as untranslated and gives way to the built-in
        // tip; for i = 0 the key is "VLM_LoadingTip1" and the fallback kTips[0].
        loadingPhrases.push_back(tip.empty() || tip == key ? kTips[i] : std::move(tip));
    }
    if (progressBar) progressBar->setFillAmount(0.0f);
    if (progressPercent) progressPercent->text = "0%";
    if (loadingDescription) loadingDescription->text.clear();
    if (container) container->setActive(true);
}

bool DynamicLoad::isShowing() const {
    return container && container->activeInHierarchy();
}

void DynamicLoad::CloseLoadingScreen() {
    // Switches off the container alone; the object carrying this component stays active.
    if (isShowing()) container->setActive(false);
}

// An index outside LoadDescription leaves the caption as it is, whereas an empty key or absent
// localization clears it.
void DynamicLoad::showCaption(int n) {
    if (!loadingDescription || n < 0 || n >= static_cast<int>(LoadDescription.size())) return;
    const std::string& key = LoadDescription[static_cast<std::size_t>(n)];
    LocalizationManager* texts = MainController::localizationManager.get();
    loadingDescription->text = key.empty() || !texts ? std::string() : texts->GetLocalizedValue(key);
}

// Numbers other than 1, 2 and 3 do nothing.
void DynamicLoad::OpenScene(int scene) {
    bool shown = false;
    bool menus = false;
    try {
        if (scene == 1 || scene == 3) {
            world().loadScene(scene);
        } else if (scene == 2) {
            Initialize();
            // Set only after Initialize has returned; if that throws, the container has not been
            // activated by it and there is nothing to close.
            shown = true;
            if (MainController::playerdata) (void)MainController::playerdata->SerializedPlayerData();
            // A hook that is not set counts as no menus, which decides below whether a failure
            // ends the drive.
            menus = LoadingChromeHook::menusUp && LoadingChromeHook::menusUp();
            if (menus && LoadingChromeHook::showDriveStart) LoadingChromeHook::showDriveStart();
            const int tip = engine::Random::range(0, kTipCount);
            if (loadingDescription)
                loadingDescription->text = loadingPhrases.at(static_cast<std::size_t>(tip));
            startRoutine(LoadRoutine(2, 5), "DynamicLoad::LoadRoutine");
        }
    } catch (const std::exception& e) {
        // Nothing is retried; the loading screen must not stay over the menus, and a route change
        // inside a drive has no menus to go back to.
        if (shown) CloseLoadingScreen();
        FeatureManager::SendEmail(e.what());
        if (shown && !menus) failDrive(world(), std::string("the next route cannot be loaded: ") + e.what());
    }
}

// The bar follows a frame count, not measured loading: eleven steps, one per frame, from 0% to
// 100%. With switchValue 5 the scene is loaded just after the bar is set to 50%; a value outside 0
// to 10 would never load it. The screen stays up at the end until CloseLoadingScreen is called.
engine::Routine DynamicLoad::LoadRoutine(int sceneIndex, int switchValue) {
    for (int i = 0; i <= 10; ++i) {
        if (progressBar) progressBar->setFillAmount(static_cast<float>(i) * 0.1f);
        if (progressPercent) progressPercent->text = std::to_string(i * 10) + "%";
        if (i == switchValue) world().loadScene(sceneIndex);
        co_await engine::nextFrame();
    }
}

// Cannot loop back through OpenScene: for scene 1 the shown flag stays false, so an exception
// there is reported without calling this again.
void DynamicLoad::failDrive(engine::World& world, const std::string& reason) {
    Game::failure = reason;
    engine::log::error("the drive cannot go on: " + reason);
    GooglePlayService::showAlert(reason);
    if (DynamicLoad* load = MainController::dynamicLoad.get()) {
        // Closed explicitly, because OpenScene(1) does not touch the loading screen.
        load->CloseLoadingScreen();
        load->OpenScene(1);
    } else {
        world.loadScene(1);
    }
}
