#pragma once
// The drive's weather set-up, made by the driving-scene registry from the template
// "Assets/WeatherInitialiser" when it initialises. Until the sky and the weather effects exist it
// keeps what they will be given: the hour of the day, whether the night lights are on, and how
// often the sky mode was applied.
#include "engine/core/Component.h"

class WeatherInitialiser : public engine::Component {
    ENGINE_COMPONENT(WeatherInitialiser)
  public:
    static constexpr const char* templatePath = "Assets/WeatherInitialiser";
    static constexpr float kNightFrom = 19.0f;  // night lights above this hour

    float timeOfDay = -1.0f;  // the sky's hour; -1 until the first hand-over
    bool nightLights = false;
    int skyModeApplied = 0;
    bool initialised = false;

    // The weather step of the registry's initialisation: the scenario's weather and start hour.
    void Initialise();
    // The sky's time of day from an hour: night lights above 19, sky mode applied again.
    void timeInit(float hour);

    // Registers the built-in template (once; again after Resources::reset).
    static void registerTemplate();

    template <class V>
    void fields(V& v) {
        v("timeOfDay", timeOfDay);
        v("nightLights", nightLights);
        v("skyModeApplied", skyModeApplied);
    }
};
