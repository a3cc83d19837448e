/*
 * Draws one line of UTF-8 text into a texture. The font is read once, on first use, and shared by
 * all later calls. make() decodes the text, measures it to size the texture, gathers the glyphs'
 * coverage in a separate buffer and blends ink over paper by that coverage. Without a usable font
 * it stops after filling the paper, with a width estimated from the number of characters.
 */
#include "engine/render/TextTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Face {
    std::vector<unsigned char> data;
    // Points into data, so the bytes must live as long as it does. Moving a Face keeps the
    // vector's buffer and with it this pointer; a copy would still point into the source's buffer.
    stbtt_fontinfo info{};
    bool ok = false;
};

const Face& face() {
    // A static initialiser runs once, so the warning appears once and a font path changed
    // afterwards has no effect.
    static const Face f = [] {
        Face out;
        std::string path = TextTexture::fontPath();
        std::ifstream in(path, std::ios::binary);
        if (in) out.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        out.ok = !out.data.empty() && stbtt_InitFont(&out.info, out.data.data(), 0) != 0;
        if (!out.ok) log::warning("text textures: no font at \"" + path + "\"; signs stay blank");
        return out;
    }();
    return f;
}

// Code points of UTF-8 text; a broken sequence gives U+FFFD and reading goes on.
std::vector<int> codePoints(std::string_view s) {
    std::vector<int> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of continuation bytes, or -1 when it cannot start a
        // character. For C3 A9, n is 1, the lead contributes 3, and 3 * 64 + 41 is 233, U+00E9.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text is broken too; testing here keeps the loop
        // below inside the text.
        bool bad = n < 0 || i + static_cast<std::size_t>(n) >= s.size();
        int cp = bad ? 0 : (n == 0 ? c : c & (0x3F >> n));
        for (int k = 1; !bad && k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            bad = (cc & 0xC0) != 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(bad ? 0xFFFD : cp);
        // After a broken sequence only one byte is skipped, so a good character behind it
        // survives: E2 82 41 gives U+FFFD twice, then A.
        i += bad ? 1 : static_cast<std::size_t>(n) + 1;
    }
    return out;
}

}  // namespace

std::string TextTexture::fontPath() {
    // A variable that is set but empty counts as unset. A set one wins without a check that the
    // file exists.
    if (const char* env = std::getenv("VELMORA_FONT"); env && *env) return env;
    for (const char* p :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
          "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"})
        if (std::filesystem::exists(p)) return p;
    // Nothing was found, but a path is still returned so that the warning in face() can name one.
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

bool TextTexture::hasFont() {
    return face().ok;
}

std::shared_ptr<Texture> TextTexture::make(std::string_view text, const TextTextureStyle& style) {
    const Face& f = face();
    const int height = std::max(4, style.pixelHeight);
    const int pad = std::max(0, style.padding);
    std::vector<int> cps = codePoints(text);
    float scale = 0.0f;
    int ascent = 0, descent = 0, gap = 0;
    int width = 0;
    if (f.ok) {
        scale = stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(height));
        stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
        float x = 0.0f;
        for (std::size_t i = 0; i < cps.size(); ++i) {
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&f.info, cps[i], &advance, &lsb);
            // Advances and kerning come in font units, hence the scale. The drawing loop below
            // must step in the same way, or the text would no longer fit the measured width.
            x += static_cast<float>(advance) * scale;
            if (i + 1 < cps.size())
                x += static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, cps[i], cps[i + 1])) * scale;
        }
        width = static_cast<int>(std::ceil(x));
    } else {
        // Half the line height per character: 10 characters at 48 pixels give 240, and a padding
        // of 8 makes the texture 256 wide.
        width = height * static_cast<int>(cps.size()) / 2;
    }
    // The floor of 1 gives empty text without padding a real texture, as Texture allocates no
    // pixels for a zero width.
    const int w = std::max(width + 2 * pad, std::max(style.minWidth, 1));
    const int h = height + 2 * pad;
    auto tex = std::make_shared<Texture>(std::string(text), w, h);
    tex->fill(style.paper);
    if (!f.ok) return tex;

    // Coverage of the line, top row first, then blended onto the paper (texture rows run bottom up).
    std::vector<unsigned char> cover(static_cast<std::size_t>(w) * h, 0);
    const int baseline = pad + static_cast<int>(std::round(static_cast<float>(ascent) * scale));
    // Centres the text when minWidth widened the texture: 100 pixels of text in 200 start at 50.
    // Otherwise this equals the padding.
    float x = static_cast<float>((w - width) / 2);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&f.info, cps[i], &advance, &lsb);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&f.info, cps[i], scale, scale, &x0, &y0, &x1, &y1);
        int gx = static_cast<int>(std::round(x)) + x0, gy = baseline + y0;
        int gw = x1 - x0, gh = y1 - y0;
        // A space has an empty box: nothing to draw, but the pen still moves on below.
        if (gw > 0 && gh > 0) {
            std::vector<unsigned char> glyph(static_cast<std::size_t>(gw) * gh, 0);
            stbtt_MakeCodepointBitmap(&f.info, glyph.data(), gw, gh, gw, scale, scale, cps[i]);
            for (int yy = 0; yy < gh; ++yy)
                for (int xx = 0; xx < gw; ++xx) {
                    int px = gx + xx, py = gy + yy;
                    // Glyphs can reach outside their advance or the line, so the parts beyond the
                    // texture are cut off.
                    if (px < 0 || py < 0 || px >= w || py >= h) continue;
                    unsigned char& c = cover[static_cast<std::size_t>(py) * w + px];
                    // Neighbouring boxes can overlap; taking the larger value keeps an empty
                    // corner of one glyph from erasing the other.
                    c = std::max(c, glyph[static_cast<std::size_t>(yy) * gw + xx]);
                }
        }
        x += static_cast<float>(advance) * scale;
        if (i + 1 < cps.size())
            x += static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, cps[i], cps[i + 1])) * scale;
    }
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            float a = cover[static_cast<std::size_t>(py) * w + px] / 255.0f;
            // Coverage row 0 goes to texture row h - 1. A coverage of 51 is 0.2, one fifth ink;
            // pixels at 0 keep the paper from fill().
            if (a > 0.0f) tex->setPixel(px, h - 1 - py, glm::mix(style.paper, style.ink, a));
        }
    return tex;
}

}  // namespace engine
