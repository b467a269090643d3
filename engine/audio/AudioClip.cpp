/*
 * Makes a clip's float samples and 16-bit copy on demand, under the clip's own mutex. MakePcm16
 * prepares the copy while the clip is queued; TakePcm16 moves it out, or converts on the spot when
 * there is none, and clears the flags so that a late maker does nothing.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace nl {

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

AudioClip& AudioClip::operator=(AudioClip&& o) noexcept {
  if (this == &o) return *this;
  // Takes both mutexes without risk of deadlock. The self-assignment test above must come first,
  // or the same mutex would be locked twice.
  std::scoped_lock lock(mutex_, o.mutex_);
  name_ = std::move(o.name_);
  duration_ = o.duration_;
  sampleRate_ = o.sampleRate_;
  render_ = std::move(o.render_);
  samples_ = std::move(o.samples_);
  ready_ = o.ready_;
  pcm_ = std::move(o.pcm_);
  pcmReady_.store(o.pcmReady_.load());
  queued_.store(o.queued_.load());
  wanted_.store(o.wanted_.load());
  return *this;
}

const std::vector<float>& AudioClip::Samples() const {
  std::lock_guard lock(mutex_);
  if (!ready_) {
    samples_ = render_ ? render_() : std::vector<float>{};
    ready_ = true;
  }
  return samples_;
}

bool AudioClip::SamplesReady() const {
  std::lock_guard lock(mutex_);
  return ready_;
}

// The caller must hold mutex_, which is not recursive, so this cannot go through Samples().
std::vector<int16_t> AudioClip::ConvertLocked() const {
  // Samples someone asked for stay; samples made only for the copy go as soon as it exists.
  if (ready_) return ToPcm16(samples_);
  return ToPcm16(render_ ? render_() : std::vector<float>{});
}

void AudioClip::MakePcm16() const {
  std::lock_guard lock(mutex_);
  // Taken by a device meanwhile (made at once when played): a copy made now would never be taken.
  if (pcmReady_.load(std::memory_order_relaxed) || !queued_.load(std::memory_order_relaxed)) return;
  pcm_ = ConvertLocked();
  pcmReady_.store(true, std::memory_order_release);
}

std::vector<int16_t> AudioClip::TakePcm16() const {
  std::lock_guard lock(mutex_);
  std::vector<int16_t> out = pcmReady_.load(std::memory_order_relaxed) ? std::move(pcm_) : ConvertLocked();
  pcm_ = {};
  pcmReady_.store(false, std::memory_order_release);
  queued_.store(false, std::memory_order_release);
  wanted_.store(false, std::memory_order_release);
  return out;
}

}  // namespace nl
