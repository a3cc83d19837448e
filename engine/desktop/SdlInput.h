#pragma once
// SDL keyboard and mouse events into engine::Input: the left button is the primary pointer and the
// first touch, Escape is the back key, the wheel stands in for a pinch.
#include <optional>

#include <glm/glm.hpp>

#include "engine/input/Key.h"

union SDL_Event;

namespace engine {
class Input;
}

namespace engine::desktop {

// The engine key of an SDL key code (none for keys the engine has no name for).
std::optional<Key> keyFromSdl(int sdlKeycode);

class SdlInput {
  public:
    // Feeds one event; `windowHeight` turns SDL's top-down y into the engine's bottom-up y.
    // Returns true when the event was input.
    static bool feed(Input& input, const SDL_Event& event, int windowHeight);
};

}  // namespace engine::desktop
