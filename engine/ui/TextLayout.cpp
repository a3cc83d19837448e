/*
 * Turns a text and a box into positioned runs. The markup is parsed into spans, the spans are
 * split into words, and `run` fills lines at smaller and smaller sizes until they fit or the floor
 * is reached, where words and lines are cut instead. `place` then turns the lines into runs with
 * coordinates. Pieces and items carry a "look", an index into the span list, from which size,
 * boldness and colour are read. The cache at the end keeps finished layouts by their inputs and
 * drops those left unused.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string_view>

#include "engine/data/Utf8.h"
#include "engine/render/FontMetrics.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr std::string_view kEllipsis = "\u2026";
// Taken off the scale per try: 1.0, 0.95 and so on down to 0.6 is at most nine fills before
// cutting.
constexpr float kFitStep = 0.05f;
constexpr float kSlack = 0.01f;  // pixels a measure may be over without counting

// A stretch of a word within one span; `look` is that span's index.
struct Piece {
    std::string text;
    int look = 0;
};

// A word and what stands between it and the word before.
struct Word {
    std::vector<Piece> pieces;
    // Two or more breaks in a row leave blank lines between the words.
    int breaks = 0;      // line breaks before it
    std::string spaces;  // the spaces before it, on its line
    int spaceLook = 0;
};

struct Item {
    std::string text;
    int look = 0;
    float width = 0.0f;
};

// `width` is the sum of the item widths, spaces included, kept up to date by `add`.
struct Line {
    std::vector<Item> items;
    float width = 0.0f;
    float size = 0.0f;    // the largest line height of its looks
    float ascent = 0.0f;  // the largest ascent of its looks
};

// White space after a word opens the next word, which gathers all the white space up to its first
// letter. "a  b\n\nc" gives a, then b with two spaces, then c with two breaks.
std::vector<Word> words(const std::vector<RichSpan>& spans) {
    std::vector<Word> out(1);
    bool inWord = false;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const int look = static_cast<int>(s);
        const std::string& t = spans[s].text;
        for (std::size_t i = 0; i < t.size();) {
            const std::size_t at = i;
            // Moves `i` past the code point, so `at` to `i` covers all its bytes and the append
            // below cannot split a character.
            const char32_t c = nextCodePoint(t, i);
            if (c == U'\n' || c == U' ' || c == U'\t') {
                if (inWord) out.emplace_back();
                inWord = false;
                if (c == U'\n') {
                    ++out.back().breaks;
                    // Spaces before a line break are dropped; those after it gather afresh.
                    out.back().spaces.clear();
                } else {
                    if (out.back().spaces.empty()) out.back().spaceLook = look;
                    // A tab counts as one space.
                    out.back().spaces += ' ';
                }
                continue;
            }
            inWord = true;
            std::vector<Piece>& pieces = out.back().pieces;
            // A word that runs across spans gets one piece per span and stays a single word, so a
            // change of look offers no place to break.
            if (pieces.empty() || pieces.back().look != look) pieces.push_back(Piece{std::string(), look});
            pieces.back().text.append(t, at, i - at);
        }
    }
    // This also empties the list for an empty text, which `run` checks. Trailing line breaks stay,
    // as a word without pieces.
    if (out.back().pieces.empty() && out.back().breaks == 0) out.pop_back();  // trailing spaces
    return out;
}

// Drops the last code point of a UTF-8 text.
void dropLast(std::string& s) {
    if (s.empty()) return;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte: for C3 A9, n goes from
    // 1 to 0 and both bytes go.
    std::size_t n = s.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    s.resize(n);
}

class Layouter {
  public:
    Layouter(const Text& text, const Rect& box, float pixelsPerUnit)
        : text_(text),
          box_(box),
          pixelsPerUnit_(pixelsPerUnit),
          spans_(parseRichText(text.text)),
          words_(words(spans_)) {
        const bool bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
        const bool italic = text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldAndItalic;
        // The text's own style is added to each span's, so markup can add bold or italic but not
        // remove it. Words hold only span indexes, so changing the spans here leaves them valid.
        for (RichSpan& s : spans_) {
            s.bold |= bold;
            s.italic |= italic;
        }
    }

    // Tries each scale in full, since a smaller size can also change where lines break.
    TextLayout run() {
        TextLayout out;
        if (words_.empty()) return out;
        if (box_.width <= 0.0f || box_.height <= 0.0f) {
            // A box without area gets no runs, only the two flags.
            out.cut = out.overflows = true;
            return out;
        }
        std::vector<Line> lines;
        float fit = 1.0f;
        for (;; fit -= kFitStep) {
            // Repeated subtraction drifts, so anything under 0.61 becomes exactly the floor. The
            // equality test below depends on that to end the loop.
            if (fit < kTextFitFloor + kSlack) fit = kTextFitFloor;
            fit_ = fit;
            bool wide = false;
            lines = fill(wide);
            if (!wide && height(lines) <= box_.height + kSlack) break;
            if (fit == kTextFitFloor) {
                out.cut = true;
                // At the floor the lines are filled again with wide words cut first, because cut
                // words can change how many lines there are to drop.
                lines = fill(wide, true);
                cutLines(lines, out);
                break;
            }
        }
        out.fit = fit;
        place(lines, out);
        return out;
    }

  private:
    // A span's own size wins over the text's. Size 14 at 2 pixels per unit and a fit of 0.75 gives
    // 21 pixels.
    float pixels(int look) const {
        const int size = spans_[static_cast<std::size_t>(look)].size;
        return static_cast<float>(size > 0 ? size : std::max(1, text_.fontSize)) * pixelsPerUnit_ * fit_;
    }
    const FontMetrics& face(int look) const {
        return FontMetrics::ui(spans_[static_cast<std::size_t>(look)].bold);
    }
    float widthOf(const std::string& s, int look) const { return face(look).width(s, pixels(look)); }
    float step(const Line& l) const { return l.size * text_.lineSpacing; }
    // The last line counts its bare size, without spacing: two 20 pixel lines at spacing 1.5 are
    // 30 + 20 = 50 high.
    float height(const std::vector<Line>& lines) const {
        float h = 0.0f;
        for (std::size_t i = 0; i < lines.size(); ++i)
            h += i + 1 < lines.size() ? step(lines[i]) : lines[i].size;
        return h;
    }

    // Keeps the largest size and ascent on the line, which `place` needs to put mixed sizes on one
    // baseline.
    void add(Line& line, std::string s, int look) const {
        const float w = widthOf(s, look);
        line.width += w;
        line.size = std::max(line.size, pixels(look));
        line.ascent = std::max(line.ascent, face(look).ascent(pixels(look)));
        line.items.push_back(Item{std::move(s), look, w});
    }
    // Starts from the text's base size, so a blank line has height and a line of smaller spans is
    // no lower than the base.
    Line emptyLine() const {
        Line l;
        l.size = static_cast<float>(std::max(1, text_.fontSize)) * pixelsPerUnit_ * fit_;
        l.ascent =
            FontMetrics::ui(text_.fontStyle == FontStyle::Bold || text_.fontStyle == FontStyle::BoldAndItalic)
                .ascent(l.size);
        return l;
    }

    // The words in lines no wider than the box (a word alone on its line may be wider: `wide`
    // tells, unless `cutWords` cuts such a word to the box's width with an ellipsis).
    std::vector<Line> fill(bool& wide, bool cutWords = false) const {
        wide = false;
        std::vector<Line> lines(1, emptyLine());
        bool lineEmpty = true;
        for (const Word& w : words_) {
            for (int b = 0; b < w.breaks; ++b) {
                lines.push_back(emptyLine());
                lineEmpty = true;
            }
            // A word without pieces only carries trailing line breaks, already turned into lines
            // above.
            if (w.pieces.empty()) continue;
            // A copy, as cutting shortens the pieces while `words_` must stay whole for other
            // fills.
            std::vector<Piece> pieces = w.pieces;
            float ww = 0.0f;
            for (const Piece& p : pieces) ww += widthOf(p.text, p.look);
            if (ww > box_.width + kSlack) {
                wide = true;
                if (cutWords) ww = cutToWidth(pieces, box_.width);
            }
            const float space = w.spaces.empty() ? 0.0f : widthOf(w.spaces, w.spaceLook);
            // With a box of 100, a line at 60, a space of 5 and a word of 40, 105 is too wide and
            // the word opens a new line. Its spaces are then left out below.
            if (!lineEmpty && lines.back().width + space + ww > box_.width + kSlack) {
                lines.push_back(emptyLine());
                lineEmpty = true;
            }
            // Taken only after the push above, which may move the lines in memory.
            Line& line = lines.back();
            if (!lineEmpty && !w.spaces.empty()) add(line, w.spaces, w.spaceLook);
            for (Piece& p : pieces) add(line, std::move(p.text), p.look);
            lineEmpty = false;
        }
        return lines;
    }

    // Shortens the pieces from the end and ends them with an ellipsis, to fit `width`; their width.
    float cutToWidth(std::vector<Piece>& pieces, float width) const {
        // Drops one code point at a time and measures again, with the ellipsis in the look of the
        // last piece left. If each letter and the ellipsis measure 10, "abcdef" in 50 becomes
        // "abcd…". When not even one letter fits beside the ellipsis, the pieces end up empty and
        // the width is 0.
        for (;;) {
            while (!pieces.empty() && pieces.back().text.empty()) pieces.pop_back();
            if (pieces.empty()) return 0.0f;
            float w = widthOf(std::string(kEllipsis), pieces.back().look);
            for (const Piece& p : pieces) w += widthOf(p.text, p.look);
            if (w <= width + kSlack) {
                pieces.back().text += kEllipsis;
                return w;
            }
            dropLast(pieces.back().text);
        }
    }

    // Keeps the lines that fit the box's height (at least one); the last kept ends in an ellipsis
    // when any were dropped.
    void cutLines(std::vector<Line>& lines, TextLayout& out) const {
        // Drops lines from the end. Three 20 pixel lines at spacing 1 need 60 in a box of 50, so
        // two are kept.
        std::size_t keep = lines.size();
        while (keep > 1) {
            std::vector<Line> head(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(keep));
            if (height(head) <= box_.height + kSlack) break;
            --keep;
        }
        if (keep == 1 && lines[0].size > box_.height + kSlack) out.overflows = true;
        // No line was dropped, so no ellipsis is due here; `fill` has already cut the words that
        // were too wide.
        if (keep == lines.size()) return;
        lines.resize(keep);
        Line& last = lines.back();
        std::vector<Piece> pieces;
        for (Item& i : last.items) pieces.push_back(Piece{std::move(i.text), i.look});
        // A blank last line still needs a piece to hold the ellipsis; it takes the first span's
        // look.
        if (pieces.empty()) pieces.push_back(Piece{std::string(), 0});
        const float ellipsis = widthOf(std::string(kEllipsis), pieces.back().look);
        float w = 0.0f;
        for (const Piece& p : pieces) w += widthOf(p.text, p.look);
        if (w + ellipsis > box_.width + kSlack) {
            cutToWidth(pieces, box_.width);
        } else {
            pieces.back().text += kEllipsis;
        }
        // Built anew so that width, size and ascent match the pieces that are left.
        Line again = emptyLine();
        for (Piece& p : pieces) add(again, std::move(p.text), p.look);
        last = std::move(again);
    }

    void place(const std::vector<Line>& lines, TextLayout& out) const {
        const glm::vec2 a = anchorFraction(text_.alignment);
        const float total = height(lines);
        // UI y points up, so lines go down from `yMax`. A text 40 high in a box of 100 starts 0,
        // 30 or 60 pixels below the top for upper, middle and lower.
        float top = box_.yMax() - (box_.height - total) * (1.0f - a.y);
        bool any = false;
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        for (const Line& line : lines) {
            float x = box_.x + (box_.width - line.width) * a.x;
            std::string plain;
            for (const Item& item : line.items) {
                const RichSpan& look = spans_[static_cast<std::size_t>(item.look)];
                const float size = pixels(item.look);
                // Lowers smaller looks to the shared baseline: with a line ascent of 16 and an own
                // ascent of 8, the run starts 8 pixels lower.
                const float runTop = top - (line.ascent - face(item.look).ascent(size));
                plain += item.text;
                TextRun* last = out.runs.empty() ? nullptr : &out.runs.back();
                // An item that continues the previous run in the same look is joined to it, so
                // words and the spaces between them become one run.
                if (last && last->size == size && last->bold == look.bold && last->italic == look.italic &&
                    last->top == runTop && std::abs(last->x + last->width - x) < 1e-3f &&
                    last->color == (look.color ? *look.color : text_.color)) {
                    last->text += item.text;
                    last->width += item.width;
                } else {
                    out.runs.push_back(TextRun{item.text, x, runTop, item.width, size, look.bold, look.italic,
                                               look.color ? *look.color : text_.color});
                }
                // Spaces move `x` on but do not widen the bounds.
                const bool blank = item.text.find_first_not_of(' ') == std::string::npos;
                if (!blank) {
                    if (!any) {
                        x0 = x, x1 = x + item.width, y0 = runTop - size, y1 = runTop;
                        any = true;
                    }
                    x0 = std::min(x0, x), x1 = std::max(x1, x + item.width);
                    y0 = std::min(y0, runTop - size), y1 = std::max(y1, runTop);
                }
                x += item.width;
            }
            out.lines.push_back(std::move(plain));
            top -= step(line);
        }
        // With nothing visible, the bounds are an empty rectangle at the box's centre.
        out.bounds =
            any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{box_.center().x, box_.center().y, 0.0f, 0.0f};
    }

    // Held by reference: the Text must outlive the Layouter, which `layoutText` uses only as a
    // temporary.
    const Text& text_;
    Rect box_;
    float pixelsPerUnit_;
    // Must stay declared before `words_`, which is built from it during construction.
    std::vector<RichSpan> spans_;
    std::vector<Word> words_;
    // The scale `pixels` applies. `run` sets it before each fill, and `place` measures with the
    // last one.
    float fit_ = 1.0f;
};

}  // namespace

namespace {
// Counts real layouts only; a cache hit does not reach it.
std::uint64_t layoutsMade = 0;
}  // namespace

TextLayout layoutText(const Text& text, const Rect& box, float pixelsPerUnit) {
    ++layoutsMade;
    return Layouter(text, box, pixelsPerUnit).run();
}

std::uint64_t textLayoutsMade() {
    return layoutsMade;
}

// Floats are compared exactly, so a box moved by a fraction of a pixel is a new entry. An input
// added to Key must be compared here too, or texts that differ only in it would share a layout.
bool TextLayoutCache::Key::operator==(const Key& o) const {
    return text == o.text && font == o.font && fontSize == o.fontSize && fontStyle == o.fontStyle &&
           alignment == o.alignment && lineSpacing == o.lineSpacing && pixelsPerUnit == o.pixelsPerUnit &&
           std::equal(std::begin(color), std::end(color), std::begin(o.color)) &&
           std::equal(std::begin(box), std::end(box), std::begin(o.box));
}

std::size_t TextLayoutCache::Hash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(k.font));
    mix(static_cast<std::size_t>(k.fontSize) * 31u + static_cast<std::size_t>(k.fontStyle) * 7u +
        static_cast<std::size_t>(k.alignment));
    for (float v : k.box) mix(std::hash<float>{}(v));
    for (float v : k.color) mix(std::hash<float>{}(v));
    mix(std::hash<float>{}(k.lineSpacing));
    mix(std::hash<float>{}(k.pixelsPerUnit));
    return h;
}

// The reference stays valid while other entries are added, as `unordered_map` does not move its
// elements, but only until `endFrame` erases this entry.
const TextLayout& TextLayoutCache::layout(const Text& text, const Rect& box, float pixelsPerUnit) {
    Key key;
    key.text = text.text;
    key.font = text.font;
    key.fontSize = text.fontSize;
    key.fontStyle = static_cast<int>(text.fontStyle);
    key.alignment = static_cast<int>(text.alignment);
    key.lineSpacing = text.lineSpacing;
    key.pixelsPerUnit = pixelsPerUnit;
    for (int i = 0; i < 4; ++i) key.color[i] = text.color[i];
    key.box[0] = box.x;
    key.box[1] = box.y;
    key.box[2] = box.width;
    key.box[3] = box.height;
    auto it = entries_.find(key);
    if (it == entries_.end())
        it = entries_.emplace(std::move(key), Entry{layoutText(text, box, pixelsPerUnit)}).first;
    it->second.lastUsed = frame_;
    return it->second.layout;
}

void TextLayoutCache::endFrame() {
    // Swept once every kKeptFrames frames, not each frame.
    if (++frame_ % kKeptFrames != 0) return;
    // An entry last used at frame 1 is 119 frames old at the sweep of 120 and stays, then goes at
    // 240. Unused entries thus last between 121 and 240 frames.
    for (auto it = entries_.begin(); it != entries_.end();)
        it = frame_ - it->second.lastUsed > kKeptFrames ? entries_.erase(it) : std::next(it);
}

}  // namespace engine
