#pragma once
// Frame time of the current world, and the wall clock.
#include <functional>

namespace engine {

struct TimeState {
    double time = 0.0;  // scaled, since the world began
    double unscaledTime = 0.0;
    double realtime = 0.0;   // since start-up, unaffected by the time scale
    float deltaTime = 0.0f;  // this frame, scaled
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    long long frameCount = 0;
};

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static long long frameCount();
    static float timeScale();
    static void setTimeScale(float scale);

    // Seconds on the machine's steady clock: not the frame time (neither scaled nor the fixed step of
    // a headless run), but what the world outside keeps, which limits on outside transfers measure.
    static double wallClock();
    // Runs the wall clock from `source` (tests); an empty source puts the steady clock back.
    static void setWallClockSource(std::function<double()> source);
};

}  // namespace engine
