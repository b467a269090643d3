#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/synth/Biquad.h"
#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Oscillator.h"
#include "engine/audio/synth/ParamTrack.h"
#include "engine/audio/synth/Rng.h"
#include "engine/audio/synth/Room.h"
#include "engine/audio/synth/SynthConstants.h"
#include "engine/audio/synth/SynthDefinition.h"

namespace nl {

using namespace synth;

namespace {

float SnapToLoop(float freq, float loopSeconds) {
  if (loopSeconds <= 0) return freq;
  float cycles = std::max(1.0f, std::round(freq * loopSeconds));
  return cycles / loopSeconds;
}

std::vector<float> HitTimes(const LayerDef& l, Rng& rng) {
  switch (l.at.kind) {
    case HitSchedule::Kind::None: return {0.0f};
    case HitSchedule::Kind::List: return l.at.list;
    case HitSchedule::Kind::Count: {
      std::vector<float> t;
      for (int i = 0; i < l.at.count; ++i) t.push_back(rng.Range(l.at.from, l.at.to));
      std::sort(t.begin(), t.end());
      return t;
    }
    case HitSchedule::Kind::Every: {
      std::vector<float> t;
      for (float x = l.at.from; x <= l.at.to + 1e-6f; x += l.at.every) t.push_back(x);
      return t;
    }
  }
  return {};
}

// One hit of a layer rendered into a buffer. The random draws happen in a fixed order (timing, the
// envelope, the shaping, the source, then the noise and pulses sample by sample), so a hit with the same
// seed always sounds the same.
class HitRender {
 public:
  HitRender(const LayerDef& l, uint64_t seed, float loopSeconds, float sampleRate)
      : l_(l), rng_(seed), loopSeconds_(loopSeconds), sampleRate_(sampleRate), dt_(1.0f / sampleRate) {}

  // Renders the hit at `hitTime` into `out` from sample `shift` on (which may be negative or past the
  // end: the generators still run from the hit's start, so every copy of a hit is identical).
  void Render(float hitTime, long shift, float defaultEnd, std::vector<float>& out) {
    const float start = hitTime + ParamTrack(l_.start, rng_, false).Value();
    SetUpEnvelope();
    const float length = l_.hasLength ? ParamTrack(l_.length, rng_, false).Value()
                                      : std::min(env_.NaturalLength(), defaultEnd - start);
    if (length <= 0) return;
    SetUpShaping();
    SetUpSource();
    const long count = static_cast<long>(std::ceil(length * sampleRate_));
    const long first = static_cast<long>(std::lround(start * sampleRate_)) + shift;
    const long size = static_cast<long>(out.size());
    if (first >= size || first + count <= 0) return;
    const long last = std::min(count, size - first);  // exclusive, in hit samples
    for (long i = 0; i < last; ++i) {
      const float t = static_cast<float>(i) * dt_;
      const float s = Shape(SourceAt(t), i, t);
      long o = first + i;
      if (o >= 0) out[static_cast<size_t>(o)] += s * LevelAt(t, length);
    }
  }

 private:
  void SetUpEnvelope() {
    env_.dt = dt_;
    if (l_.env.usePoints) {
      env_.usePoints = true;
      env_.points = ParamTrack(l_.env.points);
      env_.pointsEnd = l_.env.points.back().first;
      env_.pointsEndSilent = l_.env.points.back().second <= 0;
    } else {
      env_.attack = ParamTrack(l_.env.attack, rng_, false).Value();
      env_.hold = ParamTrack(l_.env.hold, rng_, false).Value();
      env_.decay = ParamTrack(l_.env.decay, rng_, false).Value();
      env_.sustain = ParamTrack(l_.env.sustain, rng_, false).Value();
      env_.release = ParamTrack(l_.env.release, rng_, false).Value();
    }
  }

