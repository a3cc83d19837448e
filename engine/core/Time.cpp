/*
 * Serves frame times from the current world's TimeState, so those calls need a live World
 * (World::current throws without one), while the wall clock uses a process-wide source that needs
 * no world.
 */
#include "engine/core/Time.h"

#include <chrono>
#include <utility>

#include "engine/core/World.h"

namespace engine {

namespace {
std::function<double()>& wallClockSource() {
    static std::function<double()> source;
    return source;
}
}  // namespace

float Time::deltaTime() {
    return World::current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return World::current().time().unscaledDeltaTime;
}
double Time::time() {
    return World::current().time().time;
}
double Time::unscaledTime() {
    return World::current().time().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return World::current().time().realtime;
}
long long Time::frameCount() {
    return World::current().time().frameCount;
}
float Time::timeScale() {
    return World::current().time().timeScale;
}
void Time::setTimeScale(float scale) {
    // A negative scale is stored as 0, so scaled time can stop but not run backwards.
    // World::runFrame reads the scale once, at its start, so a change made mid-frame shows in
    // deltaTime from the next frame on.
    World::current().time().timeScale = scale < 0.0f ? 0.0f : scale;
}
double Time::wallClock() {
    if (const auto& source = wallClockSource()) return source();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
void Time::setWallClockSource(std::function<double()> source) {
    wallClockSource() = std::move(source);
}

}  // namespace engine
