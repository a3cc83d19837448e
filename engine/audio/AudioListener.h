#pragma once
// The ears of the scene (normally on the main camera) and the master volume.
#include "engine/core/Component.h"

namespace engine {

class World;

class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener)
  public:
    // The master volume of the current world's audio, 0 to 1.
    static float volume();
    static void setVolume(float volume);
    // While paused nothing is heard and no source moves on.
    static bool pause();
    static void setPause(bool paused);
    // The first active, enabled listener (none when there is none).
    static AudioListener* main(World& world);

    void onEnable() override;
    void onDisable() override;

    template <class V>
    void fields(V&) {}
};

}  // namespace engine
