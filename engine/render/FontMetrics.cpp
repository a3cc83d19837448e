/*
 * Measures UI text from the glyph advances of a DejaVu face, read with stb_truetype. The
 * constructor loads the file and its scale; widths are then kept per unit of line height and
 * multiplied by the pixel size last, so one cached advance serves every text size. If the file
 * cannot be read or parsed, the object stays usable with a fixed width per glyph.
 */
#include "engine/render/FontMetrics.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/data/Utf8.h"

namespace engine {

struct FontMetrics::Face {
    stbtt_fontinfo info{};
    float unitScale = 0.0f;  // font units to a line one pixel high
};

namespace {
// Widths of a glyph without the font files, per unit of line height.
constexpr float kFallbackAdvance = 0.55f;
constexpr float kFallbackBoldAdvance = 0.6f;
}  // namespace

const std::vector<std::pair<char32_t, char32_t>>& FontMetrics::glyphRanges() {
    static const std::vector<std::pair<char32_t, char32_t>> ranges = {
        {0x0020, 0x00FF},  // Basic Latin, Latin-1 (Ä Ö Ü ß é ...)
        {0x0100, 0x024F},  // Latin Extended-A and B (Ł ő ş ...)
        {0x0370, 0x03FF},  // Greek
        {0x0400, 0x04FF},  // Cyrillic
        {0x1E00, 0x1EFF},  // Latin Extended Additional (ẞ)
        {0x2000, 0x206F},  // General Punctuation (… – ’ “ ”)
        {0x20A0, 0x20CF},  // currency signs (€)
        {0x2190, 0x21FF},  // arrows
    };
    return ranges;
}

std::string FontMetrics::facePath(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/"}) {
        std::string p = std::string(dir) + file;
        if (std::filesystem::exists(p)) return p;
    }
    // With no file found, this still returns a full path, which the constructor then fails to open
    // and names in its warning.
    return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

const FontMetrics& FontMetrics::ui(bool bold) {
    // The first call builds both faces, whichever is asked for, and they live until the program
    // ends.
    static const FontMetrics regular(false);
    static const FontMetrics heavy(true);
    return bold ? heavy : regular;
}

FontMetrics::FontMetrics(bool bold) : bold_(bold), face_(std::make_shared<Face>()) {
    const std::string path = facePath(bold);
    std::ifstream in(path, std::ios::binary);
    if (in) data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stb_truetype keeps a pointer to these bytes instead of copying them, so data_ must stay
    // unchanged for as long as the face is used.
    loaded_ = !data_.empty() && stbtt_InitFont(&face_->info, data_.data(), 0) != 0;
    if (!loaded_) {
        log::warning("UI text: no font at \"" + path + "\"; texts are measured by a fixed width per glyph");
        return;
    }
    // The scale makes ascent minus descent equal to 1, which is why a later multiplication by
    // pixels gives the size for a line that high.
    face_->unitScale = stbtt_ScaleForPixelHeight(&face_->info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * face_->unitScale;
}

bool FontMetrics::hasGlyph(char32_t c) const {
    bool inRange = false;
    for (const auto& [lo, hi] : glyphRanges()) inRange |= c >= lo && c <= hi;
    if (!inRange) return false;
    // Glyph index 0 means that the face lacks the character. Without a loaded face, every code
    // point within the ranges counts as present.
    return !loaded_ || stbtt_FindGlyphIndex(&face_->info, static_cast<int>(c)) != 0;
}

float FontMetrics::unitAdvance(char32_t c) const {
    if (auto it = advances_.find(c); it != advances_.end()) return it->second;
    float a = bold_ ? kFallbackBoldAdvance : kFallbackAdvance;
    if (loaded_) {
        // The width must be that of the glyph really drawn, so an unsupported character gets the
        // advance of '?'. It is cached under its own code, which saves the lookup next time.
        const char32_t drawn = hasGlyph(c) ? c : U'?';
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&face_->info, static_cast<int>(drawn), &advance, &lsb);
        a = static_cast<float>(advance) * face_->unitScale;
    }
    advances_.emplace(c, a);
    return a;
}

float FontMetrics::advance(char32_t c, float pixels) const {
    return unitAdvance(c) * pixels;
}

float FontMetrics::width(std::string_view utf8, float pixels) const {
    float w = 0.0f;
    // The loop has no step of its own: nextCodePoint moves i past the bytes it reads. Four
    // characters in the regular fallback at 20 pixels give 4 * 0.55 * 20 = 44.
    for (std::size_t i = 0; i < utf8.size();) w += unitAdvance(nextCodePoint(utf8, i));
    return w * pixels;
}

}  // namespace engine
