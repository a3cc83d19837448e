#pragma once
// The scenery-zone watcher: which zone box (station, bridge, tunnel, underpass) holds the main
// camera. A routine walks the boxes in their order, one frame per box that does not hold the
// camera, and after each walk announces a change of zone through the static StateEvent, then
// rests 0.05 s. The first box in order that holds the camera wins.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/scenery/Bound.h"

class BoundsController : public engine::Component {
    ENGINE_COMPONENT(BoundsController)
  public:
    using RainDelegate = std::function<void(boundState)>;
    static constexpr float kCycleSeconds = 0.05f;

    // Every zone change, to the weather effects that follow it; empty when a drive starts.
    static engine::Event<boundState> StateEvent;

    std::vector<engine::Ref<Bound>> bounds;  // the zone boxes, in order of precedence
    engine::Ref<engine::Object> mainCamera;  // taken at initialise
    bool checkBound = true;                  // the watch ends at the start of a cycle without it

    // The last state announced (`none` before the first), and how many announcements were made.
    boundState announced = boundState::none;
    int announcements = 0;

    // Takes the main camera (`camera`, or the scene's main camera when none is given) and starts
    // the watch; its first walk begins at once.
    void Initialize(engine::Object* camera = nullptr);
    engine::Routine boundCheck();

    // Every Bound of the scene under `root`, in scene order, for a template that gave none.
    void gatherBounds(engine::Object& root);

    static void reset() { StateEvent.clear(); }

    template <class V>
    void fields(V& v) {
        v("bounds", bounds);
        v("mainCamera", mainCamera);
        v("checkBound", checkBound);
    }
};
