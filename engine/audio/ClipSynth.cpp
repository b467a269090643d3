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

// Renders one hit of a layer into `out`, starting at sample `offset` (which may be negative or past
// the end: the generators still run from the hit's start, so every copy of a hit is identical).
void RenderHit(const LayerDef& l, uint64_t seed, float hitTime, long shift, float defaultEnd, float loopSeconds,
               float sampleRate, std::vector<float>& out) {
  Rng rng(seed);
  const float dt = 1.0f / sampleRate;
  float start = hitTime + ParamTrack(l.start, rng, false).Value();

  Envelope env;
  env.dt = dt;
  if (l.env.usePoints) {
    env.usePoints = true;
    env.points = ParamTrack(l.env.points);
    env.pointsEnd = l.env.points.back().first;
    env.pointsEndSilent = l.env.points.back().second <= 0;
  } else {
    env.attack = ParamTrack(l.env.attack, rng, false).Value();
    env.hold = ParamTrack(l.env.hold, rng, false).Value();
    env.decay = ParamTrack(l.env.decay, rng, false).Value();
    env.sustain = ParamTrack(l.env.sustain, rng, false).Value();
    env.release = ParamTrack(l.env.release, rng, false).Value();
  }
  float length;
  if (l.hasLength) length = ParamTrack(l.length, rng, false).Value();
  else length = std::min(env.NaturalLength(), defaultEnd - start);
  if (length <= 0) return;

  ParamTrack gain(l.gain, rng, false);
  ParamTrack drive(l.drive, rng, false);
  ParamTrack tremRate, tremDepth;
  if (l.hasTremolo) {
    tremRate = ParamTrack(l.tremoloRate, rng, true);
    tremDepth = ParamTrack(l.tremoloDepth, rng, false);
    if (loopSeconds > 0 && tremRate.Constant()) tremRate.SetValue(SnapToLoop(tremRate.Value(), loopSeconds));
  }
  std::vector<ParamTrack> filterFreq;
  std::vector<float> filterQ;
  std::vector<Biquad> filters(l.filters.size());
  for (auto& f : l.filters) {
    filterFreq.emplace_back(f.freq, rng, true);
    filterQ.push_back(ParamTrack(f.q, rng, false).Value());
  }
  std::vector<Biquad> bank(l.bank.size());
  for (size_t i = 0; i < l.bank.size(); ++i)
    bank[i].Set(FilterType::Bandpass, ParamTrack(l.bank[i].freq, rng, false).Value(), l.bank[i].q, sampleRate);

  // Source state.
  ParamTrack freq, vibRate, vibDepth, rate;
  std::vector<Partial> partials = l.partials.empty() ? std::vector<Partial>{Partial{}} : l.partials;
  std::vector<double> phases(partials.size(), 0.0);
  std::vector<float> partialLevel(partials.size(), 1.0f), partialStep(partials.size(), 1.0f);
  for (size_t k = 0; k < partials.size(); ++k)
    if (partials[k].decay > 0) partialStep[k] = std::exp(-dt / partials[k].decay);
  double vibPhase = 0, tremPhase = 0;
  float pink[3] = {0, 0, 0}, brown = 0;
  float jitter = 0, width = 0, spread = 0, click = 0, clickDecay = 0;
  double untilPulse = 0;
  if (l.source == Source::Tone) {
    freq = ParamTrack(l.freq, rng, true);
    if (l.hasVibrato) {
      vibRate = ParamTrack(l.vibratoRate, rng, true);
      vibDepth = ParamTrack(l.vibratoDepth, rng, false);
      if (loopSeconds > 0 && vibRate.Constant()) vibRate.SetValue(SnapToLoop(vibRate.Value(), loopSeconds));
    }
    // Random starting phases keep stacked partials from lining up into a click at the attack.
    for (size_t i = 1; i < phases.size(); ++i) phases[i] = rng.Uniform();
  } else if (l.source == Source::Pulses) {
    rate = ParamTrack(l.rate, rng, true);
    jitter = ParamTrack(l.jitter, rng, false).Value();
    width = ParamTrack(l.width, rng, false).Value();
    spread = ParamTrack(l.spread, rng, false).Value();
    clickDecay = std::exp(-dt / width);
  }
  const bool snapTone = loopSeconds > 0 && l.source == Source::Tone && freq.Constant() && !l.hasVibrato;
  // A steady pitch is worked out once per partial instead of at every sample.
  const bool steady = l.source == Source::Tone && freq.Constant() && !l.hasVibrato;
  std::vector<float> steadyFreq(partials.size(), 0.0f);
  if (steady)
    for (size_t k = 0; k < partials.size(); ++k) {
      steadyFreq[k] = freq.Value() * partials[k].ratio;
      if (snapTone) steadyFreq[k] = SnapToLoop(steadyFreq[k], loopSeconds);
    }

  const long count = static_cast<long>(std::ceil(length * sampleRate));
  const long first = static_cast<long>(std::lround(start * sampleRate)) + shift;
  const long size = static_cast<long>(out.size());
  if (first >= size || first + count <= 0) return;
  const long last = std::min(count, size - first);  // exclusive, in hit samples
  for (long i = 0; i < last; ++i) {
    float t = static_cast<float>(i) * dt;
    float s = 0;
    switch (l.source) {
      case Source::Tone: {
        float f = steady ? 0.0f : freq.At(t);
        if (l.hasVibrato) {
          vibPhase += vibRate.At(t) * dt;
          f *= 1.0f + vibDepth.At(t) * std::sin(kTwoPi * static_cast<float>(vibPhase - std::floor(vibPhase)));
        }
        for (size_t k = 0; k < partials.size(); ++k) {
          float fk = steady ? steadyFreq[k] : f * partials[k].ratio;
          float level = partialLevel[k];
          partialLevel[k] *= partialStep[k];
          if (fk >= 0.5f * sampleRate) continue;  // above Nyquist it would only alias
          float pdt = fk * dt;
          s += WaveAt(l.wave, static_cast<float>(phases[k]), pdt) * partials[k].gain * level;
          phases[k] += pdt;
          if (phases[k] >= 1.0) phases[k] -= std::floor(phases[k]);
        }
        break;
      }
      case Source::Noise: {
        float w = rng.Bipolar();
        if (l.color == Color::White) {
          s = w;
        } else if (l.color == Color::Pink) {
          pink[0] = 0.99765f * pink[0] + w * 0.0990460f;
          pink[1] = 0.96300f * pink[1] + w * 0.2965164f;
          pink[2] = 0.57000f * pink[2] + w * 1.0526913f;
          s = (pink[0] + pink[1] + pink[2] + w * 0.1848f) * 0.3f;
        } else {
          brown = (brown + 0.02f * w) / 1.02f;
          s = brown * 3.5f;
        }
        break;
      }
      case Source::Pulses: {
        untilPulse -= dt;
        if (untilPulse <= 0) {
          click += 1.0f + spread * rng.Bipolar();
          float r = std::max(rate.At(t), 0.1f);
          untilPulse += std::max(static_cast<double>(dt), (1.0 + jitter * rng.Bipolar()) / r);
        }
        s = click;
        click *= clickDecay;
        break;
      }
    }
    if (!bank.empty()) {
      float sum = 0;
      for (size_t k = 0; k < bank.size(); ++k) sum += bank[k].Process(s) * l.bank[k].gain;
      s = sum;
    }
    for (size_t k = 0; k < filters.size(); ++k) {
      // Coefficients follow a moving cutoff every 16 samples; a fixed one is set once.
      if (i == 0 || (!filterFreq[k].Constant() && (i & 15) == 0))
        filters[k].Set(l.filters[k].type, filterFreq[k].At(t), filterQ[k], sampleRate);
      s = filters[k].Process(s);
    }
    float d = drive.Value();
    if (d > 0) s = std::tanh(d * s) / std::tanh(d);
    float g = gain.At(t) * env.At(t, length);
    if (l.hasTremolo) {
      tremPhase += tremRate.At(t) * dt;
      float depth = tremDepth.At(t);
      g *= 1.0f - depth * (0.5f - 0.5f * std::cos(kTwoPi * static_cast<float>(tremPhase - std::floor(tremPhase))));
    }
    long o = first + i;
    if (o >= 0) out[static_cast<size_t>(o)] += s * g;
  }
}

void DcBlock(std::vector<float>& s, float sampleRate, float& x1, float& y1) {
  const float r = std::exp(-kTwoPi * 20.0f / sampleRate);
  for (float& v : s) {
    float y = v - x1 + r * y1;
    x1 = v;
    y1 = y;
    v = y;
  }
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
    // Blend the overhang into the head, so the last sample leads into the first.
    out.assign(buf.begin(), buf.begin() + loopLen);
    for (long i = 0; i < fade; ++i) {
      float w = static_cast<float>(i) / static_cast<float>(fade);
      out[static_cast<size_t>(i)] = buf[static_cast<size_t>(i)] * w + buf[static_cast<size_t>(i + loopLen)] * (1.0f - w);
    }
    // Filters with memory run over two passes of the loop; the second pass is what repeats.
    float x1 = 0, y1 = 0;
    std::vector<float> warm = out;
    DcBlock(warm, sr, x1, y1);
    DcBlock(out, sr, x1, y1);
    if (d.room.on) {
      Room room(d.room, sr);
      for (float v : warm) room.Process(v);
      for (float& v : out) v = room.Process(v);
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
