// A clip as read from clips.json (engine/audio/ClipSynth.h describes the format): its layers of
// tones, noise and pulse trains with their envelopes, filters and hit times, and the room it rings in.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace nl {
namespace synth {

using Curve = std::vector<std::pair<float, float>>;

// A setting that is a number, a range drawn once per hit, or a curve over the hit's time.
struct Param {
  float lo = 0, hi = 0;
  Curve curve;
  static Param Of(float v) {
    Param p;
    p.lo = p.hi = v;
    return p;
  }
};

enum class Source { Tone, Noise, Pulses };
enum class Wave { Sine, Triangle, Square, Saw };
enum class Color { White, Pink, Brown };
enum class FilterType { Lowpass, Highpass, Bandpass };

struct EnvDef {
  bool usePoints = false;
  Curve points;
  Param attack = Param::Of(0.002f), hold = Param::Of(0), decay = Param::Of(0), sustain = Param::Of(1),
        release = Param::Of(0.005f);
};

struct FilterDef {
  FilterType type = FilterType::Lowpass;
  Param freq = Param::Of(1000);
  Param q = Param::Of(0.7071f);
};

struct Resonance {
  Param freq;
  float q = 1, gain = 1;
};

struct Partial {
  float ratio = 1, gain = 1, decay = 0;  // decay: seconds of the exponential fall, 0 for none
};

struct HitSchedule {
  enum class Kind { None, List, Count, Every } kind = Kind::None;
  std::vector<float> list;
  int count = 0;
  float from = 0, to = 0, every = 0;
};

struct LayerDef {
  Source source = Source::Tone;
  Param start = Param::Of(0);
  bool hasLength = false;
  Param length;
  HitSchedule at;
  Param gain = Param::Of(1);
  EnvDef env;
  std::vector<FilterDef> filters;
  std::vector<Resonance> bank;
  bool hasTremolo = false;
  Param tremoloRate, tremoloDepth;
  Param drive = Param::Of(0);
  // tone
  Wave wave = Wave::Sine;
  Param freq = Param::Of(440);
  std::vector<Partial> partials;
  bool hasVibrato = false;
  Param vibratoRate, vibratoDepth;
  // noise
  Color color = Color::White;
  // pulses
  Param rate = Param::Of(40), jitter = Param::Of(0), width = Param::Of(0.0015f), spread = Param::Of(0.2f);
};

struct RoomDef {
  bool on = false;
  float mix = 0.2f, size = 0.4f, damp = 0.4f;
};

}  // namespace synth

struct ClipDefinition {
  std::string name;
  float length = 1;
  bool loop = false;
  float crossfade = 0.08f;
  uint64_t seed = 0;
  float peak = 0.8f;
  synth::RoomDef room;
  std::vector<synth::LayerDef> layers;
};

}  // namespace nl
