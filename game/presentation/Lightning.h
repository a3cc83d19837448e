#pragma once
// Thunder lightning on the thunder-light object: the lamp beside it (the object's engine::Light)
// flashes one or two times per lightning, each flash starting bright and fading to dark over its
// length, with a thunder clip at the main camera on each flash. The next lightning comes a random
// wait after the last one ended. Game time throughout, so a pause freezes it.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Light;
}  // namespace engine

class Lightning : public engine::Component {
    ENGINE_COMPONENT(Lightning)
  public:
    float MinLightningTimeDistance = 5.0f;
    float MaxLightningTimeDistance = 25.0f;
    float MinLightningFlashLength = 0.2f;
    float MaxLightningFlashLength = 0.8f;
    int MaxLightningFlashes = 2;
    float MinFlashTimeDistance = 0.3f;
    float MaxFlashTimeDistance = 0.6f;
    float FlashStartIntensity = 1.5f;
    std::vector<std::shared_ptr<engine::AudioClip>> LightningSounds;

    float CurrentFlashLength = 0.0f;
    double NextLightningTime = 0.0;
    int NextLightningFlashes = 0;
    float NextLightningLength = 0.0f;
    float FlashCooldown = 0.0f;
    float FlashIntensityStep = 0.0f;

    int flashes = 0;  // flashes started so far

    // Draws the next lightning: when it starts, how long each flash lasts, how many flashes.
    void GenerateLightning();
    // One flash: lamp on at the start intensity, a thunder clip at the main camera.
    void StartLightning();
    // One frame of `dt` seconds of game time.
    void step(float dt);

    void start() override;
    void update() override;

    template <class V>
    void fields(V& v) {
        v("MinLightningTimeDistance", MinLightningTimeDistance);
        v("MaxLightningTimeDistance", MaxLightningTimeDistance);
        v("MinLightningFlashLength", MinLightningFlashLength);
        v("MaxLightningFlashLength", MaxLightningFlashLength);
        v("MaxLightningFlashes", MaxLightningFlashes);
        v("MinFlashTimeDistance", MinFlashTimeDistance);
        v("MaxFlashTimeDistance", MaxFlashTimeDistance);
        v("FlashStartIntensity", FlashStartIntensity);
    }

  private:
    engine::Light* lamp() const;
    bool lampOn() const;
};
