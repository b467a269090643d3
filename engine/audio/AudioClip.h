// One sound the game can play: a name, a length and mono samples. Clips are owned by the ClipLibrary
// of the AudioSystem and live as long as it does, so backends may keep pointers to them.
// Samples are made on first request: synthesised clips cost nothing until a real device asks for
// them, and the null backend only ever needs the duration. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nl {

class AudioClip {
 public:
  using Renderer = std::function<std::vector<float>()>;

  AudioClip(std::string name, float duration, int sampleRate, Renderer render)
      : name_(std::move(name)), duration_(duration), sampleRate_(sampleRate), render_(std::move(render)) {}
  AudioClip(std::string name, std::vector<float> samples, int sampleRate)
      : name_(std::move(name)),
        duration_(sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f),
        sampleRate_(sampleRate),
        samples_(std::move(samples)),
        ready_(true) {}

  const std::string& Name() const { return name_; }
  float Duration() const { return duration_; }  // seconds at pitch 1
  int SampleRate() const { return sampleRate_; }  // Hz

  // Mono samples in [-1, 1], Duration() * SampleRate() of them.
  const std::vector<float>& Samples() const {
    if (!ready_) {
      samples_ = render_ ? render_() : std::vector<float>{};
      ready_ = true;
    }
    return samples_;
  }
  bool SamplesReady() const { return ready_; }

 private:
  std::string name_;
  float duration_ = 0;
  int sampleRate_ = 44100;
  Renderer render_;
  mutable std::vector<float> samples_;
  mutable bool ready_ = false;
};

}  // namespace nl