  // Gain, drive, tremolo, the filters and the resonance bank.
  void SetUpShaping() {
    gain_ = ParamTrack(l_.gain, rng_, false);
    drive_ = ParamTrack(l_.drive, rng_, false);
    if (l_.hasTremolo) {
      tremRate_ = ParamTrack(l_.tremoloRate, rng_, true);
      tremDepth_ = ParamTrack(l_.tremoloDepth, rng_, false);
      if (loopSeconds_ > 0 && tremRate_.Constant()) tremRate_.SetValue(SnapToLoop(tremRate_.Value(), loopSeconds_));
    }
    filters_.resize(l_.filters.size());
    for (auto& f : l_.filters) {
      filterFreq_.emplace_back(f.freq, rng_, true);
      filterQ_.push_back(ParamTrack(f.q, rng_, false).Value());
    }
    bank_.resize(l_.bank.size());
    for (size_t i = 0; i < l_.bank.size(); ++i)
      bank_[i].Set(FilterType::Bandpass, ParamTrack(l_.bank[i].freq, rng_, false).Value(), l_.bank[i].q, sampleRate_);
  }

  void SetUpSource() {
    partials_ = l_.partials.empty() ? std::vector<Partial>{Partial{}} : l_.partials;
    phases_.assign(partials_.size(), 0.0);
    partialLevel_.assign(partials_.size(), 1.0f);
    partialStep_.assign(partials_.size(), 1.0f);
    for (size_t k = 0; k < partials_.size(); ++k)
      if (partials_[k].decay > 0) partialStep_[k] = std::exp(-dt_ / partials_[k].decay);
    if (l_.source == Source::Tone) {
      freq_ = ParamTrack(l_.freq, rng_, true);
      if (l_.hasVibrato) {
        vibRate_ = ParamTrack(l_.vibratoRate, rng_, true);
        vibDepth_ = ParamTrack(l_.vibratoDepth, rng_, false);
        if (loopSeconds_ > 0 && vibRate_.Constant()) vibRate_.SetValue(SnapToLoop(vibRate_.Value(), loopSeconds_));
      }
      // Random starting phases keep stacked partials from lining up into a click at the attack.
      for (size_t i = 1; i < phases_.size(); ++i) phases_[i] = rng_.Uniform();
    } else if (l_.source == Source::Pulses) {
      rate_ = ParamTrack(l_.rate, rng_, true);
      jitter_ = ParamTrack(l_.jitter, rng_, false).Value();
      width_ = ParamTrack(l_.width, rng_, false).Value();
      spread_ = ParamTrack(l_.spread, rng_, false).Value();
      clickDecay_ = std::exp(-dt_ / width_);
    }
    // A steady pitch is worked out once per partial instead of at every sample.
    steady_ = l_.source == Source::Tone && freq_.Constant() && !l_.hasVibrato;
    const bool snapTone = loopSeconds_ > 0 && steady_;
    steadyFreq_.assign(partials_.size(), 0.0f);
    if (steady_)
      for (size_t k = 0; k < partials_.size(); ++k) {
        steadyFreq_[k] = freq_.Value() * partials_[k].ratio;
        if (snapTone) steadyFreq_[k] = SnapToLoop(steadyFreq_[k], loopSeconds_);
      }
  }

  float SourceAt(float t) {
    switch (l_.source) {
      case Source::Tone: return ToneAt(t);
      case Source::Noise: return NoiseSample();
      case Source::Pulses: return PulseAt(t);
    }
    return 0;
  }

  float ToneAt(float t) {
    float f = steady_ ? 0.0f : freq_.At(t);
    if (l_.hasVibrato) {
      vibPhase_ += vibRate_.At(t) * dt_;
      f *= 1.0f + vibDepth_.At(t) * std::sin(kTwoPi * static_cast<float>(vibPhase_ - std::floor(vibPhase_)));
    }
    float s = 0;
    for (size_t k = 0; k < partials_.size(); ++k) {
      float fk = steady_ ? steadyFreq_[k] : f * partials_[k].ratio;
      float level = partialLevel_[k];
      partialLevel_[k] *= partialStep_[k];
      if (fk >= 0.5f * sampleRate_) continue;  // above Nyquist it would only alias
      float pdt = fk * dt_;
      s += WaveAt(l_.wave, static_cast<float>(phases_[k]), pdt) * partials_[k].gain * level;
      phases_[k] += pdt;
      if (phases_[k] >= 1.0) phases_[k] -= std::floor(phases_[k]);
    }
    return s;
  }

