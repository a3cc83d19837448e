#pragma once
// A texture: a name and, for textures made or captured at run time, RGBA8 pixels (row 0 at the bottom).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

class Texture {
  public:
    Texture() = default;
    explicit Texture(std::string name, int width = 0, int height = 0);

    std::string name;

    int width() const { return width_; }
    int height() const { return height_; }
    // Resizes and clears to transparent black.
    void resize(int width, int height);
    bool hasPixels() const { return !pixels_.empty(); }

    // Out-of-range coordinates are clamped to the edge.
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color& c);
    void fill(const Color& c);
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    // Bumped by every change of the pixels, so that a back end knows when to upload them again.
    std::uint64_t revision() const { return revision_; }
    void touch() { ++revision_; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
