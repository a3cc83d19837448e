#pragma once
// The debriefing scene's entry: before the first frame it finds the object "Debriefing", keeps its
// frame in `dbControl` (where the stages reach it) and initialises it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/evaluation/DebriefingScreenController.h"

class DebriefController : public engine::Component {
    ENGINE_COMPONENT(DebriefController)
  public:
    static engine::Ref<DebriefingScreenController> dbControl;

    void awake() override;
    static void reset() { dbControl = {}; }

    template <class V>
    void fields(V&) {}
};
