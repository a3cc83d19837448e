#pragma once
// The boot, on a scene-0 object: one step per frame it builds the loading screen, loads the saved
// language, creates the content package store, the scenario record and the content catalogue
// (below the registry object "MainController", so that they survive scene loads), migrates the
// stored content version, loads the six catalogue info objects and opens the menu scene.
//
// The info objects come from their stored packages when those are on the device, else from the
// built-in resources; a stored package that fails to load falls back to the built-in object of
// its kind (logged), so the boot always goes on. Beside the boot, DownloadAssets checks the
// mirror for newer info packages at most every two days.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/content/DownloadResultDataNew.h"
#include "game/core/TimeCalculation.h"

class AllAssetManager;
class MainController;

class MenuInstantiator : public engine::Component {
    ENGINE_COMPONENT(MenuInstantiator)

    static constexpr int kContentVersion = 11;
    static constexpr std::uint64_t kPackageCacheBytes = 629000000;
    static constexpr const char* migrationNotice =
        "Some of your downloaded assets are incompatible with this latest version. They have been deleted.";

    static engine::Ref<MainController> mainController;
    static engine::Ref<engine::Object> mainCanvas;
    static engine::Ref<engine::Object>
        language;  // the first-run language chooser's object, when there is one
    // The content-version migration's result: 0 unchanged, 1, 2 or 3 changed.
    static int isVersionChanged;
    static std::uint64_t message;  // the dialog MessageToast showed last
    static int UpdateCount;        // content updates found by the update check
    static bool screenNeverSleeps;

    engine::Ref<engine::Object> temp_allAssetManager;
    engine::Ref<engine::Object> tempInfo;  // the info object awaited by loadInfos or the update check
    std::vector<bool> downloadInfoCheck = std::vector<bool>(6, false);
    engine::RoutineHandle downloadAssets;  // the update check while it runs
    TimeCalculation timeCalculation;

    template <class V>
    void fields(V&) {}

    void start() override;
    engine::Routine StartRoutine();
    // Finds the main canvas, puts a copy of the loading-screen template on it, finds the registry
    // and the language chooser and moves the canvas below the registry object.
    void initiate();
    // Loads the game-info object and the five info objects into the catalogue.
    engine::Routine loadInfos();
    // Handlers of the store's results: loads from the device, downloads.
    void OnLoadComplete(const DownloadResultDataNew& result);
    void OnDownLoadComplete(const DownloadResultDataNew& result);

    void MessageToast(const std::string& messageValue);
    engine::Routine MessageHide(float timer);

    // The update check for newer info packages (at most every two days).
    void DownloadAssets();
    engine::Routine DrawScreenRoutine();
    // Flags the kinds whose info-package entry has another version in the new game-info object.
    void CheckVersionGameInfo(const engine::Object* oldGameInfo, const engine::Object* newGameInfo);

    // The content-version migration on the preference "gameversion"; returns isVersionChanged.
    static int migrateContentVersion();
    // Whether loadInfos is still running.
    bool loadingInfos() const;

    static void reset();

  private:
    void createPersistentObjects();
    void subscribe(bool download);
    void unsubscribe();
    // A copy of a built-in info object; an empty object (logged) when the resource is missing.
    engine::Object* builtinCopy(const std::string& path);
    AllAssetManager* catalogue() const;
    // Awaits tempInfo (or a failed load, then the built-in copy of `fallbackPath`).
    engine::Routine awaitInfo(std::string fallbackPath);

    engine::Subscription resultSubscription_;
    bool resultFailed_ = false;
    bool updateGameInfoStored_ = false;  // the update check has stored the new game-info package
    engine::RoutineHandle loadInfosHandle_;
};
