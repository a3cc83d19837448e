#pragma once
// The route loader of the driving scene, on the scene object "LoadRouteAssets". Its start routine
// frees what the last drive left, then takes the trip's route package (from the device through the
// content store, or built in) and runs the first pass of its build routine: "Assets_Parent",
// "AssetsParent" with the route's shared objects as "Essentials", "GameInstantor" (Gameinstantiator)
// and "TrackManager", and two frames later "TrackChangeTechController", one step per frame; then
// the station scenery from the start station to the first stop, layer by layer up to the detail
// level. 8 s after that pass the game clock starts and the loading screen closes. At each
// intermediate stop the station-stop routine runs the build routine again (SceneryStreamHook): the
// groups of the stations left behind go, those of the way ahead are built.
//
// A route that cannot be had (not in the catalogue, neither on the device nor built in, a package
// that does not load, holds no route or gives no result within kPackageWaitSeconds) ends the drive
// with a dialog naming the route (DynamicLoad::failDrive).
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/CityClass.h"
#include "game/core/RouteObject.h"

class AssetBundleClass;
class GameData;
class StationAssets;
struct DownloadResultDataNew;
struct StationDetails;

class LoadRouteAssets : public engine::Component {
    ENGINE_COMPONENT(LoadRouteAssets)
  public:
    static constexpr float kCloseDelaySeconds = 8.0f;
    static constexpr float kPackageWaitSeconds = 10.0f;
    static constexpr float kDestroyWaitSeconds = 0.5f;

    // The route package's main object of this drive (a template carrying StationAssets).
    static engine::Ref<engine::Object> routeAssets;
    static int timeindex;   // the highest detail layer built, worked out by each first pass
    static bool isSetting;  // the settings analytics are still to be sent in this process

    // A route description file to drive on in place of the trip's route (tests, play-testing).
    std::string routeFile;
    std::array<std::string, 4> Details = {"LowDetails", "MediumDetails", "HighDetails", "UltraHighDetails"};
    std::vector<RouteObject> routeObject;             // the station groups now built, oldest first
    std::vector<engine::Ref<CityClass>> toRoutes;     // the stations the current pass chose
    engine::Ref<engine::Object> temp;                 // "Assets_Parent", during the first pass
    engine::Ref<engine::Object> AssetTypeDataParent;  // "AssetsParent"
    std::string s;                                    // the trail of the crash report
    bool loadingScreenClosed = false;                 // the first pass has ended

    template <class V>
    void fields(V& v) {
        v("routeFile", routeFile);
        v("Details", Details);
        v("routeObject", routeObject);
        v("toRoutes", toRoutes);
        v("temp", temp);
        v("AssetTypeDataParent", AssetTypeDataParent);
        v("s", s);
    }

    void start() override;
    void onDestroy() override;

    engine::Routine StartRoutine();
    // Obtains the route package; the first pass starts when it is in hand.
    void InstantiateAbsentChapter();
    // The content store's result of a request.
    void LoadedFromLocal(const DownloadResultDataNew& _drdn);
    // The content store has no request left: both handlers go.
    void AllCompleted();
    // The build routine. `endingIndex` - 1 is the position in GameData::stationid of the stop up to
    // which scenery is built, from the stop just reached (Game::next_station_index - 1); `_isChange`
    // marks the first pass of a drive, which also makes the scene's roots first and ends by
    // starting the clock and closing the loading screen. `statingIndex` has no effect.
    engine::Routine InstantiateObject(int statingIndex, int endingIndex, bool _isChange);
    // Lists in toRoutes, by a depth-first walk of the station graph from `root`, the stations up to
    // the stop at position `ending` - 1 and the stations next to that way. A junction next to a
    // junction (a broken catalogue) is not walked into from it.
    void Traverse(CityClass* root, int ending);
    // The settings analytics, one event per setting.
    void Analytics();

    // The detail level of a first pass: the graphics row's button (1 without the row), at most 1
    // when the drive starts before 6 or after 20 o'clock.
    static int detailLevel();
    // The route's catalogue entry and record of the trip; null when the catalogue lacks it.
    static AssetBundleClass* routeEntry();
    static void reset();

  private:
    StationAssets* stationAssets() const;
    void subscribe();
    void unsubscribe();
    // The crash-report text of a failure in the package's handling.
    std::string crashText(const std::string& what, bool withRoute) const;
    // The route's display name for the player.
    static std::string routeName();
    void fail(const std::string& reason);
    engine::Routine AwaitPackage();
    void logGroup(const char* what, const engine::Object& group) const;
    // The stages of InstantiateObject, in the order it runs them.
    engine::Routine BuildSceneRoots();
    engine::Routine DropPassedStations(int current, int& kept);
    engine::Routine BuildStationsAhead(int current, int kept, int endingIndex);
    engine::Routine BuildStationGroup(const std::string& name, const StationDetails& entry);
    void OpenDrive();

    engine::Subscription resultSubscription_;
    engine::Subscription completedSubscription_;
    std::string packageError_;
    engine::Object* ownRoute_ = nullptr;  // the template made from routeFile, freed with the loader
};
