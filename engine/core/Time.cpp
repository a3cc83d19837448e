#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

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
    World::current().time().timeScale = scale < 0.0f ? 0.0f : scale;
}

}  // namespace engine
