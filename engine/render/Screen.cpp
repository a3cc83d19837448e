/*
 * Reads screen figures from the ScreenState service of a world; calls without an argument use the
 * current world, so the answers follow whichever world is current.
 */
#include "engine/render/Screen.h"

#include "engine/core/World.h"

namespace engine {

ScreenState& Screen::stateOf(World& world) {
    return world.service<ScreenState>();
}
ScreenState& Screen::state() {
    return stateOf(World::current());
}
int Screen::width() {
    return state().width;
}
int Screen::height() {
    return state().height;
}
float Screen::dpi() {
    return state().dpi;
}
glm::vec2 Screen::size() {
    return {static_cast<float>(width()), static_cast<float>(height())};
}

}  // namespace engine
