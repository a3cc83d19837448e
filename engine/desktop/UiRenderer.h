#pragma once
// Draws the UI toolkit's widget trees with Dear ImGui: canvases in sort order, images (colour, fill),
// texts, buttons, toggles, sliders, drop-down lists, and on top the one-button dialog and the toast.
// The pointer works them through the UI's own pass (engine::UiPointer), which runs before drawing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"

namespace engine {
class Component;
class Texture;
class World;
}  // namespace engine

namespace engine::desktop {

struct Painter;  // draws into the frame's ImGui list, in UI units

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
        bool bottomUp = false;  // rows from the bottom (a texture made at run time)
    };
    const Sprite* sprite(const std::string& name);
    // A picture made at run time (an Image's `texture`), uploaded again when its pixels change;
    // null without pixels.
    const Sprite* runtimeSprite(const std::shared_ptr<Texture>& texture);
    // Frees the sprites' textures (while the GL context is still current).
    void releaseTextures();
    // The layouts of the texts drawn: a text is laid out again only when it changes.
    TextLayoutCache& layouts() { return layouts_; }

  private:
    struct RuntimeSprite {
        Sprite sprite;
        std::uint64_t revision = 0;
        std::weak_ptr<Texture> owner;  // a new texture at a freed one's address is not taken for it
        long long lastUsed = 0;
    };
    // The steps of a frame's drawing, bottom to top.
    void drawCanvases(World& world, const Painter& painter, const Rect& screen);
    void drawOpenList(World& world, const Painter& painter, const Rect& screen, glm::vec2 pointer);
    void drawDebugPanels(World& world, const Painter& painter, glm::vec2 pointer);
    void drawDialog(World& world, const Painter& painter, const Rect& screen, glm::vec2 pointer);
    void drawToast(const Painter& painter, const Rect& screen);
    // Frees the pictures made at run time that are gone or were not drawn for a while.
    void evictRuntimeSprites();

    Rect dialogButton_;
    TextLayoutCache layouts_;
    std::map<std::string, Sprite> sprites_;  // texture 0: no picture for that name
    std::unordered_map<const Texture*, RuntimeSprite> runtime_;
    long long frame_ = 0;
};

}  // namespace engine::desktop
