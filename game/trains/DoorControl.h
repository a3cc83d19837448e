#pragma once
// The heads-up door panel of the player's cab (CabController::door): the door button with its open
// and closed icons, the band coloured by the doors' state, the boarding box with its two progress
// bars (alighting and boarding) and the divider between them, the tick shown when boarding is over,
// and the door sound. The door controller (DoorScript) works it; the panel has no behaviour of its
// own. A cab whose content brings no panel gets the one `build` lays out.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class DoorControl : public engine::Component {
    ENGINE_COMPONENT(DoorControl)
  public:
    engine::Ref<engine::Object> doorOpen;   // icon of open doors
    engine::Ref<engine::Object> doorClose;  // icon of closed doors
    engine::Ref<engine::Object> statusBox;  // the boarding box; holds a child "divider"
    engine::Ref<engine::Object> completedTick;
    engine::Ref<engine::Image> entrainProgress;  // each inside its own bar object
    engine::Ref<engine::Image> detrainProgress;
    engine::Ref<engine::Image> statusBand;
    engine::Ref<engine::Text> doorStatus;
    engine::Ref<engine::Object> container;  // the whole panel
    engine::Ref<engine::Button> DoorB;
    engine::Ref<engine::AudioSource> doorSoundOpen;

    // Lays a panel out under `parent` (an object named "DoorControl" covering its parent) and
    // returns it.
    static DoorControl* build(engine::Object* parent);

    template <class V>
    void fields(V& v) {
        v("doorOpen", doorOpen);
        v("doorClose", doorClose);
        v("statusBox", statusBox);
        v("completedTick", completedTick);
        v("entrainProgress", entrainProgress);
        v("detrainProgress", detrainProgress);
        v("statusBand", statusBand);
        v("doorStatus", doorStatus);
        v("container", container);
        v("DoorB", DoorB);
        v("doorSoundOpen", doorSoundOpen);
    }
};
