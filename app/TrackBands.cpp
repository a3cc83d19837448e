/*
 * Waits for the route network, lays bands along its bare splines once and then removes itself.
 * Each update looks up the loader and its network afresh, so neither has to exist before this
 * object does.
 */
#include "app/TrackBands.h"

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/SplineRibbon.h"
#include "engine/spline/Spline.h"
#include "game/scenes/LoadRouteAssets.h"

namespace app {

TrackBands* TrackBands::watch(engine::World& world) {
    return world.createObject(kObjectName)->addComponent<TrackBands>();
}

void TrackBands::lay(engine::Object& root) {
    for (engine::Spline* spline : root.getComponentsInChildren<engine::Spline>(true)) {
        engine::Object& track = spline->object();
        if (track.getComponent<engine::Renderer>()) continue;
        auto band = std::make_unique<engine::SplineRibbon>();
        band->step = kStep;  // before it is added: the band is built as it awakes
        track.addComponent(std::move(band));
    }
}

void TrackBands::update() {
    engine::Object* loader = world().find("LoadRouteAssets");
    auto* routes = loader ? loader->getComponent<LoadRouteAssets>() : nullptr;
    engine::Object* network = routes ? routes->routeNetwork.get() : nullptr;
    // The loader, its component or the network may still be absent; the object stays and the next
    // update tries again.
    if (!network) return;
    lay(*network);
    object().destroy();
}

}  // namespace app
