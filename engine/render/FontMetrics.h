#pragma once
// The widths of the UI's faces, DejaVu Sans and DejaVu Sans Bold from the system's fonts: the faces
// the window draws its UI text with, measured the way it measures them (the advance of each glyph
// scaled to the line height, no kerning), so a layout worked out headless is the one the window
// draws. Without the font files, every glyph is a fixed share of the line height wide.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class FontMetrics {
  public:
    // The regular or the bold face.
    static const FontMetrics& ui(bool bold);
    // The code point ranges the window bakes into its font atlas: the Latin, Greek and Cyrillic
    // letters and the punctuation the language files use. A code point outside them, or one the face
    // lacks, is drawn as '?'.
    static const std::vector<std::pair<char32_t, char32_t>>& glyphRanges();
    static std::string facePath(bool bold);

    bool loaded() const { return loaded_; }
    // Whether the window draws this code point as itself.
    bool hasGlyph(char32_t c) const;
    // The advance of a code point, for a line `pixels` high.
    float advance(char32_t c, float pixels) const;
    // The width of a UTF-8 text on one line.
    float width(std::string_view utf8, float pixels) const;
    // From a line's top to its baseline.
    float ascent(float pixels) const { return ascent_ * pixels; }

  private:
    explicit FontMetrics(bool bold);
    float unitAdvance(char32_t c) const;

    std::vector<unsigned char> data_;
    bool loaded_ = false;
    bool bold_ = false;
    float ascent_ = 0.8f;  // of the line height
    struct Face;
    std::shared_ptr<Face> face_;
    mutable std::unordered_map<char32_t, float> advances_;  // per unit of line height
};

}  // namespace engine