  float NoiseSample() {
    float w = rng_.Bipolar();
    if (l_.color == Color::White) return w;
    if (l_.color == Color::Pink) {
      pink_[0] = 0.99765f * pink_[0] + w * 0.0990460f;
      pink_[1] = 0.96300f * pink_[1] + w * 0.2965164f;
      pink_[2] = 0.57000f * pink_[2] + w * 1.0526913f;
      return (pink_[0] + pink_[1] + pink_[2] + w * 0.1848f) * 0.3f;
    }
    brown_ = (brown_ + 0.02f * w) / 1.02f;
    return brown_ * 3.5f;
  }

  float PulseAt(float t) {
    untilPulse_ -= dt_;
    if (untilPulse_ <= 0) {
      click_ += 1.0f + spread_ * rng_.Bipolar();
      float r = std::max(rate_.At(t), 0.1f);
      untilPulse_ += std::max(static_cast<double>(dt_), (1.0 + jitter_ * rng_.Bipolar()) / r);
    }
    float s = click_;
    click_ *= clickDecay_;
    return s;
  }

  // The resonance bank, the filters and the drive, for sample `i` of the hit at time `t`.
  float Shape(float s, long i, float t) {
    if (!bank_.empty()) {
      float sum = 0;
      for (size_t k = 0; k < bank_.size(); ++k) sum += bank_[k].Process(s) * l_.bank[k].gain;
      s = sum;
    }
    for (size_t k = 0; k < filters_.size(); ++k) {
      // Coefficients follow a moving cutoff every 16 samples; a fixed one is set once.
      if (i == 0 || (!filterFreq_[k].Constant() && (i & 15) == 0))
        filters_[k].Set(l_.filters[k].type, filterFreq_[k].At(t), filterQ_[k], sampleRate_);
      s = filters_[k].Process(s);
    }
    float d = drive_.Value();
    if (d > 0) s = std::tanh(d * s) / std::tanh(d);
    return s;
  }

  // Gain times envelope times tremolo.
  float LevelAt(float t, float length) {
    float g = gain_.At(t) * env_.At(t, length);
    if (l_.hasTremolo) {
      tremPhase_ += tremRate_.At(t) * dt_;
      float depth = tremDepth_.At(t);
      g *= 1.0f - depth * (0.5f - 0.5f * std::cos(kTwoPi * static_cast<float>(tremPhase_ - std::floor(tremPhase_))));
    }
    return g;
  }

