/*
 * Defines the static slots and records that the program shares through MainController, together
 * with the reset that returns them to their starting values. The service slots start empty and
 * read as null until something fills them. The options, driver and simulation records exist from
 * static initialisation on, while the profile and the history start null and have to be tested
 * before use.
 */
#include "game/core/MainController.h"

#include "game/core/CareerSimulationData.h"
#include "game/core/DriverData.h"
#include "game/core/OptionsData.h"
#include "game/core/PlayerData.h"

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

std::shared_ptr<PlayerData> MainController::playerdata;
std::shared_ptr<PlayerHistory> MainController::playerHistory;
// These records are built during static initialisation, which needs their complete types, hence
// the includes above.
std::shared_ptr<OptionsData> MainController::optionData = std::make_shared<OptionsData>();
std::shared_ptr<DriverData> MainController::driverData = std::make_shared<DriverData>();
std::shared_ptr<CareerSimulationData> MainController::simulationData =
    std::make_shared<CareerSimulationData>();

bool MainController::lastPlayedCareer = false;
int MainController::endResult = 0;
int MainController::gameplayed = 0;

// A static added to the class needs a line here as well, or its value outlives a reset. The slots
// are weak references, so emptying one does not destroy the object it pointed to.
void MainController::reset() {
    permitController = nullptr;
    assetBundleDownload = nullptr;
    GameInfoAssetBundle = nullptr;
    allAssetManager = nullptr;
    engineInfo = nullptr;
    routeInfo = nullptr;
    coachinfo = nullptr;
    assetInstaller = nullptr;
    dynamicLoad = nullptr;
    playerDetails = nullptr;
    gameService = nullptr;
    googlePlayService = nullptr;
    adObject = nullptr;
    localizationManager = nullptr;

    playerdata = nullptr;
    playerHistory = nullptr;
    // A new object is made instead of clearing the old one, so a holder of the earlier shared
    // pointer keeps its own record unchanged.
    optionData = std::make_shared<OptionsData>();
    driverData = std::make_shared<DriverData>();
    simulationData = std::make_shared<CareerSimulationData>();

    lastPlayedCareer = false;
    endResult = 0;
    gameplayed = 0;
}
