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

AudioListener* AudioListener::main(World& world) {
    for (Object* root : world.rootObjects())
        for (AudioListener* l : root->getComponentsInChildren<AudioListener>())
            if (l->enabled() && !l->isDestroyed()) return l;
    return nullptr;
}

}  // namespace engine
