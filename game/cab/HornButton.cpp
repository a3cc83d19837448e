#include "game/cab/HornButton.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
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
    engine::log::debug("horn on");
    if (TrainSoundManager* sound = playerSound()) {
        sound->hornOn = true;
        if (engine::AudioSource* horn = sound->hornSource.get()) {
            horn->loop = true;
            horn->play();
        }
    }
}

void HornButton::stopHorn() {
    engine::log::debug("horn off");
    if (TrainSoundManager* sound = playerSound()) {
        sound->hornOn = false;
        if (engine::AudioSource* horn = sound->hornSource.get()) horn->stop();
    }
}

void HornButton::update() {
    engine::Input& in = engine::Input::instance();
    const bool now = uiparts::heldOn(object(), in, held);
    if (now == held) return;
    held = now;
    if (held) {
        soundHorn();
    } else {
        stopHorn();
    }
}
