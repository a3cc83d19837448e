/*
 * Runs a small state machine on game time, one step a frame: a lit lamp is a flash fading, a
 * positive FlashCooldown is the gap between two flashes, and otherwise the clock is watched for
 * NextLightningTime. GenerateLightning draws the plan and StartLightning begins each flash of it.
 * The lamp's enabled flag is itself part of the state, so switching the lamp from elsewhere
 * changes the phase.
 */
#include "game/presentation/Lightning.h"

#include <exception>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/FeatureManager.h"

ENGINE_REGISTER_COMPONENT(Lightning)

namespace {
template <class F>
void guarded(const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        FeatureManager::handleException(std::string("Lightning.") + step + ": " + e.what());
    }
}
}  // namespace

engine::Light* Lightning::lamp() const {
    return getComponent<engine::Light>();
}

bool Lightning::lampOn() const {
    const engine::Light* l = lamp();
    return l && l->enabled();
}

void Lightning::start() {
    guarded("start", [this] { GenerateLightning(); });
}

void Lightning::update() {
    guarded("update", [this] { step(engine::Time::deltaTime()); });
}

void Lightning::GenerateLightning() {
    NextLightningTime =
        engine::Time::time() + engine::Random::range(MinLightningTimeDistance, MaxLightningTimeDistance);
    NextLightningLength = engine::Random::range(MinLightningFlashLength, MaxLightningFlashLength);
    // The integer range leaves out its upper bound, hence the + 1: a maximum of 2 draws 1 or 2.
    NextLightningFlashes = engine::Random::range(1, MaxLightningFlashes + 1);
}

void Lightning::StartLightning() {
    // Intensity lost per second, so that the flash is dark at its end: 1.5 over 0.5 seconds gives
    // 3 per second. A length of zero gives a step of zero instead of a division by zero.
    FlashIntensityStep = NextLightningLength > 0.0f ? FlashStartIntensity / NextLightningLength : 0.0f;
    if (engine::Light* l = lamp()) {
        l->intensity = FlashStartIntensity;
        l->setEnabled(true);
    }
    ++flashes;
    if (LightningSounds.empty()) return;
    const auto& clip = LightningSounds[engine::Random::range(0, static_cast<int>(LightningSounds.size()))];
    if (!clip) return;
    // The thunder is heard where the player looks from.
    engine::Object* thunder = object().child("Thunder");
    if (!thunder) {
        thunder = world().createObject("Thunder", &object());
        auto* source = thunder->addComponent<engine::AudioSource>();
        source->playOnAwake = false;
    }
    if (engine::Camera* camera = engine::Camera::mainOf(world()))
        thunder->transform.setPosition(camera->object().transform.position());
    if (auto* source = thunder->getComponent<engine::AudioSource>()) source->playOneShot(clip);
}

void Lightning::step(float dt) {
    if (lampOn()) {
        CurrentFlashLength += dt;
        if (CurrentFlashLength >= NextLightningLength) {
            CurrentFlashLength = 0.0f;
            lamp()->setEnabled(false);
            // With two flashes drawn, the end of the first leaves 1 and sets the gap; the end of
            // the second leaves 0 and draws a new plan.
            if (--NextLightningFlashes <= 0)
                GenerateLightning();
            else
                FlashCooldown = engine::Random::range(MinFlashTimeDistance, MaxFlashTimeDistance);
        } else {
            lamp()->intensity -= FlashIntensityStep * dt;
        }
        return;
    }
    if (FlashCooldown > 0.0f) {
        FlashCooldown -= dt;
        if (FlashCooldown <= 0.0f) StartLightning();
        return;
    }
    if (engine::Time::time() >= NextLightningTime) StartLightning();
}