  const LayerDef& l_;
  Rng rng_;
  const float loopSeconds_, sampleRate_, dt_;
  Envelope env_;
  // Shaping.
  ParamTrack gain_, drive_, tremRate_, tremDepth_;
  std::vector<ParamTrack> filterFreq_;
  std::vector<float> filterQ_;
  std::vector<Biquad> filters_, bank_;
  double tremPhase_ = 0;
  // Source.
  ParamTrack freq_, vibRate_, vibDepth_, rate_;
  std::vector<Partial> partials_;
  std::vector<double> phases_;
  std::vector<float> partialLevel_, partialStep_, steadyFreq_;
  bool steady_ = false;
  double vibPhase_ = 0;
  float pink_[3] = {0, 0, 0}, brown_ = 0;
  float jitter_ = 0, width_ = 0, spread_ = 0, click_ = 0, clickDecay_ = 0;
  double untilPulse_ = 0;
};

void RenderHit(const LayerDef& l, uint64_t seed, float hitTime, long shift, float defaultEnd, float loopSeconds,
               float sampleRate, std::vector<float>& out) {
  HitRender(l, seed, loopSeconds, sampleRate).Render(hitTime, shift, defaultEnd, out);
}

float DcBlockPole(float sampleRate) { return std::exp(-kTwoPi * 20.0f / sampleRate); }

inline float DcBlockStep(float v, float r, float& x1, float& y1) {
  float y = v - x1 + r * y1;
  x1 = v;
  y1 = y;
  return y;
}

void DcBlock(std::vector<float>& s, float sampleRate, float& x1, float& y1) {
  const float r = DcBlockPole(sampleRate);
  for (float& v : s) v = DcBlockStep(v, r, x1, y1);
}

}  // namespace


float ClipLength(const ClipDefinition& def) { return def.length; }

std::vector<float> SynthesizeClip(const ClipDefinition& d, int sampleRateInt) {
  const float sr = static_cast<float>(sampleRateInt);
  const long loopLen = std::max(1L, std::lround(d.length * sr));
  const long fade = d.loop ? std::min(std::lround(d.crossfade * sr), loopLen / 2) : 0;
  const long total = loopLen + fade;
  const float loopSeconds = static_cast<float>(loopLen) / sr;
  std::vector<float> buf(static_cast<size_t>(total), 0.0f);

  for (size_t li = 0; li < d.layers.size(); ++li) {
    const LayerDef& l = d.layers[li];
    uint64_t layerSeed = Mix(d.seed, li + 1);
    Rng timesRng(Mix(layerSeed, 0xA7));
    std::vector<float> times = HitTimes(l, timesRng);
    const bool continuous = d.loop && l.at.kind == HitSchedule::Kind::None && !l.hasLength;
    for (size_t hi = 0; hi < times.size(); ++hi) {
      uint64_t hitSeed = Mix(layerSeed, hi + 1000);
      if (continuous) {
        RenderHit(l, hitSeed, times[hi], 0, static_cast<float>(total) / sr, loopSeconds, sr, buf);
      } else if (d.loop) {
        for (long k = -1; k <= 1; ++k)
          RenderHit(l, hitSeed, times[hi], k * loopLen, loopSeconds, 0, sr, buf);
      } else {
        RenderHit(l, hitSeed, times[hi], 0, loopSeconds, 0, sr, buf);
      }
    }
  }

  std::vector<float> out;
  if (d.loop) {
    // Blend the overhang into the head, so the last sample leads into the first. In place: the
    // overhang lies past the loop, the head it blends into within its first half.
    for (long i = 0; i < fade; ++i) {
      float w = static_cast<float>(i) / static_cast<float>(fade);
      buf[static_cast<size_t>(i)] = buf[static_cast<size_t>(i)] * w + buf[static_cast<size_t>(i + loopLen)] * (1.0f - w);
    }
    buf.resize(static_cast<size_t>(loopLen));
    out = std::move(buf);
    // Filters with memory run over two passes of the loop; the second pass is what repeats. The first
    // only warms their state up, so it keeps no samples.
    const float r = DcBlockPole(sr);
    float x1 = 0, y1 = 0;
    if (d.room.on) {
      Room room(d.room, sr);
      for (float v : out) room.Process(DcBlockStep(v, r, x1, y1));
      for (float& v : out) v = room.Process(DcBlockStep(v, r, x1, y1));
    } else {
      for (float v : out) DcBlockStep(v, r, x1, y1);
      for (float& v : out) v = DcBlockStep(v, r, x1, y1);
    }
  } else {
    out = std::move(buf);
    float x1 = 0, y1 = 0;
    DcBlock(out, sr, x1, y1);
    if (d.room.on) {
      Room room(d.room, sr);
      for (float& v : out) v = room.Process(v);
    }
    // A short fade at the very end, so a clip cut by its length never ends on a click.
    long tail = std::min<long>(static_cast<long>(out.size()), std::lround(0.004f * sr));
    for (long i = 0; i < tail; ++i)
      out[out.size() - 1 - static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(tail);
  }

  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  float scale = (d.peak > 0 && peak > 1e-9f) ? d.peak / peak : 1.0f;
  for (float& v : out) v = std::clamp(v * scale, -1.0f, 1.0f);
  return out;
}

}  // namespace nl
