#pragma once
// PNG encoding and decoding of textures (screenshots the player saves, pictures read back).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// The texture's pixels as a PNG file's bytes, top row first as image files keep them: three colour
// channels (the alpha is dropped) or all four. Empty for a texture without pixels.
std::vector<std::uint8_t> encodePng(const Texture& texture, int channels = 3);
// A PNG file's bytes as a texture (row 0 at the bottom, RGBA); nothing when they are no PNG.
std::optional<Texture> decodePng(std::span<const std::uint8_t> bytes);

}  // namespace engine
