#pragma once
// The drive's time of day and weather, made by the driving-scene registry from the template
// "Assets/WeatherInitialiser" and initialised once: it finds the scene's sky (the object
// "DynamicSky"), sets the lights up, gives the sky the scenario's start hour and applies its
// weather. The game clock then hands it every new hour, so the sky, its sun and the night lights
// follow the clock.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/DynamicSky.h"
#include "engine/render/Texture.h"
#include "game/core/GameData.h"
#include "game/presentation/BoundsController.h"
#include "game/presentation/LightingController.h"

class WeatherInitialiser : public engine::Component {
    ENGINE_COMPONENT(WeatherInitialiser)
  public:
    static constexpr const char* templatePath = "Assets/WeatherInitialiser";
    static constexpr float kNightFrom = 19.0f;  // night lights above this hour

    engine::Ref<BoundsController> boundsController;      // set in the template
    engine::Ref<LightingController> lightingController;  // set in the template
    engine::Ref<engine::DynamicSky> sky;                 // found at initialise
    std::shared_ptr<engine::Texture> clouds;             // the overcast sky's clouds; set in the template
    engine::Ref<engine::Camera> mainCamera;  // the drive's main camera (the scene's first one when unset)

    float timeOfDay = -1.0f;  // the last hour handed over; -1 before the first
    bool initialised = false;

    // The set-up of a drive: sky, the zone watch (over the scene's zone boxes when the template
    // gave none), lights, the scenario's start hour and weather.
    void Initialize();
    // Hour `t`: the sky shows it (its own time stands still), the night lights come on above 19.
    void timeInit(float t);
    // The weather's sky: clouds, fog or thunder. Values outside the weathers count as Clear.
    void weatherInit(Weather w);

    bool nightLightsOn() const;

    // Registers the built-in template (once; again after Resources::reset).
    static void registerTemplate();
    // The overcast sky's cloud texture (made once).
    static std::shared_ptr<engine::Texture> cloudTexture();

    template <class V>
    void fields(V& v) {
        v("boundsController", boundsController);
        v("lightingController", lightingController);
        v("sky", sky);
        v("timeOfDay", timeOfDay);
    }
};
