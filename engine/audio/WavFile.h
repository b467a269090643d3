// Reading and writing PCM WAV files: loaded clips come from them, and synthesised clips can be written
// out to be checked by ear or with an audio editor. Mono is written as 16-bit PCM.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nl {

struct WavData {
  int sampleRate = 0;        // Hz
  std::vector<float> mono;   // [-1, 1]; stereo files are mixed down
};

// Returns an error message naming the file, or nothing on success.
std::optional<std::string> WriteWav(const std::string& path, const std::vector<float>& mono, int sampleRate);

// Reads 8-, 16-, 24- or 32-bit integer or 32-bit float PCM, one or two channels.
std::optional<std::string> ReadWav(const std::string& path, WavData& out);

}  // namespace nl
