#pragma once
// A locomotive's sound manager.
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class TrainSoundManager : public engine::Component {
    ENGINE_COMPONENT(TrainSoundManager)
  public:
    float speed = 0.0f;
    float braking = 0.0f;
    std::vector<engine::Ref<engine::Object>> compartments;  // the train's coach objects
    engine::Ref<engine::AudioSource> hornSource;            // the locomotive's horn, when its content has one
    bool hornOn = false;                                    // the horn sounds (the cab's horn button)
    // The coaches heard: the two of `compartments` nearest the listener, nearest first.
    std::vector<engine::Ref<engine::Object>> heard;

    // Re-picks the coaches heard from a listener's place.
    void findNearbyObject(const glm::vec3& listener);

    template <class V>
    void fields(V& v) {
        v("speed", speed);
        v("braking", braking);
        v("compartments", compartments);
        v("hornSource", hornSource);
    }
};
