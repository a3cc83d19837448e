#pragma once
// Text drawn into a texture with a TrueType face (DejaVu Sans Bold from the system's fonts), for
// signs in the world: station name boards, speed and distance boards.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct TextTextureStyle {
    int pixelHeight = 48;  // the line's height in pixels
    int padding = 8;       // around the text
    Color ink = colors::black;
    Color paper = colors::white;
    int minWidth = 0;  // the texture is at least this wide (the text centred)
};

class TextTexture {
  public:
    // A texture of the UTF-8 text on its paper; with no font found, the paper alone (and a warning
    // in the log, once). The texture's name is the text.
    static std::shared_ptr<Texture> make(std::string_view text, const TextTextureStyle& style = {});
    // Whether the face could be read (tests that look at the ink need it).
    static bool hasFont();
    // The font file used: $VELMORA_FONT when set, else DejaVu Sans Bold from the usual places.
    static std::string fontPath();
};

}  // namespace engine
