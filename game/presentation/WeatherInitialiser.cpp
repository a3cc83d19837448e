/*
 * Sets up the sky, zone watch, lights and weather of a drive. registerTemplate wires the
 * controllers and lamps together in a built-in template; Initialize then looks up the sky, starts
 * the two controllers and hands the scenario's hour to timeInit and its weather to weatherInit.
 * Both read the sky and lighting references, so these have to be set before either is called. A
 * scene without a sky is logged, and its night lights can still come on.
 */
#include "game/presentation/WeatherInitialiser.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/Game.h"
#include "game/presentation/Lightning.h"

ENGINE_REGISTER_COMPONENT(WeatherInitialiser)

namespace {
// The thunder lamp: a cold white fill over the whole scene while it flashes.
constexpr engine::Color kThunderColor{0.80f, 0.85f, 1.0f, 1.0f};
// Thunder: rumbling noise of a few seconds.
constexpr const char* kThunderClips[] = {"noise:2.5", "noise:3.5"};
}  // namespace

void WeatherInitialiser::registerTemplate() {
    if (engine::Resources::hasBuiltin(templatePath)) return;
    engine::Resources::registerBuiltin(templatePath, [](engine::World& world) {
        engine::Object* root = world.createTemplate("WeatherInitialiser");
        auto* weather = root->addComponent<WeatherInitialiser>();
        weather->clouds = cloudTexture();
        weather->boundsController = root->addComponent<BoundsController>();
        engine::Object* lights = world.createObject("LightingController", root);
        auto* lighting = lights->addComponent<LightingController>();
        weather->lightingController = lighting;
        engine::Object* night = world.createObject("NightLight", root);
        night->addComponent<NightLights>();
        lighting->nightLight = night;
        engine::Object* thunder = world.createObject("ThunderLight", root);
        auto* lamp = thunder->addComponent<engine::Light>();
        lamp->type = engine::LightType::Directional;
        lamp->color = kThunderColor;
        // The lamp starts disabled and at zero intensity, so the scene gets none of its light
        // until the thunder is started; weatherInit asks for that in a thunderstorm.
        lamp->intensity = 0.0f;
        lamp->setEnabled(false);
        thunder->transform.setEulerAngles({70.0f, 20.0f, 0.0f});
        auto* lightning = thunder->addComponent<Lightning>();
        for (const char* name : kThunderClips)
            if (auto clip = engine::AudioClipLibrary::generate(name))
                lightning->LightningSounds.push_back(clip);
        lighting->thunderLight = thunder;
        return root;
    });
}

std::shared_ptr<engine::Texture> WeatherInitialiser::cloudTexture() {
    static const std::shared_ptr<engine::Texture> texture = [] {
        constexpr int size = 128;
        auto t = std::make_shared<engine::Texture>("OvercastClouds", size, size);
        // Soft banks of cloud: a few waves of different lengths laid over each other, tiling.
        constexpr float tau = 6.2831853f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
                // u and v have whole-number factors in every wave, so each wave completes full
                // turns across the picture and opposite edges match. The amplitudes add up to
                // 0.52, which keeps c between -0.02 and 1.02.
                float c = 0.5f + 0.22f * std::sin(tau * (2 * u + v)) +
                          0.16f * std::sin(tau * (3 * v - u) + 1.3f) +
                          0.09f * std::sin(tau * (7 * u + 5 * v) + 0.4f) +
                          0.05f * std::sin(tau * (11 * v + 13 * u));
                // Lifts the range to about 0.34 to 1.01 and cuts it at 1, so the darkest cloud is
                // a mid grey and never black.
                c = std::fmin(std::fmax(0.35f + 0.65f * c, 0.0f), 1.0f);
                t->setPixel(x, y, {c, c, c, 1.0f});
            }
        return t;
    }();
    return texture;
}

void WeatherInitialiser::Initialize() {
    initialised = true;
    sky = engine::DynamicSky::find(world());
    if (!sky) engine::log::error("weather: the driving scene has no sky");
    if (BoundsController* zones = boundsController.get()) {
        // StateEvent belongs to the class, not to one controller, so handlers left by an earlier
        // drive are dropped before this one starts.
        BoundsController::StateEvent.clear();
        if (zones->bounds.empty())
            for (engine::Object* root : world().rootObjects()) zones->gatherBounds(*root);
        zones->Initialize(mainCamera ? &mainCamera->object() : nullptr);
    }
    if (LightingController* lighting = lightingController.get()) lighting->Initialize();
    const GameData* data = Game::gameData.get();
    // A negative timer means no start hour: timeOfDay stays at -1 and the sky's time is left as it
    // is. Weather is applied even without game data, as value 0.
    if (data && data->timer >= 0.0f) timeInit(data->timer);
    weatherInit(static_cast<Weather>(data ? data->weather : 0));
}

void WeatherInitialiser::timeInit(float t) {
    timeOfDay = t;
    engine::DynamicSky* s = sky.get();
    if (s) s->setTime(t, 0.0f);
    // Strictly above: 19.0 leaves the lights alone, 19.5 turns them on. This works without a sky
    // too.
    if (t > kNightFrom)
        if (LightingController* lighting = lightingController.get()) lighting->TurnOnNightLights();
    if (s) s->applySkyMode();
}

void WeatherInitialiser::weatherInit(Weather w) {
    engine::SkyFogEffect* fog = nullptr;
    engine::Camera* camera = mainCamera ? mainCamera.get() : engine::Camera::mainOf(world());
    if (camera) {
        fog = camera->getComponent<engine::SkyFogEffect>();
        if (!fog) fog = camera->object().addComponent<engine::SkyFogEffect>();
        // Switched off first so that fog left from an earlier weather goes; the Fog case below
        // turns it on again, provided there is a sky.
        fog->setEnabled(false);
    }
    engine::DynamicSky* s = sky.get();
    if (!s) return;
    s->cloudMode = 2;
    switch (w) {
        case Weather::Overcast:
            s->cloudMode = 1;
            s->staticCloudTexture = clouds;
            s->applyCloudMode();
            break;
        case Weather::Rain:
        case Weather::Snow:
            s->applyCloudMode();
            break;
        case Weather::Thunderstorm:
            s->applyCloudMode();
            if (LightingController* lighting = lightingController.get()) lighting->StartThunder();
            break;
        case Weather::Fog:
            if (fog) fog->setEnabled(true);
            s->fogMode = 0;
            s->applyFogMode();
            break;
        case Weather::Clear:
        default:
            break;
    }
}

bool WeatherInitialiser::nightLightsOn() const {
    const LightingController* lighting = lightingController.get();
    return lighting && lighting->nightLightsOn();
}
