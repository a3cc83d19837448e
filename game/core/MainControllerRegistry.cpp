/*
 * Holds the storage of the app-wide registry, its reset, and two small reporting helpers that need
 * no component instance. Code elsewhere reaches services and records through these statics, so
 * their lifetime is that of the process and not of a scene. The helpers only read: one passes a
 * screen event to the analytics service, the other writes profile figures to the debug log.
 */
#include "game/core/MainController.h"

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/DriverData.h"
#include "game/core/OptionsData.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerHistory.h"

// The app-wide registry. The component's behaviour (the boot's start and second start) assembles
// the content store, the menus and the scenes, in game/scenes.

engine::Ref<PermitController> MainController::permitController;
engine::Ref<AssetBundleDownload> MainController::assetBundleDownload;
engine::Ref<AssetBundleClass> MainController::GameInfoAssetBundle;
engine::Ref<AllAssetManager> MainController::allAssetManager;
engine::Ref<EngineInfo> MainController::engineInfo;
engine::Ref<Routeinfo> MainController::routeInfo;
engine::Ref<CoachInfo> MainController::coachinfo;
engine::Ref<AssetInstaller> MainController::assetInstaller;
engine::Ref<DynamicLoad> MainController::dynamicLoad;
engine::Ref<PlayerDetails> MainController::playerDetails;
engine::Ref<GameService> MainController::gameService;
engine::Ref<GooglePlayService> MainController::googlePlayService;
engine::Ref<AdScript> MainController::adObject;
engine::Ref<LocalizationManager> MainController::localizationManager;

// The profile and the history have no starting object, so a reader must allow for null, as
// Logger() does.
std::shared_ptr<PlayerData> MainController::playerdata;
std::shared_ptr<PlayerHistory> MainController::playerHistory;
std::shared_ptr<OptionsData> MainController::optionData = std::make_shared<OptionsData>();
std::shared_ptr<DriverData> MainController::driverData = std::make_shared<DriverData>();
std::shared_ptr<CareerSimulationData> MainController::simulationData =
    std::make_shared<CareerSimulationData>();

bool MainController::lastPlayedCareer = false;
int MainController::endResult = 0;
int MainController::gameplayed = 0;

// Restores the same values as the definitions above; the two lists have to stay in step when a
// static is added or its initial value changes.
void MainController::reset() {
    permitController = {};
    assetBundleDownload = {};
    GameInfoAssetBundle = {};
    allAssetManager = {};
    engineInfo = {};
    routeInfo = {};
    coachinfo = {};
    assetInstaller = {};
    dynamicLoad = {};
    playerDetails = {};
    gameService = {};
    googlePlayService = {};
    adObject = {};
    localizationManager = {};

    playerdata = {};
    playerHistory = {};
    // Fresh records keep these three pointers non-null after a reset, so code that uses them
    // without a test goes on working.
    optionData = std::make_shared<OptionsData>();
    driverData = std::make_shared<DriverData>();
    simulationData = std::make_shared<CareerSimulationData>();

    lastPlayedCareer = false;
    endResult = 0;
    gameplayed = 0;
}

// The screen name is passed as the parameter's key, not as its value: with "Menu" and "Garage" the
// event is called "Menu" and carries a parameter called "Garage".
void MainController::AnalyticsScreen(const std::string& screenType, const std::string& currentScreenName) {
    engine::Analytics::current().customEvent(screenType, {{currentScreenName, ""}});
}

void MainController::Logger() {
    const PlayerData* p = playerdata.get();
    // Before a profile exists there is nothing to report, and the call ends silently.
    if (!p) return;
    // Labels and numbers are joined without a separator: 500 experience at level 12 reads
    // "playerxp500   drivelevel12".
    engine::log::debug("maincontroller: playerxp" + std::to_string(p->playerXp) + "   drivelevel" +
                       std::to_string(p->driverLevel) + "   availablecredits" +
                       std::to_string(p->availableCredits) + "   availablegems" +
                       std::to_string(p->availableGems));
}
