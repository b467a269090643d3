#include "engine/audio/ClipSynth.h"

#include "engine/core/JsonPointer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

namespace nl {

using Json = nlohmann::json;

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kInf = std::numeric_limits<float>::infinity();

// splitmix64: small, fast and the same on every platform, so a clip renders identically everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }  // [0, 1)
  float Range(float a, float b) { return a + (b - a) * Uniform(); }
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }

 private:
  uint64_t state_;
};

uint64_t Mix(uint64_t a, uint64_t b) {
  Rng r(a * 0x100000001B3ull ^ (b * 0x9E3779B97F4A7C15ull));
  return r.Next();
}

uint64_t HashName(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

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

// A Param as one hit sees it. At() must be called with non-decreasing times.
class ParamTrack {
 public:
  ParamTrack() = default;
  ParamTrack(const Param& p, Rng& rng, bool logScale) : log_(logScale) {
    if (!p.curve.empty()) curve_ = &p.curve;
    value_ = p.lo == p.hi ? p.lo : rng.Range(p.lo, p.hi);
  }
  explicit ParamTrack(const Curve& c) : curve_(&c) {}
  bool Constant() const { return curve_ == nullptr; }
  float Value() const { return value_; }
  void SetValue(float v) { value_ = v; }
  float At(float t) {
    if (!curve_) return value_;
    const Curve& c = *curve_;
    if (t <= c.front().first) return c.front().second;
    if (t >= c.back().first) return c.back().second;
    while (index_ + 1 < c.size() && c[index_ + 1].first < t) ++index_;
    auto [t0, v0] = c[index_];
    auto [t1, v1] = c[index_ + 1];
    float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
    if (log_ && v0 > 0 && v1 > 0) {
      // Pitches and cutoffs glide on a log scale; refreshing every 8 samples is inaudible and cheap.
      if (countdown_-- <= 0) {
        cached_ = v0 * std::pow(v1 / v0, u);
        countdown_ = 7;
      }
      return cached_;
    }
    return v0 + (v1 - v0) * u;
  }

 private:
  const Curve* curve_ = nullptr;
  float value_ = 0;
  size_t index_ = 0;
  bool log_ = false;
  int countdown_ = 0;
  float cached_ = 0;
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

struct AtSpec {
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
  AtSpec at;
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

}  // namespace

struct ClipDefinition {
  std::string name;
  float length = 1;
  bool loop = false;
  float crossfade = 0.08f;
  uint64_t seed = 0;
  float peak = 0.8f;
  RoomDef room;
  std::vector<LayerDef> layers;
};

namespace {

// ---------------------------------------------------------------------------------------------------
// Parsing

[[noreturn]] void Fail(const std::string& path, const std::string& expected, std::string got = "") {
  throw ClipFormatError{path, expected, std::move(got)};
}

std::string Range(float lo, float hi) {
  auto f = [](float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  if (hi == kInf) return "a number of at least " + f(lo);
  return "a number from " + f(lo) + " to " + f(hi);
}

float Number(const Json& j, const std::string& path, float lo, float hi) {
  if (!j.is_number()) Fail(path, Range(lo, hi));
  float v = j.get<float>();
  if (!(v >= lo && v <= hi)) Fail(path, Range(lo, hi));
  return v;
}

void CheckKeys(const Json& j, const std::string& path, const std::set<std::string>& allowed, const std::string& what) {
  for (auto& [k, v] : j.items())
    if (!allowed.count(k)) Fail(path + "/" + k, "a key of " + what, "\"" + k + "\"");
}

Curve ReadCurve(const Json& j, const std::string& path, float lo, float hi) {
  Curve c;
  float last = -kInf;
  for (size_t i = 0; i < j.size(); ++i) {
    std::string at = path + "/" + std::to_string(i);
    const Json& p = j[i];
    if (!p.is_array() || p.size() != 2) Fail(at, "a point [time, value]");
    float t = Number(p[0], at + "/0", 0, kInf);
    if (t < last) Fail(at + "/0", "a time not before the previous point's");
    last = t;
    c.emplace_back(t, Number(p[1], at + "/1", lo, hi));
  }
  if (c.empty()) Fail(path, "at least one point [time, value]");
  return c;
}

// A number, [min, max], or (when allowed) a curve [[t, v], ...].
Param ReadParam(const Json& j, const std::string& path, float lo, float hi, bool allowCurve) {
  Param p;
  if (j.is_number()) {
    p.lo = p.hi = Number(j, path, lo, hi);
    return p;
  }
  if (j.is_array() && allowCurve && !j.empty() && j[0].is_array()) {
    p.curve = ReadCurve(j, path, lo, hi);
    p.lo = p.hi = p.curve.front().second;
    return p;
  }
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    p.lo = Number(j[0], path + "/0", lo, hi);
    p.hi = Number(j[1], path + "/1", lo, hi);
    if (p.hi < p.lo) Fail(path + "/1", "a maximum not below the minimum");
    return p;
  }
  std::string what = Range(lo, hi) + " or a range [min, max]";
  if (allowCurve) what += " or a curve [[time, value], ...]";
  Fail(path, what);
}

EnvDef ReadEnv(const Json& j, const std::string& path) {
  EnvDef e;
  if (j.is_array()) {
    e.usePoints = true;
    e.points = ReadCurve(j, path, 0, 16);
    return e;
  }
  if (!j.is_object()) Fail(path, "an envelope {\"attack\", \"hold\", \"decay\", \"sustain\", \"release\"} or points [[t, level], ...]");
  CheckKeys(j, path, {"attack", "hold", "decay", "sustain", "release"}, "an envelope");
  bool hasDecay = j.contains("decay");
  e.sustain = Param::Of(hasDecay ? 0.0f : 1.0f);
  e.release = Param::Of(hasDecay ? 0.0f : 0.005f);
  if (j.contains("attack")) e.attack = ReadParam(j["attack"], path + "/attack", 0, 60, false);
  if (j.contains("hold")) e.hold = ReadParam(j["hold"], path + "/hold", 0, 60, false);
  if (hasDecay) e.decay = ReadParam(j["decay"], path + "/decay", 0, 60, false);
  if (j.contains("sustain")) e.sustain = ReadParam(j["sustain"], path + "/sustain", 0, 1, false);
  if (j.contains("release")) e.release = ReadParam(j["release"], path + "/release", 0, 60, false);
  return e;
}

template <class E>
E ReadEnum(const Json& j, const std::string& path, const std::vector<std::pair<std::string, E>>& values) {
  std::string expected = "one of";
  for (size_t i = 0; i < values.size(); ++i) expected += (i ? ", \"" : " \"") + values[i].first + "\"";
  if (j.is_string())
    for (auto& [n, v] : values)
      if (n == j.get<std::string>()) return v;
  Fail(path, expected);
}

AtSpec ReadAt(const Json& j, const std::string& path) {
  AtSpec a;
  if (j.is_array()) {
    a.kind = AtSpec::Kind::List;
    for (size_t i = 0; i < j.size(); ++i) a.list.push_back(Number(j[i], path + "/" + std::to_string(i), 0, 600));
    if (a.list.empty()) Fail(path, "at least one time");
    return a;
  }
  if (!j.is_object()) Fail(path, "times [t, ...] or {\"count\", \"from\", \"to\"} or {\"every\", \"from\", \"to\"}");
  CheckKeys(j, path, {"count", "every", "from", "to"}, "hit times");
  if (j.contains("count") == j.contains("every")) Fail(path, "either \"count\" or \"every\"", "both or neither");
  a.from = j.contains("from") ? Number(j["from"], path + "/from", 0, 600) : 0.0f;
  if (!j.contains("to")) Fail(path + "/to", "the time of the last hit", "nothing");
  a.to = Number(j["to"], path + "/to", a.from, 600);
  if (j.contains("count")) {
    a.kind = AtSpec::Kind::Count;
    const Json& c = j["count"];
    if (!c.is_number_integer() || c.get<int>() < 1 || c.get<int>() > 1000) Fail(path + "/count", "an integer from 1 to 1000");
    a.count = c.get<int>();
  } else {
    a.kind = AtSpec::Kind::Every;
    a.every = Number(j["every"], path + "/every", 0.001f, 600);
  }
  return a;
}

LayerDef ReadLayer(const Json& j, const std::string& path) {
  if (!j.is_object()) Fail(path, "a layer {\"source\": ...}");
  LayerDef l;
  if (!j.contains("source")) Fail(path + "/source", "one of \"tone\", \"noise\", \"pulses\"", "nothing");
  l.source = ReadEnum<Source>(j["source"], path + "/source",
                              {{"tone", Source::Tone}, {"noise", Source::Noise}, {"pulses", Source::Pulses}});
  std::set<std::string> keys = {"source", "start", "length", "at", "gain", "env", "filters", "bank", "tremolo", "drive"};
  const char* what = "a layer";
  switch (l.source) {
    case Source::Tone: keys.insert({"wave", "freq", "partials", "vibrato"}); what = "a tone layer"; break;
    case Source::Noise: keys.insert("color"); what = "a noise layer"; break;
    case Source::Pulses: keys.insert({"rate", "jitter", "width", "spread"}); what = "a pulses layer"; break;
  }
  CheckKeys(j, path, keys, what);

  if (j.contains("start")) l.start = ReadParam(j["start"], path + "/start", 0, 600, false);
  if (j.contains("length")) {
    l.hasLength = true;
    l.length = ReadParam(j["length"], path + "/length", 0.0005f, 600, false);
  }
  if (j.contains("at")) l.at = ReadAt(j["at"], path + "/at");
  if (j.contains("gain")) l.gain = ReadParam(j["gain"], path + "/gain", 0, 16, true);
  if (j.contains("env")) l.env = ReadEnv(j["env"], path + "/env");
  if (j.contains("drive")) l.drive = ReadParam(j["drive"], path + "/drive", 0, 50, false);
  if (j.contains("filters")) {
    const Json& fs = j["filters"];
    if (!fs.is_array()) Fail(path + "/filters", "an array of filters");
    for (size_t i = 0; i < fs.size(); ++i) {
      std::string at = path + "/filters/" + std::to_string(i);
      const Json& f = fs[i];
      if (!f.is_object()) Fail(at, "a filter {\"type\", \"freq\", \"q\"}");
      CheckKeys(f, at, {"type", "freq", "q"}, "a filter");
      FilterDef d;
      if (!f.contains("type")) Fail(at + "/type", "one of \"lowpass\", \"highpass\", \"bandpass\"", "nothing");
      d.type = ReadEnum<FilterType>(f["type"], at + "/type",
                                    {{"lowpass", FilterType::Lowpass}, {"highpass", FilterType::Highpass},
                                     {"bandpass", FilterType::Bandpass}});
      if (!f.contains("freq")) Fail(at + "/freq", "a frequency in Hz", "nothing");
      d.freq = ReadParam(f["freq"], at + "/freq", 10, 22000, true);
      if (f.contains("q")) d.q = ReadParam(f["q"], at + "/q", 0.1f, 100, false);
      l.filters.push_back(d);
    }
  }
  if (j.contains("bank")) {
    const Json& b = j["bank"];
    if (!b.is_array() || b.empty()) Fail(path + "/bank", "an array of resonances [freq, q, gain]");
    for (size_t i = 0; i < b.size(); ++i) {
      std::string at = path + "/bank/" + std::to_string(i);
      if (!b[i].is_array() || b[i].size() != 3) Fail(at, "a resonance [freq, q, gain]");
      l.bank.push_back({ReadParam(b[i][0], at + "/0", 10, 22000, false), Number(b[i][1], at + "/1", 0.1f, 500),
                        Number(b[i][2], at + "/2", 0, 100)});
    }
  }
  if (j.contains("tremolo")) {
    const Json& t = j["tremolo"];
    std::string at = path + "/tremolo";
    if (!t.is_object()) Fail(at, "{\"rate\", \"depth\"}");
    CheckKeys(t, at, {"rate", "depth"}, "a tremolo");
    if (!t.contains("rate")) Fail(at + "/rate", "a rate in Hz", "nothing");
    l.hasTremolo = true;
    l.tremoloRate = ReadParam(t["rate"], at + "/rate", 0.01f, 200, true);
    l.tremoloDepth = t.contains("depth") ? ReadParam(t["depth"], at + "/depth", 0, 1, true) : Param::Of(1);
  }
  if (l.source == Source::Tone) {
    if (j.contains("wave"))
      l.wave = ReadEnum<Wave>(j["wave"], path + "/wave",
                              {{"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw}});
    if (!j.contains("freq")) Fail(path + "/freq", "a frequency in Hz", "nothing");
    l.freq = ReadParam(j["freq"], path + "/freq", 1, 20000, true);
    if (j.contains("partials")) {
      const Json& ps = j["partials"];
      if (!ps.is_array() || ps.empty()) Fail(path + "/partials", "an array of partials [ratio, gain] or [ratio, gain, decay]");
      for (size_t i = 0; i < ps.size(); ++i) {
        std::string at = path + "/partials/" + std::to_string(i);
        const Json& p = ps[i];
        if (!p.is_array() || (p.size() != 2 && p.size() != 3)) Fail(at, "a partial [ratio, gain] or [ratio, gain, decay]");
        Partial q{Number(p[0], at + "/0", 0.01f, 100), Number(p[1], at + "/1", 0, 100), 0};
        if (p.size() == 3) q.decay = Number(p[2], at + "/2", 0, 60);
        l.partials.push_back(q);
      }
    }
    if (j.contains("vibrato")) {
      const Json& v = j["vibrato"];
      std::string at = path + "/vibrato";
      if (!v.is_object()) Fail(at, "{\"rate\", \"depth\"}");
      CheckKeys(v, at, {"rate", "depth"}, "a vibrato");
      if (!v.contains("rate") || !v.contains("depth")) Fail(at, "both \"rate\" and \"depth\"");
      l.hasVibrato = true;
      l.vibratoRate = ReadParam(v["rate"], at + "/rate", 0.01f, 200, true);
      l.vibratoDepth = ReadParam(v["depth"], at + "/depth", 0, 1, true);
    }
  } else if (l.source == Source::Noise) {
    if (j.contains("color"))
      l.color = ReadEnum<Color>(j["color"], path + "/color", {{"white", Color::White}, {"pink", Color::Pink}, {"brown", Color::Brown}});
  } else {
    if (!j.contains("rate")) Fail(path + "/rate", "pulses per second", "nothing");
    l.rate = ReadParam(j["rate"], path + "/rate", 0.1f, 5000, true);
    if (j.contains("jitter")) l.jitter = ReadParam(j["jitter"], path + "/jitter", 0, 1, false);
    if (j.contains("width")) l.width = ReadParam(j["width"], path + "/width", 0.00005f, 1, false);
    if (j.contains("spread")) l.spread = ReadParam(j["spread"], path + "/spread", 0, 1, false);
  }
  return l;
}

ClipDefinition ReadClip(const std::string& name, const Json& j, const std::string& path) {
  ClipDefinition d;
  d.name = name;
  CheckKeys(j, path, {"length", "loop", "crossfade", "seed", "peak", "room", "variants", "layers"}, "a clip");
  if (!j.contains("length")) Fail(path + "/length", "the clip's length in seconds", "nothing");
  d.length = Number(j["length"], path + "/length", 0.01f, 600);
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) Fail(path + "/loop", "a bool");
    d.loop = j["loop"].get<bool>();
  }
  if (j.contains("crossfade")) d.crossfade = Number(j["crossfade"], path + "/crossfade", 0, d.length / 2);
  if (d.crossfade > d.length / 2) d.crossfade = d.length / 2;
  d.seed = HashName(name);
  if (j.contains("seed")) {
    if (!j["seed"].is_number_integer()) Fail(path + "/seed", "an integer");
    d.seed = static_cast<uint64_t>(j["seed"].get<int64_t>());
  }
  if (j.contains("peak")) d.peak = Number(j["peak"], path + "/peak", 0, 1);
  if (j.contains("room")) {
    const Json& r = j["room"];
    std::string at = path + "/room";
    if (!r.is_object()) Fail(at, "{\"mix\", \"size\", \"damp\"}");
    CheckKeys(r, at, {"mix", "size", "damp"}, "a room");
    d.room.on = true;
    if (r.contains("mix")) d.room.mix = Number(r["mix"], at + "/mix", 0, 1);
    if (r.contains("size")) d.room.size = Number(r["size"], at + "/size", 0, 1);
    if (r.contains("damp")) d.room.damp = Number(r["damp"], at + "/damp", 0, 1);
  }
  if (!j.contains("layers")) Fail(path + "/layers", "an array of layers", "nothing");
  const Json& ls = j["layers"];
  if (!ls.is_array() || ls.empty()) Fail(path + "/layers", "a non-empty array of layers");
  for (size_t i = 0; i < ls.size(); ++i) d.layers.push_back(ReadLayer(ls[i], path + "/layers/" + std::to_string(i)));
  return d;
}

// ---------------------------------------------------------------------------------------------------
// Rendering

class Biquad {
 public:
  void Set(FilterType type, float freq, float q, float sampleRate) {
    freq = std::clamp(freq, 10.0f, 0.45f * sampleRate);
    q = std::max(q, 0.05f);
    float w = kTwoPi * freq / sampleRate;
    float cw = std::cos(w), sw = std::sin(w);
    float alpha = sw / (2.0f * q);
    float a0 = 1.0f + alpha;
    switch (type) {
      case FilterType::Lowpass: b0_ = (1 - cw) / 2; b1_ = 1 - cw; b2_ = (1 - cw) / 2; break;
      case FilterType::Highpass: b0_ = (1 + cw) / 2; b1_ = -(1 + cw); b2_ = (1 + cw) / 2; break;
      case FilterType::Bandpass: b0_ = alpha; b1_ = 0; b2_ = -alpha; break;
    }
    a1_ = -2 * cw / a0;
    a2_ = (1 - alpha) / a0;
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
  }
  float Process(float x) {
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

float WaveAt(Wave w, float phase, float dt) {
  switch (w) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Triangle: return 1.0f - 4.0f * std::fabs(phase - 0.5f);
    case Wave::Saw: return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    case Wave::Square: {
      float v = phase < 0.5f ? 1.0f : -1.0f;
      float p2 = phase + 0.5f;
      if (p2 >= 1.0f) p2 -= 1.0f;
      return v + PolyBlep(phase, dt) - PolyBlep(p2, dt);
    }
  }
  return 0;
}

struct Env {
  bool usePoints = false;
  ParamTrack points;
  float attack = 0, hold = 0, decay = 0, sustain = 1, release = 0;

  float NaturalLength() const {
    if (usePoints) return pointsEndSilent ? pointsEnd : kInf;
    if (sustain <= 0 && decay > 0) return attack + hold + 7.0f * decay;  // -60 dB
    if (sustain <= 0 && decay <= 0) return attack + hold + release;
    return kInf;
  }
  float At(float t, float len) {
    float v;
    if (usePoints) {
      v = points.At(t);
    } else if (t < attack) {
      v = t / attack;
    } else if (t < attack + hold) {
      v = 1.0f;
    } else if (decay > 0) {
      // Called once per sample in order: the exponential fall is a running product.
      if (!falling_) {
        falling_ = true;
        fall_ = std::exp(-(t - attack - hold) / decay);
        fallStep_ = std::exp(-dt / decay);
      } else {
        fall_ *= fallStep_;
      }
      v = sustain + (1.0f - sustain) * fall_;
    } else {
      v = sustain;
    }
    if (release > 0 && t > len - release) v *= std::max(0.0f, (len - t) / release);
    return v;
  }
  bool pointsEndSilent = false;
  float pointsEnd = 0;
  float dt = 1.0f / 44100.0f;
  bool falling_ = false;
  float fall_ = 1, fallStep_ = 1;
};

class Room {
 public:
  Room(const RoomDef& d, float sampleRate) : def_(d) {
    const float combMs[4] = {29.7f, 37.1f, 41.1f, 43.7f};
    const float allMs[2] = {5.0f, 1.7f};
    float scale = 0.6f + 1.4f * d.size;
    for (int i = 0; i < 4; ++i) combs_[i].assign(static_cast<size_t>(combMs[i] * scale * sampleRate / 1000.0f) + 1, 0.0f);
    for (int i = 0; i < 2; ++i) alls_[i].assign(static_cast<size_t>(allMs[i] * sampleRate / 1000.0f) + 1, 0.0f);
    feedback_ = 0.70f + 0.25f * d.size;
  }
  float Process(float x) {
    float wet = 0;
    for (int i = 0; i < 4; ++i) {
      auto& buf = combs_[i];
      float y = buf[combPos_[i]];
      store_[i] = y * (1 - def_.damp) + store_[i] * def_.damp;
      buf[combPos_[i]] = x * 0.25f + store_[i] * feedback_;
      combPos_[i] = (combPos_[i] + 1) % buf.size();
      wet += y;
    }
    for (int i = 0; i < 2; ++i) {
      auto& buf = alls_[i];
      float b = buf[allPos_[i]];
      float y = -wet + b;
      buf[allPos_[i]] = wet + b * 0.5f;
      allPos_[i] = (allPos_[i] + 1) % buf.size();
      wet = y;
    }
    return x + def_.mix * wet;
  }

 private:
  RoomDef def_;
  std::vector<float> combs_[4], alls_[2];
  size_t combPos_[4] = {}, allPos_[2] = {};
  float store_[4] = {};
  float feedback_ = 0.8f;
};

float SnapToLoop(float freq, float loopSeconds) {
  if (loopSeconds <= 0) return freq;
  float cycles = std::max(1.0f, std::round(freq * loopSeconds));
  return cycles / loopSeconds;
}

std::vector<float> HitTimes(const LayerDef& l, Rng& rng) {
  switch (l.at.kind) {
    case AtSpec::Kind::None: return {0.0f};
    case AtSpec::Kind::List: return l.at.list;
    case AtSpec::Kind::Count: {
      std::vector<float> t;
      for (int i = 0; i < l.at.count; ++i) t.push_back(rng.Range(l.at.from, l.at.to));
      std::sort(t.begin(), t.end());
      return t;
    }
    case AtSpec::Kind::Every: {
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

  Env env;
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

ParsedClipFile ParseClipFile(const Json& doc) {
  ParsedClipFile out;
  if (!doc.is_object()) Fail("", "an object with \"clips\"");
  CheckKeys(doc, "", {"sampleRate", "clips"}, "a clip file");
  if (doc.contains("sampleRate")) {
    const Json& r = doc["sampleRate"];
    if (!r.is_number_integer() || r.get<int>() < 8000 || r.get<int>() > 96000)
      Fail("/sampleRate", "an integer from 8000 to 96000");
    out.sampleRate = r.get<int>();
  }
  if (!doc.contains("clips") || !doc["clips"].is_object()) Fail("/clips", "an object of clips by name");
  std::set<std::string> names;
  auto add = [&](ParsedClip c, const std::string& path) {
    if (!names.insert(c.name).second) Fail(path, "a clip name not used twice", "\"" + c.name + "\"");
    out.clips.push_back(std::move(c));
  };
  for (auto& [name, j] : doc["clips"].items()) {
    std::string path = "/clips/" + EscapeJsonPointer(name);
    if (name.empty()) Fail(path, "a non-empty clip name");
    if (!j.is_object()) Fail(path, "a clip {\"length\", \"layers\"} or {\"file\"}");
    if (j.contains("file")) {
      CheckKeys(j, path, {"file"}, "a file clip");
      if (!j["file"].is_string() || j["file"].get<std::string>().empty()) Fail(path + "/file", "a WAV file name");
      add(ParsedClip{name, nullptr, j["file"].get<std::string>()}, path);
      continue;
    }
    ClipDefinition def = ReadClip(name, j, path);
    int variants = 0;
    if (j.contains("variants")) {
      const Json& v = j["variants"];
      if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 64) Fail(path + "/variants", "an integer from 1 to 64");
      variants = v.get<int>();
    }
    if (variants == 0) {
      add(ParsedClip{name, std::make_shared<ClipDefinition>(std::move(def)), ""}, path);
      continue;
    }
    for (int i = 1; i <= variants; ++i) {
      auto copy = std::make_shared<ClipDefinition>(def);
      copy->name = name + std::to_string(i);
      copy->seed = Mix(def.seed, static_cast<uint64_t>(i));
      add(ParsedClip{copy->name, copy, ""}, path);
    }
  }
  std::sort(out.clips.begin(), out.clips.end(), [](const ParsedClip& a, const ParsedClip& b) { return a.name < b.name; });
  return out;
}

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
    const bool continuous = d.loop && l.at.kind == AtSpec::Kind::None && !l.hasLength;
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
