/*
 * Runs the boot from the first frame to the opening of scene 1, and later the periodic check for
 * newer info packages. StartRoutine puts up the loading screen, creates the persistent objects
 * once per process, and waits while loadInfos fills the catalogue with one info object per content
 * kind, stored or built in. Both loadInfos and the update check make one request at a time: the
 * result handler puts a copy in tempInfo or sets resultFailed_, and the waiting routine goes on
 * from there. Those two members are shared, so each request must clear them and subscribe first.
 * Once the catalogue is filled, it is published through MainController.
 */
#include "game/scenes/MenuInstantiator.h"

#include <exception>
#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetBundleDownload.h"
#include "game/content/AssetInstaller.h"
#include "game/content/ContentMirrors.h"
#include "game/content/DynamicLoad.h"
#include "game/core/AllAssetManager.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/GooglePlayService.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"

ENGINE_REGISTER_COMPONENT(MenuInstantiator)

engine::Ref<MainController> MenuInstantiator::mainController;
engine::Ref<engine::Object> MenuInstantiator::mainCanvas;
engine::Ref<engine::Object> MenuInstantiator::language;
// Holds the result of migrateContentVersion, 0 to 3. It is static because
// MainController::SecondStart reads it in a later scene.
int MenuInstantiator::isVersionChanged = 0;
// The handle from showAlert, kept so that MessageHide can close that alert.
std::uint64_t MenuInstantiator::message = 0;
// Number of stored items for which newer content was found. StartRoutine sets it to 0, and the
// update check reloads the running total from the preferences before adding to it.
int MenuInstantiator::UpdateCount = 0;
bool MenuInstantiator::screenNeverSleeps = false;

// These members are static and outlive the component, so they have to be put back by hand to the
// values they start with.
void MenuInstantiator::reset() {
    mainController = nullptr;
    mainCanvas = nullptr;
    language = nullptr;
    isVersionChanged = 0;
    message = 0;
    UpdateCount = 0;
    screenNeverSleeps = false;
}

namespace {
constexpr const char* kGameInfoPath = "Velmora_info/gameinfo_velmora";

// Does nothing while there is no loading screen, so the boot steps need not test for one.
void caption(int n) {
    if (DynamicLoad* screen = MainController::dynamicLoad.get()) screen->showCaption(n);
}

// The kind is both the index into the catalogue's Infos and the value of an AssetBundleType, so
// the two orders must agree.
std::string infoPath(int kind) {
    return std::string("Velmora_info/") + AssetBundleTypeName(static_cast<AssetBundleType>(kind)) + "info";
}

// Moves an info object below the catalogue into a slot; the object it replaces is destroyed.
void adopt(engine::Object* info, engine::Ref<engine::Object>& slot, engine::Object* catalogueObject) {
    // The comparison with info lets an object be adopted again into the slot it is already in
    // without being destroyed.
    if (engine::Object* old = slot.get(); old && old != info) old->destroy();
    if (info && catalogueObject) info->setParent(catalogueObject);
    slot = info;
}

// The entries of an object's hierarchy, by id.
AssetBundleClass* entryWithId(const engine::Object* root, int id) {
    if (!root) return nullptr;
    for (AssetBundleClass* e : root->getComponentsInChildren<AssetBundleClass>(true))
        if (e->id == id) return e;
    return nullptr;
}
}  // namespace

void MenuInstantiator::start() {
    startRoutine(StartRoutine(), "MenuInstantiator::StartRoutine");
}

// False before the first start as well as after the end, so a wait on it cannot hang when loading
// was never started.
bool MenuInstantiator::loadingInfos() const {
    return loadInfosHandle_ && world().isRunning(loadInfosHandle_);
}

// Goes through temp_allAssetManager because MainController::allAssetManager is published only when
// the info objects are in.
AllAssetManager* MenuInstantiator::catalogue() const {
    engine::Object* o = temp_allAssetManager.get();
    return o ? o->getComponent<AllAssetManager>() : nullptr;
}

