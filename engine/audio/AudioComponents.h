#pragma once
// Registers the audio components for prefab data ("AudioSource", "AudioListener"). Call once at
// start-up (again is harmless). Header-only, so that the audio library needs no assets library.
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

inline void registerAudioComponents() {
    ComponentRegistry::registerComponent<AudioSource>("AudioSource");
    ComponentRegistry::registerComponent<AudioListener>("AudioListener");
}

}  // namespace engine
