/*
 * Drives the world's render settings, a sky material and a directional light from one hour value.
 * lookAt works out the colours and light for an hour without touching the world, and show writes
 * them out, adjusted for the applied clouds. awake makes the light and the material that show
 * fills; later changes of time, clouds or fog end in show again. Requested modes take effect only
 * through the apply methods, since show and update read the applied cloud mode.
 */
#include "engine/render/DynamicSky.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265f;
constexpr float kNoonElevation = 60.0f * kPi / 180.0f;
// How far drifting clouds move per second (sky-plane units).
constexpr float kCloudDriftSpeed = 0.004f;
// The light is dimmed under static (overcast) clouds.
constexpr float kOvercastLight = 0.55f;

// Eases from 0 at edge0 to 1 at edge1, flat at both ends and clamped outside them; halfway gives
// 0.5. The edges must differ, as their distance is the divisor.
float smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Color rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}
}  // namespace

SkyLook DynamicSky::lookAt(float hourOfDay) {
    float h = std::fmod(hourOfDay, 24.0f);
    // fmod keeps the sign of its input, so hour -1 arrives here as -1 and becomes 23.
    if (h < 0.0f) h += 24.0f;
    // The sun rises in the east (+x) at 6, stands in the south (-z) at noon and sets in the west at 18.
    const float arc = (h - 6.0f) / 12.0f * kPi;
    SkyLook look;
    // The sine of the day arc: 0 at 6 and 18, 1 at noon, -1 at midnight. The colour blends below
    // use it as their scale.
    look.sunHeight = std::sin(arc);
    // The elevation peaks at 60 degrees at noon; at 9 the sine is 0.71, which gives about 42
    // degrees.
    const float elevation = kNoonElevation * look.sunHeight;
    const glm::vec3 toSun{std::cos(arc) * std::cos(elevation), std::sin(elevation),
                          -std::sin(arc) * std::cos(elevation)};
    const float sh = look.sunHeight;
    if (sh > 0.0f) {
        look.lightDirection = -glm::normalize(toSun);
        look.lightColor = glm::mix(rgb(1.0f, 0.55f, 0.3f), rgb(1.0f, 0.96f, 0.9f), smooth(0.0f, 0.5f, sh));
        // Rises from 0.2 at the horizon to 1.05 once the sun height reaches 0.4.
        look.lightIntensity = 0.2f + 0.85f * smooth(0.0f, 0.4f, sh);
    } else {
        // Moonlight from high in the north-east.
        look.lightDirection = -glm::normalize(glm::vec3{0.3f, 0.85f, 0.4f});
        look.lightColor = rgb(0.55f, 0.62f, 0.85f);
        // Moonlight starts from 0 at the horizon and reaches its full 0.2 at a sun height of -0.2.
        look.lightIntensity = 0.2f * smooth(0.0f, 0.2f, -sh);
    }
    // The day colours begin to show before sunrise: at a sun height of 0 the blend is already
    // about 0.35.
    const float day = smooth(-0.2f, 0.3f, sh);
    // Taking the absolute height makes dawn and dusk alike: 1 at the horizon, gone at 0.35 above
    // or below it.
    const float dusk = 1.0f - smooth(0.0f, 0.35f, std::abs(sh));
    look.top = glm::mix(rgb(0.015f, 0.025f, 0.07f), rgb(0.26f, 0.48f, 0.82f), day);
    look.horizon = glm::mix(rgb(0.05f, 0.07f, 0.14f), rgb(0.70f, 0.80f, 0.92f), day);
    look.horizon = glm::mix(look.horizon, rgb(0.95f, 0.55f, 0.32f), 0.7f * dusk);
    look.ambient = glm::mix(rgb(0.07f, 0.08f, 0.13f), rgb(0.46f, 0.48f, 0.54f), day);
    // The weights add up to 1, so the grey keeps the horizon's rough brightness while the fog
    // takes only 35 percent of its colour.
    const float grey = 0.3f * look.horizon.r + 0.55f * look.horizon.g + 0.15f * look.horizon.b;
    look.fog = glm::mix(rgb(grey, grey, grey), look.horizon, 0.35f);
    return look;
}

DynamicSky* DynamicSky::find(World& world) {
    Object* o = world.find(kObjectName);
    return o ? o->getComponent<DynamicSky>() : nullptr;
}

DynamicSky* DynamicSky::create(World& world) {
    return world.createObject(kObjectName)->addComponent<DynamicSky>();
}