// Sorts the stored content version into a migration group and writes the current one. No stored
// version gives 0 (a first run), up to 1 gives 1, 2 gives 2, 3 to 10 gives 3, and above 10 gives 0
// with nothing written. A stored 7, for example, passes the first two tests, sets 3 in the last
// and is replaced by kContentVersion.
int MenuInstantiator::migrateContentVersion() {
    constexpr const char* key = "gameversion";
    if (!engine::Prefs::hasKey(key)) {
        engine::Prefs::setInt(key, kContentVersion);
        return 0;
    }
    int changed = 0;
    if (engine::Prefs::getInt(key) <= 1) {
        changed = 1;
        engine::Prefs::setInt(key, kContentVersion);
    }
    // Each test reads the preference again and so sees what the step before wrote. A result of 1
    // stands only if kContentVersion lies outside 2 to 10; otherwise a later test would overwrite
    // it.
    if (engine::Prefs::getInt(key) == 2) {
        changed = 2;
        engine::Prefs::setInt(key, kContentVersion);
    }
    if (const int v = engine::Prefs::getInt(key); v >= 3 && v <= 10) {
        changed = 3;
        engine::Prefs::setInt(key, kContentVersion);
    }
    return changed;
}

engine::Routine MenuInstantiator::StartRoutine() {
    // 1: the registry's start routine runs its first frame
    co_await engine::nextFrame();

    screenNeverSleeps = true;
    // The loading screen is made here, before the first caption, since caption has no effect
    // without it.
    initiate();
    co_await engine::nextFrame();

    // 3: the saved language (no first-run chooser: "firstTime" is written before it is tested)
    engine::Prefs::setInt("firstTime", 1);
    // The texts load in a routine of their own; the boot does not wait for its end, only for the
    // next frame.
    if (LocalizationManager* texts = MainController::localizationManager.get())
        startRoutine(texts->LoadLocalizedText(texts->languageFile(MainController::optionData->language)),
                     "LocalizationManager::LoadLocalizedText");
    co_await engine::nextFrame();

    if (DynamicLoad* screen = MainController::dynamicLoad.get()) screen->Initialize();
    caption(0);
    UpdateCount = 0;
    auto& quality = engine::QualitySettings::current();
    quality.targetFrameRate = -1;
    quality.vSyncCount = 0;
    quality.antiAliasing = 0;
    engine::ContentPackage::setMaximumCacheBytes(kPackageCacheBytes);
    co_await engine::nextFrame();

    // GameData is made by createPersistentObjects and kept across scenes, so finding it means the
    // persistent objects exist. Making them again would leave duplicates; only the packages held
    // in memory are dropped.
    if (engine::Object::find("GameData")) {
        // the boot ran before in this process
        if (AssetBundleDownload* store = MainController::assetBundleDownload.get()) store->removeFromMemory();
    } else {
        caption(1);
        co_await engine::nextFrame();

        // 6, then 7 in the same frame
        createPersistentObjects();
        // loadInfos fills the slots in order, so a filled last slot means that the ones before it
        // have been handled. The wait also ends when the routine is no longer running, so a load
        // that broke off cannot hold up the boot.
        while (!(catalogue() && catalogue()->Infos.size() == kInfoKindCount && catalogue()->Infos.back()) &&
               loadingInfos())
            co_await engine::nextFrame();
        if (!(catalogue() && catalogue()->Infos.size() == kInfoKindCount && catalogue()->Infos.back()))
            engine::log::error("boot: the catalogue's info objects are incomplete; going on without them");

        caption(3);
        if (AllAssetManager* aam = catalogue()) MainController::allAssetManager = aam;
        // After a migration the stored infos and assets are deleted and the info objects loaded a
        // second time. That run is not awaited here; adopt replaces each slot's object as the new
        // one arrives.
        if (isVersionChanged >= 1 && isVersionChanged <= 3) {
            if (AllAssetManager* aam = MainController::allAssetManager.get()) {
                aam->deleteAllInfos();
                aam->deleteAllAssets();
            }
            loadInfosHandle_ = startRoutine(loadInfos(), "MenuInstantiator::loadInfos");
        }
        caption(4);
        if (isVersionChanged != 0) MessageToast(migrationNotice);
    }

    // 7f
    try {
        // The scene is opened through the loading screen when there is one, and directly
        // otherwise, so a failure in initiate does not stop the boot here.
        if (DynamicLoad* screen = MainController::dynamicLoad.get())
            screen->OpenScene(1);
        else
            world().loadScene(1);
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

void MenuInstantiator::initiate() {
    try {
        engine::Object* canvas = engine::Object::find("mainCanvas");
        mainCanvas = canvas;
        DynamicLoad::registerTemplate();
        engine::Object* screenTemplate = engine::Resources::load(DynamicLoad::templatePath);
        if (!screenTemplate) throw std::runtime_error("the loading-screen template is missing");
        engine::Object* screen = engine::instantiate(*screenTemplate, canvas);
        MainController::dynamicLoad = screen->getComponent<DynamicLoad>();
        screen->transform.localPosition = glm::vec3(0.0f);
        if (auto* rect = screen->getComponent<engine::RectTransform>()) rect->stretch();
        screen->transform.localScale = glm::vec3(1.0f);

        language = engine::Object::find("Language");
        engine::Object* registry = engine::Object::find("MainController");
        mainController = registry ? registry->getComponent<MainController>() : nullptr;
        // The registry is kept across scene loads, so moving the canvas below it takes the loading
        // screen along into the next scene.
        if (canvas && registry) canvas->setParent(registry);
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

void MenuInstantiator::createPersistentObjects() {
    // If a step here throws, loadInfosHandle_ may stay empty. loadingInfos is then false, and
    // StartRoutine leaves its wait at once and logs the incomplete catalogue.
    try {
        engine::Object* registry =
            mainController ? &mainController->object() : engine::Object::find("MainController");
        // Objects go below the registry, which is itself kept across scenes. Without a registry
        // each one is marked to survive on its own.
        auto make = [&](const char* name) {
            engine::Object* o = world().createObject(name, registry);
            if (!registry) o->dontDestroyOnLoad();
            return o;
        };
        MainController::assetBundleDownload =
            make("assetBundleDownload")->addComponent<AssetBundleDownload>();
        Game::gameData = make("GameData")->addComponent<GameData>();

        engine::Object* entryTemplate = engine::Resources::load("Info/gameInfoAssetBundle");
        if (!entryTemplate)
            throw std::runtime_error("the game-info entry \"Info/gameInfoAssetBundle\" is missing");
        engine::Object* entry = engine::instantiate(*entryTemplate, registry);
        if (!registry) entry->dontDestroyOnLoad();
        MainController::GameInfoAssetBundle = entry->getComponent<AssetBundleClass>();
        caption(2);

        engine::Object* catalogueObject = make("AllAssetManager");
        auto* aam = catalogueObject->addComponent<AllAssetManager>();
        temp_allAssetManager = catalogueObject;
        aam->serverLinks.clear();
        for (const std::string& link : ContentMirrors::load()) aam->serverLinks.push_back(link);

        isVersionChanged = 0;
        // The slots exist, empty, before loading starts: StartRoutine tests both the size and the
        // last slot to tell when it is done.
        aam->Infos.assign(kInfoKindCount, engine::Ref<engine::Object>());
        isVersionChanged = migrateContentVersion();
        // Started last because loadInfos reads the content store, the game-info entry and the
        // catalogue, all set above.
        loadInfosHandle_ = startRoutine(loadInfos(), "MenuInstantiator::loadInfos");
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

engine::Object* MenuInstantiator::builtinCopy(const std::string& path) {
    if (engine::Object* t = engine::Resources::load(path)) return engine::instantiate(*t);
    engine::log::error("boot: the built-in info object \"" + path +
                       "\" is missing; an empty one takes its place");
    return world().createObject(path.substr(path.find('/') + 1));
}

// Must be called before the request it belongs to, so that its result finds the handler. Any
// earlier subscription is dropped first, which keeps one handler at a time, and the failure mark
// of the previous request is cleared.
void MenuInstantiator::subscribe(bool download) {
    AssetBundleDownload* store = MainController::assetBundleDownload.get();
    if (!store) return;
    unsubscribe();
    resultFailed_ = false;
    resultSubscription_ =
        store->downloadResultEvent.subscribe(this, [this, download](const DownloadResultDataNew& r) {
            if (download)
                OnDownLoadComplete(r);
            else
                OnLoadComplete(r);
        });
}

void MenuInstantiator::unsubscribe() {
    if (AssetBundleDownload* store = MainController::assetBundleDownload.get())
        store->downloadResultEvent.unsubscribe(resultSubscription_);
    resultSubscription_ = {};
}

void MenuInstantiator::OnLoadComplete(const DownloadResultDataNew& result) {
    // One subscription serves one result. Leaving the event at once keeps results of other
    // requests from being taken for this one.
    unsubscribe();
    if (AssetInstaller* queue = MainController::assetInstaller.get())
        queue->downloadstate = AssetDownloadState::Not_downloading;
    if (result.success && result.asset) {
        // The copy in tempInfo is what the waiting routines test for; setting it lets them go on.
        tempInfo = engine::instantiate(*result.asset);
        return;
    }
    // awaitInfo sees this mark and takes the built-in object. The update check waits for tempInfo
    // alone and would never wake after a failure, so it is stopped below instead.
    resultFailed_ = true;
    if (downloadAssets && world().isRunning(downloadAssets)) {
        stopRoutine(downloadAssets);
        // The new game-info package is stored already; without its info packages it would hide
        // the update from every later check, so the stored one goes and the next check starts over.
        if (updateGameInfoStored_)
            if (AssetBundleClass* entry = MainController::GameInfoAssetBundle.get())
                AssetBundleDownload::deleteFile(*entry);
    }
    updateGameInfoStored_ = false;
    downloadAssets = {};
}

void MenuInstantiator::OnDownLoadComplete(const DownloadResultDataNew& result) {
    OnLoadComplete(result);
}

// Waits for the current request and leaves tempInfo filled, with the stored object or the built-in
// one. When the caller has already put a built-in copy there, the condition holds from the start.
// The path is taken by value so that it lives in the routine's own frame during the wait.
engine::Routine MenuInstantiator::awaitInfo(std::string fallbackPath) {
    co_await engine::until([this] { return static_cast<bool>(tempInfo) || resultFailed_; });
    if (!tempInfo) {
        engine::log::error("boot: the stored info package failed to load; using the built-in \"" +
                           fallbackPath + "\"");
        tempInfo = builtinCopy(fallbackPath);
    }
}

// Loads the game-info object first, since its children are the entries that say which package
// belongs to each kind. For each kind the package on the device is preferred, and the built-in
// object serves when there is no entry, no store or no local file.
engine::Routine MenuInstantiator::loadInfos() {
    AssetBundleDownload* store = MainController::assetBundleDownload.get();
    tempInfo = nullptr;
    resultFailed_ = false;
    AssetBundleClass* gameInfoEntry = MainController::GameInfoAssetBundle.get();
    if (gameInfoEntry && store && store->checkIfLocal(*gameInfoEntry)) {
        subscribe(false);
        store->loadFromLocal(*gameInfoEntry, BundleType::Permanent);
    } else {
        tempInfo = builtinCopy(kGameInfoPath);
    }
    co_await awaitInfo(kGameInfoPath);

    // The catalogue is looked up again after each wait, because it can be destroyed while this
    // routine is suspended.
    AllAssetManager* aam = catalogue();
    if (!aam) {
        engine::log::error("boot: the content catalogue has gone; the info objects are not loaded");
        co_return;
    }
    engine::Object* gameInfo = tempInfo.get();
    adopt(gameInfo, aam->gameInfo, &aam->object());

    for (int kind = 0; kind < kInfoKindCount; ++kind) {
        // Without this the object of the previous kind would still satisfy awaitInfo, and it would
        // be adopted into this kind's slot too.
        tempInfo = nullptr;
        resultFailed_ = false;
        // The position among the children is the kind: child 2 names the package whose object goes
        // into Infos[2].
        engine::Object* child = gameInfo ? gameInfo->childAt(kind) : nullptr;
        AssetBundleClass* entry = child ? child->getComponent<AssetBundleClass>() : nullptr;
        store = MainController::assetBundleDownload.get();
        if (entry && store && store->checkIfLocal(*entry)) {
            subscribe(false);
            store->loadFromLocal(*entry, BundleType::Permanent);
        } else {
            tempInfo = builtinCopy(infoPath(kind));
        }
        co_await awaitInfo(infoPath(kind));
        aam = catalogue();
        if (!aam) co_return;
        if (aam->Infos.size() < static_cast<std::size_t>(kInfoKindCount)) aam->Infos.resize(kInfoKindCount);
        adopt(tempInfo.get(), aam->Infos[static_cast<std::size_t>(kind)], &aam->object());
    }
    // Published at the end, when each kind has been through its slot.
    MainController::allAssetManager = aam;
}

void MenuInstantiator::MessageToast(const std::string& messageValue) {
    message = GooglePlayService::showAlert(messageValue);
    startRoutine(MessageHide(2.0f), "MenuInstantiator::MessageHide");
}

engine::Routine MenuInstantiator::MessageHide(float timer) {
    co_await engine::realSeconds(timer);
    GooglePlayService::hideAlert(message);
}

// --- the check for newer info packages

void MenuInstantiator::DownloadAssets() {
    constexpr const char* key = "stored_time";
    if (engine::Prefs::hasKey(key)) {
        auto stored = SerializationCorvantis::DeSerialize<TimeCalculation>(engine::Prefs::getString(key));
        // A readable stamp less than two days old ends the call: a difference of 1 day returns, 2
        // days goes on. A missing or unreadable stamp leads to a check.
        if (stored && (*stored)->getDifference().days() < 2) return;
        if (!stored) engine::log::warning("update check: the stored time stamp is unreadable; checking now");
    }
    timeCalculation.StoreTime();
    // The new stamp is written before the check starts, so the two days count from the attempt,
    // whatever its result.
    engine::Prefs::setString(key, timeCalculation.Serialize(timeCalculation));
    downloadAssets = startRoutine(DrawScreenRoutine(), "MenuInstantiator::DrawScreenRoutine");
}

// Marks the kinds whose version differs between the two game infos, in either direction: 3 against
// 4 is marked, 3 against 3 is not. A kind missing on one side is left unmarked. DrawScreenRoutine
// must have sized downloadInfoCheck first, as kinds beyond its size are skipped.
void MenuInstantiator::CheckVersionGameInfo(const engine::Object* oldGameInfo,
                                            const engine::Object* newGameInfo) {
    for (int kind = 0; kind < kInfoKindCount; ++kind) {
        const engine::Object* a = oldGameInfo ? oldGameInfo->childAt(kind) : nullptr;
        const engine::Object* b = newGameInfo ? newGameInfo->childAt(kind) : nullptr;
        const AssetBundleClass* oldEntry = a ? a->getComponent<AssetBundleClass>() : nullptr;
        const AssetBundleClass* newEntry = b ? b->getComponent<AssetBundleClass>() : nullptr;
        if (static_cast<std::size_t>(kind) < downloadInfoCheck.size())
            downloadInfoCheck[static_cast<std::size_t>(kind)] =
                oldEntry && newEntry && oldEntry->version != newEntry->version;
    }
}

// Fetches the game info, then the info package of each kind whose version changed, and swaps the
// new objects into the catalogue. It has no failure branch at its waits: OnLoadComplete stops the
// whole routine when a download fails.
engine::Routine MenuInstantiator::DrawScreenRoutine() {
    downloadInfoCheck.assign(kInfoKindCount, false);
    // The count carries over from earlier checks, so new finds are added to the saved number.
    UpdateCount = engine::Prefs::getInt("updateCount", 0);
    tempInfo = nullptr;
    AssetBundleDownload* store = MainController::assetBundleDownload.get();
    AssetBundleClass* gameInfoEntry = MainController::GameInfoAssetBundle.get();
    AllAssetManager* aam = MainController::allAssetManager.get();
    if (!store || !gameInfoEntry || !aam) {
        engine::log::error("update check: the content store or catalogue is missing");
        downloadAssets = {};
        co_return;
    }
    subscribe(true);
    store->downloadAsset(*gameInfoEntry, BundleType::Permanent);
    co_await engine::until([this] { return static_cast<bool>(tempInfo); });
    // From here until the end, a failed download makes OnLoadComplete delete the stored game-info
    // package again.
    updateGameInfoStored_ = true;
    // A reference of its own is needed because tempInfo is cleared and reused for each kind below.
    const engine::Ref<engine::Object> newGameInfo = tempInfo;
    CheckVersionGameInfo(aam->gameInfo.get(), newGameInfo.get());

    for (int kind = 0; kind < kInfoKindCount; ++kind) {
        if (!downloadInfoCheck[static_cast<std::size_t>(kind)] || !newGameInfo) continue;
        engine::Object* child = newGameInfo->childAt(kind);
        AssetBundleClass* entry = child ? child->getComponent<AssetBundleClass>() : nullptr;
        if (!entry) continue;
        const int entryId = entry->id;
        tempInfo = nullptr;
        subscribe(true);
        store->downloadAsset(*entry, BundleType::Permanent);
        co_await engine::until([this] { return static_cast<bool>(tempInfo); });
        engine::Object* newInfo = tempInfo.get();
        aam = MainController::allAssetManager.get();
        if (!aam || !newInfo) co_return;
        if (aam->Infos.size() < static_cast<std::size_t>(kInfoKindCount)) aam->Infos.resize(kInfoKindCount);
        engine::Ref<engine::Object>& slot = aam->Infos[static_cast<std::size_t>(kind)];
        const char* typeName = AssetBundleTypeName(static_cast<AssetBundleType>(kind));
        // The preference holds the id of the entry last adopted for this kind. With the same id
        // the item comparison is skipped, though the info object is still replaced.
        if (entryId != engine::Prefs::getInt(typeName, 0)) {
            // compare each new entry with the current one of the same id; new content counts nothing
            for (AssetBundleClass* fresh : newInfo->getComponentsInChildren<AssetBundleClass>(true)) {
                AssetBundleClass* current = entryWithId(slot.get(), fresh->id);
                // Counted are only items that have a current entry, are not built in, lie on the
                // device and have a higher version than the current one.
                if (!current || fresh->downloadState == DownloadState::built_in ||
                    !store->checkIfLocal(*current) || fresh->version <= current->version)
                    continue;
                UpdateCount += 1;
                // A stored item older than the oldest supported version is deleted; otherwise it
                // stays and is marked by a preference. With version 3 stored and 5 new, a
                // supported version of 4 deletes it, while 3 keeps it and, for id 12, sets
                // "AssetState12" to 1.
                if (current->version < fresh->supported_bundle_version)
                    store->deleteLocalData(*current);
                else
                    engine::Prefs::setInt("AssetState" + std::to_string(current->id), 1);
            }
        }
        // This has to follow the comparison: adopt destroys the old info object, and the current
        // entries compared above belong to it.
        adopt(newInfo, slot, &aam->object());
        engine::Prefs::setInt(typeName, entryId);
    }
    engine::Prefs::setInt("updateCount", UpdateCount);
    co_await engine::nextFrame();

    // The game info is swapped last. If the routine is stopped earlier, the catalogue keeps the
    // old one, and the versions in it still differ at the next check.
    if ((aam = MainController::allAssetManager.get()) && newGameInfo)
        adopt(newGameInfo.get(), aam->gameInfo, &aam->object());
    // The check is complete, so a later failed request must no longer delete the stored game-info
    // package.
    updateGameInfoStored_ = false;
    downloadAssets = {};
}
