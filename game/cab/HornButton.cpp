/*
 * Polls whether the pointer is held on the button and starts or stops the horn of the player's
 * train when that changes. The sound is looked up at each call, so without a player train a press
 * does nothing.
 */
#include "game/cab/HornButton.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/core/Game.h"
#include "game/core/UiParts.h"
#include "game/trains/TrainSoundManager.h"

ENGINE_REGISTER_COMPONENT(HornButton)

namespace {
TrainSoundManager* playerSound() {
    PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    return supervisor ? supervisor->soundManager.get() : nullptr;
}
}  // namespace

void HornButton::soundHorn() {
    if (TrainSoundManager* sound = playerSound()) sound->soundHorn();
}

void HornButton::stopHorn() {
    if (TrainSoundManager* sound = playerSound()) sound->stopHorn();
}

void HornButton::update() {
    engine::Input& in = engine::Input::instance();
    const bool now = uiparts::heldOn(object(), in, held);
    // Acts on changes only, so a long press starts the horn once.
    if (now == held) return;
    held = now;
    if (held) {
        soundHorn();
    } else {
        stopHorn();
    }
}
