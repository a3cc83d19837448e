/*
 * Boot registry of the game: it keeps the objects that must outlive scene changes and starts them
 * in two stages. The first stage, run by start, makes the asset installer, picks up the
 * localization manager and reads the saved options. The second, SecondStart, is reached through a
 * hook from the menu scene and builds the player's data, the services and the permit controller,
 * then starts the UI. The static references set here are how the boot sequence and the menus reach
 * these objects. SecondStart relies on the catalogue and version result left by MenuInstantiator.
 */
#include "game/core/MainController.h"

#include <exception>
#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/Analytics.h"
#include "game/career/CareerConfirmationScreenController.h"
#include "game/content/AdScript.h"
#include "game/content/AssetInstaller.h"
#include "game/content/GameService.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/CoachInfo.h"
#include "game/core/DriverData.h"
#include "game/core/EngineInfo.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/GooglePlayService.h"
#include "game/core/LocalizationManager.h"
#include "game/core/OptionsData.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDetails.h"
#include "game/core/PlayerHistory.h"
#include "game/core/Routeinfo.h"
#include "game/menus/MenuController.h"
#include "game/menus/PermitScreenController.h"
#include "game/menus/UIManager.h"
#include "game/scenes/MenuInstantiator.h"
#include "game/scenes/SecondStartHook.h"

ENGINE_REGISTER_COMPONENT(MainController)

namespace {
// The menu scene's first entry runs the second start of the boot's registry.
[[maybe_unused]] const bool secondStartLinked = (
    SecondStartHook::secondStart = [](MainController& boot) { boot.SecondStart(); }, true);
}  // namespace

void MainController::start() {
    startRoutine(StartRoutine(), "MainController::StartRoutine");
}

engine::Routine MainController::StartRoutine() {
    engine::Object* installer = world().createObject("AssetInstaller", &object());
    // The installer is a child of this object, so it is carried along by the dontDestroyOnLoad
    // call below.
    assetInstaller = installer->addComponent<AssetInstaller>();
    if (engine::Object* o = engine::Object::find("LocalizationManager"))
        localizationManager = o->getComponent<LocalizationManager>();
    object().dontDestroyOnLoad();
    // The options are read before the first wait because MenuInstantiator takes the saved language
    // from optionData a few frames later.
    optionData->DeSerializeOptionData();
    co_await engine::nextFrame();
}

void MainController::update() {
    // playerdata is created in SecondStart, so the key does nothing before that stage has run.
    if (!world().developer() || !playerdata) return;
    if (engine::Input::of(world()).getKeyDown(engine::Key::B)) {
        playerdata->driverLevel = 100;
        playerdata->availableCredits = 10000;
        playerdata->availableGems = 10000;
        engine::log::debug("developer key B: driver level 100, 10000 credits and gems");
    }
}

void MainController::SecondStart() {
    // An exception ends the stage at the failing step: the later steps are skipped, the text goes
    // to FeatureManager, and the boot object itself stays.
    try {
        engine::Object* permitTemplate = engine::Resources::load("Assets/PermitManager");
        if (!permitTemplate)
            throw std::runtime_error("the permit manager template \"Assets/PermitManager\" is missing");
        engine::Object* permitManager = engine::instantiate(*permitTemplate);
        permitController = permitManager->getComponent<PermitController>();
        if (!permitController)
            throw std::runtime_error("the permit manager template has no PermitController");
        // The permit controller reaches the screens and the cloud through these callbacks. They
        // are set before InitializeData is started, so its routine finds them in place.
        permitController->analyticsEvent = [](const std::string& name, const std::string& key) {
            AnalyticsScreen(name, key);
        };
        permitController->openShop = PermitScreenController::OpenOn;
        // Without a UI manager the answer is true, the same as when the permit screen is showing.
        permitController->isCloudSyncScreen = [] {
            const UIManager* ui = MenuController::ui_manager.get();
            return !ui || ui->_currentScreenNames == ScreenNames::permit;
        };
        permitController->syncCloudCopy = [] { GooglePlayService::LoadSavedData(SaveGameEnum::PermitData); };

        playerdata = std::make_shared<PlayerData>();
        playerHistory = std::make_shared<PlayerHistory>();

        engine::Object* services = world().createObject("GameService");
        gameService = services->addComponent<GameService>();
        engine::Object* playService = world().createObject("GooglePlayService");
        googlePlayService = playService->addComponent<GooglePlayService>();
        engine::Object* details = world().createObject("PlayerDetails");
        playerDetails = details->addComponent<PlayerDetails>();
        playerDetails->Init();

        permitManager->setParent(&object());
        permitManager->transform.localPosition = glm::vec3(0.0f);
        // MenuInstantiator normally makes GameData below this object already. This covers the case
        // where it was made without a registry; without any GameData the step is skipped.
        if (GameData* scenario = Game::gameData.get()) scenario->object().setParent(&object());
        // As children of this object, which is kept across scene loads, the services stay alive
        // when the menu scene is left.
        services->setParent(&object());
        details->setParent(&object());
        playService->setParent(&object());

        // The version result is 0 for no migration, or 1 to 3 for the group of old content
        // versions that migrateContentVersion found.
        startRoutine(permitController->InitializeData(MenuInstantiator::isVersionChanged),
                     "PermitController::InitializeData");
        AdScriptInit();

        // The three info references are typed views into the catalogue's info objects. Without a
        // catalogue they keep whatever they held before.
        if (AllAssetManager* catalogue = allAssetManager.get()) {
            engineInfo = catalogue->info<EngineInfo>(AssetBundleType::engine);
            routeInfo = catalogue->info<Routeinfo>(AssetBundleType::route);
            coachinfo = catalogue->info<CoachInfo>(AssetBundleType::coach);
        }
        // The UI comes last, when the player data, services and info references it may read have
        // been set.
        if (UIManager* ui = MenuController::ui_manager.get()) startRoutine(ui->Init(), "UIManager::Init");
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

void MainController::AdScriptInit() {
    // The flag is cleared before the object is made, so a second call goes to the banner branch
    // even if the template could not be loaded.
    if (AdScript::adscriptInit) {
        AdScript::adscriptInit = false;
        AdScript::registerTemplate();
        if (engine::Object* t = engine::Resources::load(AdScript::templatePath)) {
            engine::Object* copy = engine::instantiate(*t);
            // This copy has no parent, unlike the services above, and therefore has to be kept
            // across scene loads by its own call.
            copy->dontDestroyOnLoad();
            adObject = copy->getComponent<AdScript>();
        }
        // The career confirmation page asks the advertisements for its rewarded video.
        CareerConfirmationScreenController::loadRewardedVideo = [] {
            // adObject is looked up at each call rather than captured, so a request after the
            // advertisement object has gone does nothing.
            if (AdScript* ads = adObject.get()) ads->LoadRewardsAds();
        };
        CareerConfirmationScreenController::showRewardedVideo = [] {
            if (AdScript* ads = adObject.get()) ads->ShowRewardsAds();
        };
    } else if (AdScript* ads = adObject.get()) {
        // On later entries to the menu the existing object is reused and only its banner is
        // hidden.
        ads->bannerHide();
    }
}
