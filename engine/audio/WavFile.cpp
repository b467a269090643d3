/*
 * Stores mono float samples as 16-bit PCM WAV and turns PCM or float WAV data back into mono
 * floats. The byte helpers spell out little-endian order, so the layout does not depend on the
 * host. The reader first walks the chunks, noting the format and where the samples lie, and
 * decodes only afterwards, so those two chunks may come in either order. Reading and writing both
 * return an error text starting with the path, or nullopt on success.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace nl {

namespace {

void Put16(std::string& b, uint16_t v) {
  b.push_back(static_cast<char>(v & 0xff));
  b.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// The top byte is widened to unsigned first, since shifting it as an int could reach the sign bit.
uint32_t Get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::optional<std::string> WriteWav(const std::string& path, const std::vector<float>& mono, int sampleRate) {
  std::string b;
  uint32_t dataBytes = static_cast<uint32_t>(mono.size() * 2);
  b += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36.
  Put32(b, 36 + dataBytes);
  b += "WAVEfmt ";
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<uint32_t>(sampleRate));
  Put32(b, static_cast<uint32_t>(sampleRate) * 2);
  Put16(b, 2);
  Put16(b, 16);
  b += "data";
  Put32(b, dataBytes);
  for (float v : mono) {
    // Full scale is 32767 both ways, so -1 becomes -32767 and the int16_t cast cannot overflow.
    long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    Put16(b, static_cast<uint16_t>(static_cast<int16_t>(s)));
  }
  std::ofstream f(path, std::ios::binary);
  if (!f) return path + ": cannot write the file";
  f.write(b.data(), static_cast<std::streamsize>(b.size()));
  if (!f) return path + ": cannot write the file";
  return std::nullopt;
}

std::optional<std::string> ReadWav(const std::string& path, WavData& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return path + ": cannot open the file";
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
    return path + ": not a RIFF WAVE file";
  int format = 0, channels = 0, bits = 0, rate = 0;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  for (size_t p = 12; p + 8 <= d.size();) {
    uint32_t size = Get32(&d[p + 4]);
    // A chunk claiming more than the file holds is cut to the bytes present, so later reads stay
    // inside the buffer.
    if (p + 8 + size > d.size()) size = static_cast<uint32_t>(d.size() - p - 8);
    if (std::memcmp(&d[p], "fmt ", 4) == 0 && size >= 16) {
      format = Get16(&d[p + 8]);
      channels = Get16(&d[p + 10]);
      rate = static_cast<int>(Get32(&d[p + 12]));
      bits = Get16(&d[p + 22]);
      // The real format code opens the subformat field, 24 bytes into the chunk body.
      if (format == 0xFFFE && size >= 26) format = Get16(&d[p + 32]);  // WAVE_FORMAT_EXTENSIBLE
    } else if (std::memcmp(&d[p], "data", 4) == 0) {
      data = &d[p + 8];
      dataSize = size;
    }
    // Chunks are padded to even length: a size of 5 advances 14 bytes.
    p += 8 + size + (size & 1);
  }
  if (!format || !data) return path + ": no format or data chunk";
  bool ok = (format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) || (format == 3 && bits == 32);
  if (!ok || channels < 1 || channels > 2 || rate <= 0)
    return path + ": expected 8/16/24/32-bit PCM or 32-bit float, mono or stereo";
  size_t bytes = static_cast<size_t>(bits / 8);
  // Integer division drops an incomplete last frame.
  size_t frames = dataSize / (bytes * static_cast<size_t>(channels));
  // Failed reads return before this point and leave `out` untouched.
  out.sampleRate = rate;
  out.mono.assign(frames, 0.0f);
  for (size_t i = 0; i < frames; ++i) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) {
      const unsigned char* s = data + (i * static_cast<size_t>(channels) + static_cast<size_t>(c)) * bytes;
      float v = 0;
      if (format == 3) {
        uint32_t u = Get32(s);
        std::memcpy(&v, &u, 4);
      } else if (bits == 8) {
        v = (static_cast<int>(s[0]) - 128) / 128.0f;
      } else if (bits == 16) {
        v = static_cast<int16_t>(Get16(s)) / 32768.0f;
      } else if (bits == 24) {
        // Filling the top three bytes puts the sign in bit 31, so the 32-bit divisor fits.
        int32_t x = (s[0] << 8) | (s[1] << 16) | (s[2] << 24);
        v = static_cast<float>(x) / 2147483648.0f;
      } else {
        v = static_cast<float>(static_cast<int32_t>(Get32(s))) / 2147483648.0f;
      }
      sum += v;
    }
    out.mono[i] = sum / static_cast<float>(channels);
  }
  return std::nullopt;
}

}  // namespace nl
