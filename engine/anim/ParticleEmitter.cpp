/*
 * Copies an emitter's ranges in as given, without ordering or checking them, and estimates its
 * live particle count.
 */
#include "engine/anim/ParticleEmitter.h"

namespace engine {

void ParticleEmitter::setRanges(float sizeMin, float sizeMax, float energyMin, float energyMax,
                                float emissionMin, float emissionMax) {
    minSize = sizeMin;
    maxSize = sizeMax;
    minEnergy = energyMin;
    maxEnergy = energyMax;
    minEmission = emissionMin;
    maxEmission = emissionMax;
}

float ParticleEmitter::steadyParticleCount() const {
    if (!emit) return 0.0f;
    // Mean rate times mean life: the defaults, 50 per second for 3 seconds, give 150.
    return (minEmission + maxEmission) * 0.5f * (minEnergy + maxEnergy) * 0.5f;
}

}  // namespace engine
