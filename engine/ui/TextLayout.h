#pragma once
// Where a UI text's words go in its box, the same headless and in the window (which draws the runs
// as laid out here): the markup drawn as looks, lines broken between words only, the whole text
// shrunk (down to `kTextFitFloor` of its size) when a word is wider than the box or the lines are
// taller than it, and what still does not fit cut with an ellipsis.
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

class Text;

// The smallest share of its size a text is shrunk to before it is cut.
inline constexpr float kTextFitFloor = 0.6f;

// A piece of one line in one look.
struct TextRun {
    std::string text;
    float x = 0.0f;    // left edge
    float top = 0.0f;  // top edge of the glyphs' line (UI y, up)
    float width = 0.0f;
    float size = 0.0f;  // line height in pixels
    bool bold = false;
    bool italic = false;
    Color color{};
};

struct TextLayout {
    std::vector<TextRun> runs;
    std::vector<std::string> lines;  // each line as a player reads it
    Rect bounds;                     // what the runs cover
    float fit = 1.0f;                // the share of its size the text is drawn at
    bool cut = false;                // an ellipsis stands for what did not fit
    bool overflows = false;          // not even one line fits the box's height
};

// Lays `text` out in `box` (screen pixels), its sizes scaled by `pixelsPerUnit`.
TextLayout layoutText(const Text& text, const Rect& box, float pixelsPerUnit = 1.0f);

}  // namespace engine
