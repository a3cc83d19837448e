#pragma once
// Draws the UI toolkit's widget trees with Dear ImGui: canvases in sort order, images (colour, fill),
// texts, buttons, toggles, sliders, drop-down lists, and on top the one-button dialog and the toast.
// The pointer works them through the UI's own pass (engine::UiPointer), which runs before drawing.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace engine::desktop {

class UiRenderer {
  public:
    // Draws into the current ImGui frame for a screen of this size in pixels.
    void draw(World& world, glm::ivec2 screen);
    // Where the open dialog's button was drawn (UI units, from the bottom-left); empty without a dialog.
    const Rect& dialogButton() const { return dialogButton_; }

    // A sprite is the picture `<resources>/<name>.png`; an image whose sprite has no picture is
    // drawn as a rectangle of its colour.
    struct Sprite {
        unsigned texture = 0;
        int width = 0, height = 0;
    };
    const Sprite* sprite(const std::string& name);
    // Frees the sprites' textures (while the GL context is still current).
    void releaseTextures();

  private:
    Rect dialogButton_;
    std::map<std::string, Sprite> sprites_;  // texture 0: no picture for that name
};

}  // namespace engine::desktop
