#pragma once
// An ellipsoid particle emitter as data: what a back end would emit, and an estimate of how many
// particles are alive. Particles are not simulated one by one.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class ParticleEmitter : public Component {
    ENGINE_COMPONENT(ParticleEmitter)
  public:
    bool emit = true;
    float minSize = 0.1f, maxSize = 0.1f;
    float minEnergy = 3.0f, maxEnergy = 3.0f;        // particle life in seconds
    float minEmission = 50.0f, maxEmission = 50.0f;  // particles per second
    glm::vec3 worldVelocity{0.0f};
    glm::vec3 localVelocity{0.0f};
    glm::vec3 rndVelocity{0.0f};
    glm::vec3 ellipsoid{1.0f};
    bool useWorldSpace = true;

    // Sets the four ranges at once (the rain and snow set-ups use this).
    void setRanges(float sizeMin, float sizeMax, float energyMin, float energyMax, float emissionMin,
                   float emissionMax);
    // The mean number of particles alive while emitting steadily.
    float steadyParticleCount() const;
    // Removes every live particle (nothing is kept, so only the emission state matters).
    void clearParticles() {}

    template <class V>
    void fields(V& v) {
        v("emit", emit);
        v("minSize", minSize);
        v("maxSize", maxSize);
        v("minEnergy", minEnergy);
        v("maxEnergy", maxEnergy);
        v("minEmission", minEmission);
        v("maxEmission", maxEmission);
        v("worldVelocity", worldVelocity);
        v("localVelocity", localVelocity);
        v("rndVelocity", rndVelocity);
        v("ellipsoid", ellipsoid);
        v("useWorldSpace", useWorldSpace);
    }
};

}  // namespace engine
