#pragma once
// Publishes the drive's track registry one second after it is created and lists its main tracks.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class TrackManager;

class TrackChangeTechController : public engine::Component {
    ENGINE_COMPONENT(TrackChangeTechController)
  public:
    // The track registry of the current drive; empty until published (and once its object is gone).
    static engine::Ref<TrackManager> trackManager;
    // The container of the main tracks ("main Splines").
    engine::Ref<engine::Object> mainspline;

    void start() override;
    // Steps 2 to 4 of the publishing routine, at once: finds "TrackManager" and "main Splines".
    void publish();

    static void reset() { trackManager.reset(); }

    template <class V>
    void fields(V& v) {
        v("mainspline", mainspline);
    }

  private:
    engine::Routine publishing();
};
