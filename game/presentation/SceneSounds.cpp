/*
 * Fills and clears the menu's sound state, which is static and so shared by every
 * `UISoundManager`.
 */
#include "game/presentation/SceneSounds.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/data/Prefs.h"

ENGINE_REGISTER_COMPONENT(SoundController)
ENGINE_REGISTER_COMPONENT(AmbientSound)
ENGINE_REGISTER_COMPONENT(UISoundManager)

void UISoundManager::reset() {
    SoundObject = {};
    AS.assign(6, {});
    engineVol = 0.0f;
    volumeFactor = 0.0f;
}

void UISoundManager::start() {
    SoundObject.reset(&object());
    AS.clear();
    for (engine::AudioSource* source : object().getComponents<engine::AudioSource>()) AS.emplace_back(source);
    // Without a stored preference, 0 replaces the initial 5; `engineVol` becomes 0.3 below in
    // either case.
    ev = engine::Prefs::getInt("engineV", 0);
    volumeFactor = static_cast<float>(ev);
    volumeControl(1);
}
