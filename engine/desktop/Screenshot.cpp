/*
 * Moves pictures between the GL framebuffer, memory and PNG files, as tightly packed RGBA bytes
 * with the top row first. Failures are reported by the return value: false from writePng, an Image
 * left as constructed from the two readers.
 */
#include "engine/desktop/Screenshot.h"

#include <cstdio>
#include <filesystem>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/desktop/Gl.h"

namespace engine::desktop {

Image readFramebuffer(int width, int height) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the back buffer, so it has to run after drawing and before the swap, which leaves that
    // buffer undefined. GL hands over the bottom row first, so the copy below flips it: with
    // height 3, row 0 comes from row 2.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    img.rgba.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row,
                    &img.rgba[static_cast<std::size_t>(y) * row]);
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the window is opaque
    return img;
}

bool writePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) {
        log::error("screenshot: nothing to write to " + path);
        return false;
    }
    std::filesystem::path target(path);
    std::filesystem::path temp = target;
    // Written beside the target and then renamed over it, so a failed write leaves an earlier
    // picture intact.
    temp += ".tmp";
    if (!stbi_write_png(temp.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        log::error("screenshot: cannot write " + temp.string());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        log::error("screenshot: cannot move the image to " + path);
        return false;
    }
    return true;
}

Image readPng(const std::string& path) {
    Image img;
    int w = 0, h = 0, n = 0;
    // The 4 makes stb expand every file to RGBA; n only receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return img;
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

}  // namespace engine::desktop
