#pragma once
// The app-wide registry: services and records kept for the whole process, in static members.
// Service slots are weak references that read as empty until their object exists. `reset()` puts
// every slot back to its registry-start value (used by tests).
//
// The statics are defined with the registry (game/core/MainControllerRegistry.cpp); the component's
// behaviour is the boot's, beside the other scene roots (game/scenes/MainController.cpp), since it
// creates the content store's services and starts the menus.
//
// The component sits on the boot scene's object "MainController", which survives scene loads and
// carries every object the boot creates. Its start routine creates the install queue, finds the
// localisation manager, keeps the object across scenes and loads the saved options; the menu
// scene's first entry runs SecondStart, which creates the remaining services and starts the
// permit load and the menu.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class AdScript;
class AllAssetManager;
class AssetBundleClass;
class AssetBundleDownload;
class AssetInstaller;
class CareerSimulationData;
class CoachInfo;
class DriverData;
class DynamicLoad;
class EngineInfo;
class GameService;
class GooglePlayService;
class LocalizationManager;
class OptionsData;
class PermitController;
class PlayerData;
class PlayerDetails;
class PlayerHistory;
class Routeinfo;

class MainController : public engine::Component {
    ENGINE_COMPONENT(MainController)

    // --- services
    static engine::Ref<PermitController> permitController;
    static engine::Ref<AssetBundleDownload> assetBundleDownload;
    static engine::Ref<AssetBundleClass> GameInfoAssetBundle;
    static engine::Ref<AllAssetManager> allAssetManager;
    static engine::Ref<EngineInfo> engineInfo;
    static engine::Ref<Routeinfo> routeInfo;
    static engine::Ref<CoachInfo> coachinfo;
    static engine::Ref<AssetInstaller> assetInstaller;
    static engine::Ref<DynamicLoad> dynamicLoad;
    static engine::Ref<PlayerDetails> playerDetails;
    static engine::Ref<GameService> gameService;
    static engine::Ref<GooglePlayService> googlePlayService;
    static engine::Ref<AdScript> adObject;
    static engine::Ref<LocalizationManager> localizationManager;

    // --- records: replaced, never cleared, by loads and cloud merges
    static std::shared_ptr<PlayerData> playerdata;  // null until the menu scene's second start
    static std::shared_ptr<PlayerHistory> playerHistory;
    static std::shared_ptr<OptionsData> optionData;               // an empty record at registry start
    static std::shared_ptr<DriverData> driverData;                // the defaults at registry start
    static std::shared_ptr<CareerSimulationData> simulationData;  // empty at registry start

    static bool lastPlayedCareer;
    static int endResult;   // the message number that ended the last trip; 22 completed
    static int gameplayed;  // trips started in this process

    // Back to the registry-start values: empty slots, fresh empty records, no profile.
    static void reset();

    template <class V>
    void fields(V&) {}

    void start() override;
    // The developer key B: driver level 100, 10000 credits and gems (with the developer setting).
    void update() override;
    // The start routine: one step in the first frame, then one frame's wait.
    engine::Routine StartRoutine();
    // Once per process, from the menu scene's first entry: the permit manager, the profile, the
    // statistics, the game services, the experience rules and the advertisements; starts the
    // permit load and the menu. A failure goes to the crash report.
    void SecondStart();
    // The first call creates the advertisement object; later calls hide the banner.
    void AdScriptInit();
    // One analytics event named `screenType` with one parameter `currentScreenName` (no value).
    static void AnalyticsScreen(const std::string& screenType, const std::string& currentScreenName);
    // One debug line with the profile's experience, level, credits and gems.
    static void Logger();
};
