// nl_render_clips: renders the game's clips to WAV files to check them by ear or in an audio editor,
// and prints a short description of each: length, level, where its energy sits in the spectrum and a
// loudness strip over time (one character per 40 ms).
//   nl_render_clips [--clips FILE] [--out DIR] [name ...]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/WavFile.h"

namespace {

// Share of the energy in four bands, from one-pole splits (rough, but enough to tell a thud from a hiss).
void Bands(const std::vector<float>& s, float rate, float out[4]) {
  const float edges[3] = {250, 1000, 4000};
  float a[3], lp[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) a[i] = 1.0f - std::exp(-2.0f * 3.14159265f * edges[i] / rate);
  double e[4] = {0, 0, 0, 0};
  for (float x : s) {
    for (int i = 0; i < 3; ++i) lp[i] += a[i] * (x - lp[i]);
    float b0 = lp[0], b1 = lp[1] - lp[0], b2 = lp[2] - lp[1], b3 = x - lp[2];
    e[0] += b0 * b0; e[1] += b1 * b1; e[2] += b2 * b2; e[3] += b3 * b3;
  }
  double sum = e[0] + e[1] + e[2] + e[3] + 1e-20;
  for (int i = 0; i < 4; ++i) out[i] = static_cast<float>(e[i] / sum);
}

}  // namespace

int main(int argc, char** argv) {
  std::string clipsFile = nl::DefaultClipsFile(), outDir = "clips-wav";
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--clips" && i + 1 < argc) clipsFile = argv[++i];
    else if (a == "--out" && i + 1 < argc) outDir = argv[++i];
    else if (a == "--help") {
      std::printf("usage: nl_render_clips [--clips FILE] [--out DIR] [name ...]\n");
      return 0;
    } else names.push_back(a);
  }
  nl::ClipLibrary lib;
  if (auto err = lib.LoadFile(clipsFile)) {
    std::fprintf(stderr, "%s\n", err->c_str());
    return 1;
  }
  if (names.empty()) names = lib.Names();
  std::filesystem::create_directories(outDir);
  const char* shades = " .:-=+*#%@";
  for (const std::string& n : names) {
    const nl::AudioClip* c = lib.Find(n);
    if (!c) {
      std::fprintf(stderr, "no clip \"%s\" in %s\n", n.c_str(), clipsFile.c_str());
      return 1;
    }
    auto t0 = std::chrono::steady_clock::now();
    const std::vector<float>& s = c->Samples();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::string path = (std::filesystem::path(outDir) / (n + ".wav")).string();
    if (auto err = nl::WriteWav(path, s, c->SampleRate())) {
      std::fprintf(stderr, "%s\n", err->c_str());
      return 1;
    }
    double sq = 0;
    float peak = 0;
    for (float v : s) {
      sq += v * v;
      peak = std::max(peak, std::fabs(v));
    }
    float rms = s.empty() ? 0.0f : static_cast<float>(std::sqrt(sq / static_cast<double>(s.size())));
    float bands[4];
    Bands(s, static_cast<float>(c->SampleRate()), bands);
    std::printf("%-18s %5.2f s  peak %.2f  rms %.3f  energy <250 %2.0f%%  <1k %2.0f%%  <4k %2.0f%%  >4k %2.0f%%  (%.1f ms)\n",
                n.c_str(), c->Duration(), peak, rms, bands[0] * 100, bands[1] * 100, bands[2] * 100, bands[3] * 100, ms);
    std::string strip;
    size_t step = static_cast<size_t>(c->SampleRate() / 25);
    for (size_t i = 0; i < s.size(); i += step) {
      double e = 0;
      size_t end = std::min(s.size(), i + step);
      for (size_t k = i; k < end; ++k) e += s[k] * s[k];
      float r = static_cast<float>(std::sqrt(e / static_cast<double>(end - i)));
      float db = 20.0f * std::log10(r + 1e-9f);
      int level = std::clamp(static_cast<int>((db + 54.0f) / 6.0f), 0, 9);
      strip += shades[level];
    }
    std::printf("  |%s|\n", strip.c_str());
  }
  std::printf("wrote %zu clips to %s\n", names.size(), outDir.c_str());
  return 0;
}
