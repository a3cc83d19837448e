#pragma once
// Where a UI text's words go in its box, the same headless and in the window (which draws the runs
// as laid out here): the markup drawn as looks, lines broken between words only, the whole text
// shrunk (down to `kTextFitFloor` of its size) when a word is wider than the box or the lines are
// taller than it, and what still does not fit cut with an ellipsis.
#include <cstdint>
#include <string>
#include <unordered_map>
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

// How many layouts `layoutText` has worked out since the start (what a frame of unchanged texts
// should not add to).
std::uint64_t textLayoutsMade();

// The layouts of the texts a renderer draws, each kept until what it depends on changes: the
// string, the look (font, size, style, alignment, spacing, colour), the box and the scale. A layout
// not asked for in `kKeptFrames` frames is let go.
class TextLayoutCache {
  public:
    static constexpr int kKeptFrames = 120;

    const TextLayout& layout(const Text& text, const Rect& box, float pixelsPerUnit = 1.0f);
    // Ends a frame: lets go of the layouts not asked for lately.
    void endFrame();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Key {
        std::string text, font;
        int fontSize = 0, fontStyle = 0, alignment = 0;
        float lineSpacing = 0, pixelsPerUnit = 0;
        float color[4] = {};
        float box[4] = {};
        bool operator==(const Key& o) const;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        TextLayout layout;
        long long lastUsed = 0;
    };
    std::unordered_map<Key, Entry, Hash> entries_;
    long long frame_ = 0;
};

}  // namespace engine
