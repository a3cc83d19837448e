#pragma once
// The cab's control set of a locomotive as the train builder sees it, on the locomotive template's
// direct child "CabController": the list of cab items. The cab code gives them their behaviour.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/trains/CabObject.h"
#include "game/trains/DoorControl.h"

class CabController : public engine::Component {
    ENGINE_COMPONENT(CabController)
  public:
    std::vector<engine::Ref<CabObject>> cabObjects;
    // The reverser button, shown while the train stands (the driving controls lay one out when the
    // content has none).
    engine::Ref<engine::Button> fwd_rev_CabObj_btn;
    // The heads-up door panel (the door controller lays one out when the content has none).
    engine::Ref<DoorControl> door;

    template <class V>
    void fields(V& v) {
        v("cabObjects", cabObjects);
        v("fwd_rev_CabObj_btn", fwd_rev_CabObj_btn);
        v("door", door);
    }
};
