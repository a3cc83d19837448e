#pragma once
// Rain and snow for a scene that wants them (nothing in the drive calls it): precipitation that
// travels with the camera and precipitation fixed in the world ("WorldRain"), swapped on the first
// zone change after a set-up: open line shows the camera's, a station or underpass the world's.
#include <vector>

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/scenery/Bound.h"

class ParticleController : public engine::Component {
    ENGINE_COMPONENT(ParticleController)
  public:
    static constexpr const char* kWorldParticleName = "WorldRain";

    engine::Ref<engine::Object> cameraParticle;
    engine::Ref<engine::Object> worldParticle;
    std::vector<engine::Ref<engine::ParticleEmitter>> emitters;  // filled by the scene that uses it

    // Finds "WorldRain" and switches it off.
    void Initialize();
    // The emitters set to rain or snow; each listens for the next zone change.
    void InitializeRain();
    void InitializeSnow();
    // The first zone change after a set-up: ends the subscription, then shows the zone's particles.
    void ParticleStatus(boundState state);

    template <class V>
    void fields(V& v) {
        v("cameraParticle", cameraParticle);
        v("worldParticle", worldParticle);
        v("emitters", emitters);
    }

  private:
    struct Fall {
        float size[2], energy[2], emission[2];
        glm::vec3 worldVelocity, rndVelocity;
    };
    void setUp(const Fall& fall);
    engine::Subscription subscription_;
};
