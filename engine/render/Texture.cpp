/*
 * Stores RGBA8 pixels, four bytes each and row by row, and converts to and from float colours.
 * Each change made here ends in touch(), which raises the revision.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::uint8_t toByte(float v) {
    // Clamping first keeps the cast from wrapping; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Texture::Texture(std::string n, int w, int h) : name(std::move(n)) {
    if (w > 0 && h > 0) resize(w, h);
}

void Texture::resize(int w, int h) {
    width_ = std::max(0, w);
    height_ = std::max(0, h);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    touch();
}

Color Texture::getPixel(int x, int y) const {
    // Must come before the clamps, whose upper bound would be -1 for an empty texture.
    if (pixels_.empty()) return colors::clear;
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Texture::setPixel(int x, int y, const Color& c) {
    // Writes outside are dropped, whereas getPixel() reads the nearest edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    for (int i = 0; i < 4; ++i) p[i] = toByte(c[i]);
    touch();
}

void Texture::fill(const Color& c) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4)
        for (int k = 0; k < 4; ++k) pixels_[i + k] = toByte(c[k]);
    touch();
}

}  // namespace engine
