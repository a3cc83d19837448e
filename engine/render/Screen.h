#pragma once
// The size of the window (or of the headless screen) the current world draws to.
#include <glm/glm.hpp>

namespace engine {

class World;

struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 0.0f;  // 0: not known (headless); a window takes its display's
    int refreshRate = 60;
};

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    static glm::vec2 size();
    static ScreenState& state();                // of the current world
    static ScreenState& stateOf(World& world);  // the front end sets it on every resize
};

}  // namespace engine
