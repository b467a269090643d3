/*
 * Builds a PNG in memory and can save it to a file. EncodePng writes the signature, then three
 * chunks in the order the format needs: IHDR, one IDAT with the whole compressed image, and IEND.
 * Chunk frames each of them with Put32, since PNG numbers are big-endian. WritePng checks the size
 * and pointer before it calls EncodePng, which does not check them itself.
 */
#include "engine/render/Png.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace nl {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// The length counts the data alone, while the CRC covers type and data, so `start` is taken after
// the length is written.
void Chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  Put32(out, static_cast<uint32_t>(size));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + start, static_cast<uInt>(size + 4));
  Put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t ihdr[13];
  auto be = [](uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
  };
  be(ihdr, static_cast<uint32_t>(width));
  be(ihdr + 4, static_cast<uint32_t>(height));
  ihdr[8] = 8;   // bits per channel
  ihdr[9] = 6;   // RGBA
  ihdr[10] = 0;  // deflate
  ihdr[11] = 0;  // adaptive filtering (each row says "none")
  ihdr[12] = 0;  // no interlace
  Chunk(out, "IHDR", ihdr, sizeof ihdr);

  size_t stride = static_cast<size_t>(width) * 4;
  // One filter byte goes before each row: a 2 x 2 image has a stride of 8 and takes 18 bytes.
  std::vector<uint8_t> raw((stride + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    uint8_t* row = raw.data() + (stride + 1) * static_cast<size_t>(y);
    row[0] = 0;
    std::memcpy(row + 1, rgba + stride * static_cast<size_t>(y), stride);
  }
  // compressBound gives the worst case; compress2 then sets packedSize to the bytes used, and only
  // those go into IDAT.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
  Chunk(out, "IDAT", packed.data(), packedSize);
  Chunk(out, "IEND", nullptr, 0);
  return out;
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return false;
  std::vector<uint8_t> bytes = EncodePng(width, height, rgba);
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

}  // namespace nl