// The light and the material must exist before show runs, since it skips whichever is absent. The
// light becomes the scene's sun here, but the material becomes its skybox only in applySkyMode.
void DynamicSky::awake() {
    Object* sunObject = world().createObject("Sun", &object());
    auto* light = sunObject->addComponent<Light>();
    light->type = LightType::Directional;
    sun_ = light;
    material_ = std::make_shared<Material>("DynamicSky", colors::white, "Skybox");
    RenderSettings::of(world()).sun = light;
    show();
}

void DynamicSky::onDestroy() {
    RenderSettings& s = RenderSettings::of(world());
    // Clears only what still points to this sky, so that a skybox or sun set by someone else since
    // then stays.
    if (s.skybox == material_) s.skybox = nullptr;
    if (s.sun.get() == sun_.get()) s.sun = nullptr;
}

void DynamicSky::setTime(float h, float length) {
    hour = h;
    dayLength = length;
    show();
}

void DynamicSky::applySkyMode() {
    ++skyModeApplied;
    RenderSettings& s = RenderSettings::of(world());
    s.skybox = material_;
    if (Light* light = sun_.get()) s.sun = light;
}

void DynamicSky::applyCloudMode() {
    // Values out of range are pulled to the nearest mode: -1 becomes 0 and 5 becomes 2.
    appliedCloudMode = std::clamp(cloudMode, 0, 2);
    RenderSettings& s = RenderSettings::of(world());
    s.clouds = appliedCloudMode;
    s.cloudTexture = appliedCloudMode == 1 ? staticCloudTexture : nullptr;
    show();
}

void DynamicSky::applyFogMode() {
    // Any value other than 1 counts as scattering fog.
    appliedFogMode = fogMode == 1 ? 1 : 0;
    RenderSettings& s = RenderSettings::of(world());
    if (appliedFogMode == 0) {
        // Scattering: thick, near the ground, coloured like the horizon. The driving cameras see
        // 200 units at most: by then almost nothing shows through, so the fog hides where the view ends.
        s.fogMode = FogMode::ExponentialSquared;
        // With the usual exp(-(density * distance)^2), 200 units give exp(-4), so about 2 percent
        // shows through.
        s.fogDensity = 0.01f;
    } else {
        s.fogMode = FogMode::Linear;
        s.fogStartDistance = 40.0f;
        s.fogEndDistance = 600.0f;
    }
    show();
}

void DynamicSky::update() {
    const float dt = Time::deltaTime();
    if (dayLength > 0.0f && dt > 0.0f) {
        // A day length of 10 minutes is 600 seconds, so each second adds 24 / 600 = 0.04 hours;
        // fmod wraps past midnight.
        hour = std::fmod(hour + dt * 24.0f / (dayLength * 60.0f), 24.0f);
        show();
    }
    // The drift does not depend on dayLength, so clouds move on even while the hour stands still.
    if (appliedCloudMode == 2) RenderSettings::of(world()).cloudDrift += dt * kCloudDriftSpeed;
}

void DynamicSky::show() {
    const SkyLook look = lookAt(hour);
    const bool overcast = appliedCloudMode == 1;
    RenderSettings& s = RenderSettings::of(world());
    s.ambientLight = look.ambient;
    s.ambientIntensity = 1.0f;
    s.fogColor = look.fog;
    s.cloudColor = glm::mix(rgb(0.12f, 0.13f, 0.17f), overcast ? rgb(0.78f, 0.79f, 0.82f) : colors::white,
                            smooth(-0.2f, 0.3f, look.sunHeight));
    if (material_) {
        material_->setColor("_SkyColor", overcast ? glm::mix(look.top, look.fog, 0.6f) : look.top);
        material_->setColor("_HorizonColor",
                            overcast ? glm::mix(look.horizon, look.fog, 0.5f) : look.horizon);
    }
    if (Light* light = sun_.get()) {
        light->color = look.lightColor;
        // At noon under static clouds this is 1.05 * 0.55, about 0.58.
        light->intensity = look.lightIntensity * (overcast ? kOvercastLight : 1.0f);
        // An up vector parallel to the light's direction would leave the rotation undefined, so a
        // nearly vertical light uses z instead.
        const glm::vec3 up =
            std::abs(look.lightDirection.y) > 0.99f ? glm::vec3{0, 0, 1} : glm::vec3{0, 1, 0};
        light->transform().setRotation(lookRotation(look.lightDirection, up));
    }
}

}  // namespace engine
