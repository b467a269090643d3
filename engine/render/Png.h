// Writes 8-bit RGBA images as PNG files (zlib-compressed, no filtering); enough for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nl {

// `rgba` holds width * height * 4 bytes, top row first. Returns false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba);
// The same, into memory.
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba);

}  // namespace nl
