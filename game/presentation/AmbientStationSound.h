#pragma once
// A station's announcement, played over and over while the station's scenery exists: 5 s after the
// component starts, then 5 s after each announcement has ended (looked at once a second). Only the
// first source is played; the sound should not loop.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class AmbientStationSound : public engine::Component {
    ENGINE_COMPONENT(AmbientStationSound)
  public:
    static constexpr float pause = 5.0f;
    static constexpr float lookInterval = 1.0f;

    std::vector<engine::Ref<engine::AudioSource>> anouncement{1};
    engine::RoutineHandle c;

    // Starts the announcement routine; it ends with the component.
    void start() override;

    template <class V>
    void fields(V& v) {
        v("anouncement", anouncement);
    }

  private:
    engine::Routine announce();
};
