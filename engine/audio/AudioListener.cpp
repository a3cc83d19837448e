/*
 * Forwards the static volume and pause calls to the current world's AudioSystem, which holds those
 * values, and keeps each listener in its own world's list from onEnable() to onDisable().
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

float AudioListener::volume() {
    return AudioSystem::current().masterVolume;
}
void AudioListener::setVolume(float v) {
    AudioSystem::current().masterVolume = std::clamp(v, 0.0f, 1.0f);
}
bool AudioListener::pause() {
    return AudioSystem::current().paused;
}
void AudioListener::setPause(bool p) {
    AudioSystem::current().paused = p;
}

// Gives none as well when the world has no AudioSystem.
AudioListener* AudioListener::main(World& world) {
    AudioSystem* audio = world.findService<AudioSystem>();
    return audio ? audio->mainListener() : nullptr;
}

void AudioListener::onEnable() {
    AudioSystem::of(world()).addListener(this);
}
void AudioListener::onDisable() {
    AudioSystem::of(world()).removeListener(this);
}

}  // namespace engine
