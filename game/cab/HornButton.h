#pragma once
// The horn button of the lever panel: the horn of the player's train sounds while the pointer is
// held on it (and while H is held, through the driving controls).
#include "engine/core/Component.h"

class HornButton : public engine::Component {
    ENGINE_COMPONENT(HornButton)
  public:
    bool held = false;

    void update() override;

    // The player's train sound (PlayerTrainManager::soundManager) starts and stops its horn.
    static void soundHorn();
    static void stopHorn();

    template <class V>
    void fields(V&) {}
};
