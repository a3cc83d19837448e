#pragma once
// How the game clock moves the weather: every tick of the clock hands the new time of day (hours)
// to the driving scene's weather set-up (WeatherInitialiser::timeInit), once the registry of
// controllers has made it. The registry of controllers' code sets it at start-up of the program;
// unset (a program without it), the clock ticks alone.
#include <functional>

struct WeatherClockHook {
    static inline std::function<void(float)> timeOfDay;
};
