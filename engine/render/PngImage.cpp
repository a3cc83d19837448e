/*
 * Converts between textures and PNG data through the stb libraries. Both directions copy the
 * pixels row by row in reverse order, since a texture's first row is the bottom one and an image's
 * is the top one.
 */
#include "engine/render/PngImage.h"

#include <algorithm>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

std::vector<std::uint8_t> encodePng(const Texture& texture, int channels) {
    std::vector<std::uint8_t> png;
    const int w = texture.width(), h = texture.height();
    if (!texture.hasPixels() || w <= 0 || h <= 0 || (channels != 3 && channels != 4)) return png;
    // Texture rows run from the bottom, a file's from the top.
    const std::vector<std::uint8_t>& rgba = texture.pixels();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y) {
        // The source has 4 bytes per pixel whatever channels is; copying only the first 3 drops
        // the alpha.
        const std::uint8_t* from = &rgba[static_cast<std::size_t>(h - 1 - y) * w * 4];
        std::uint8_t* to = &rows[static_cast<std::size_t>(y) * w * channels];
        for (int x = 0; x < w; ++x)
            std::copy_n(from + static_cast<std::size_t>(x) * 4, channels,
                        to + static_cast<std::size_t>(x) * channels);
    }
    // stb may hand over the file in several pieces, so each is appended to the vector passed as
    // context.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, w, h, channels, rows.data(), w * channels)) png.clear();
    return png;
}

std::optional<Texture> decodePng(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file has, so a row is w * 4 bytes.
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) return std::nullopt;
    Texture texture("png", w, h);
    std::vector<std::uint8_t>& rgba = texture.pixels();
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(data + static_cast<std::size_t>(h - 1 - y) * row, row, &rgba[y * row]);
    // The buffer came from stb and is not freed by itself; its rows are copied by now.
    stbi_image_free(data);
    texture.touch();
    return texture;
}

}  // namespace engine
