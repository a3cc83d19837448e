#pragma once
// Reading the drawn frame back and writing it as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::desktop {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
};

// The current framebuffer's colour (the back buffer, before the swap), top row first.
Image readFramebuffer(int width, int height);
// Writes atomically (a temporary file renamed over the target); false with a log line on failure.
bool writePng(const Image& image, const std::string& path);
// Reads a PNG back (tests); an empty image when the file cannot be read.
Image readPng(const std::string& path);

}  // namespace engine::desktop
