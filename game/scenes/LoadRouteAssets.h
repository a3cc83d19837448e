#pragma once
// The route loader of the driving scene, on the scene object "LoadRouteAssets". As far as the
// drive needs it before scenery streaming exists, its build routine takes the trip's route network
// (a built-in route description, or the route's content package from the device), copies it under
// the scenery root, creates "GameInstantor" (Gameinstantiator) and "TrackManager" in one step and
// "TrackChangeTechController" two frames later; 8 s after that it starts the game clock and
// closes the loading screen. A route that cannot be had ends the drive with a dialog (Game::failDrive).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class AssetBundleClass;
struct DownloadResultDataNew;

class LoadRouteAssets : public engine::Component {
    ENGINE_COMPONENT(LoadRouteAssets)
  public:
    static constexpr float kCloseDelaySeconds = 8.0f;
    static constexpr float kPackageWaitSeconds = 10.0f;

    // A route description file to drive on in place of the trip's route (tests, play-testing).
    std::string routeFile;
    engine::Ref<engine::Object> sceneryRoot;   // "Scenery"
    engine::Ref<engine::Object> routeNetwork;  // the copy of the route's network
    bool loadingScreenClosed = false;

    void start() override;
    void onDestroy() override;
    engine::Routine InstantiateObject();
    // The station scenery of the way ahead: the scenery of every station but the stop just reached
    // (position Game::next_station_index - 1) goes, then that of the stations up to the stop at
    // position endingIndex - 1 is made. Until scenery is streamed by detail level this logs the
    // stations it would unload and make.
    engine::Routine InstantiateObject(int statingIndex, int endingIndex, bool _isChange);

    template <class V>
    void fields(V& v) {
        v("routeFile", routeFile);
        v("sceneryRoot", sceneryRoot);
        v("routeNetwork", routeNetwork);
    }

  private:
    // A template of the route's network, or null with the reason in `error`; a stored package is
    // requested and arrives in routeTemplate_ later.
    engine::Object* builtRoute(std::string& error);
    void onPackage(const DownloadResultDataNew& result);

    engine::Ref<engine::Object> routeTemplate_;  // from the route's package
    std::string packageError_;
    int awaitedId_ = 0;
    engine::Subscription packageSubscription_;
};
