/*
 * Turns a clips JSON document into a list of clips sorted by name, each either a synthesis
 * definition or the name of a WAV file. ParseClipFile() walks the clips, ReadClip() reads one
 * definition, ReadLayer() one of its layers, and smaller readers fill that same LayerDef. They
 * pass along the JSON Pointer path of the value being read, so the first mistake throws a
 * ClipFormatError that names the field and ends the parse. Unknown keys are mistakes too; an
 * optional key left out keeps a default.
 */
#include <algorithm>

#include "engine/core/JsonRead.h"
#include <cmath>
#include <set>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/synth/Rng.h"
#include "engine/audio/synth/SynthConstants.h"
#include "engine/audio/synth/SynthDefinition.h"
#include "engine/core/JsonPointer.h"

namespace nl {

using Json = nlohmann::json;
using namespace synth;

namespace {

// ---------------------------------------------------------------------------------------------------
// Parsing

[[noreturn]] void Fail(const std::string& path, const std::string& expected, std::string got = "") {
  // An empty `got` asks the catcher to describe the value found at `path`, so the path must point
  // at the offending value. Callers pass `got` themselves where a key is missing or the value
  // alone would not explain the mistake.
  throw ClipFormatError{path, expected, std::move(got)};
}

std::string Range(float lo, float hi) {
  auto f = [](float v) {
    std::string s = std::to_string(v);
    // std::to_string writes six decimals, so the zeros are trimmed and then a bare point: 0.1 goes
    // from "0.100000" to "0.1", and 22000 from "22000.000000" through "22000." to "22000".
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  // An upper limit of kInf means there is none, so the message names the lower one alone.
  if (hi == kInf) return "a number of at least " + f(lo);
  return "a number from " + f(lo) + " to " + f(hi);
}

float Number(const Json& j, const std::string& path, float lo, float hi) {
  auto f = FiniteFloat(j);
  if (!f) Fail(path, Range(lo, hi));
  float v = *f;
  // Both ends are allowed. The test is written as a negated "inside", so a value that compares
  // false with everything is refused as well.
  if (!(v >= lo && v <= hi)) Fail(path, Range(lo, hi));
  return v;
}

void CheckKeys(const Json& j, const std::string& path, const std::set<std::string>& allowed, const std::string& what) {
  // Catches misspelt keys, which would otherwise be ignored in silence: "frq" in a filter is
  // reported as expected a key of a filter, got "frq". Callers make sure that `j` is an object
  // first.
  for (auto& [k, v] : j.items())
    if (!allowed.count(k)) Fail(path + "/" + k, "a key of " + what, "\"" + k + "\"");
}

Curve ReadCurve(const Json& j, const std::string& path, float lo, float hi) {
  Curve c;
  // Starts below every allowed time, so the first point passes the order check.
  float last = -kInf;
  for (size_t i = 0; i < j.size(); ++i) {
    std::string at = path + "/" + std::to_string(i);
    const Json& p = j[i];
    if (!p.is_array() || p.size() != 2) Fail(at, "a point [time, value]");
    float t = Number(p[0], at + "/0", 0, kInf);
    // Equal times are allowed, so [[0, 1], [0.5, 1], [0.5, 0]] is accepted, while a time that goes
    // back is refused.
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
  // Tested before the range, because a curve of two points is also an array of size 2; the first
  // element being an array tells them apart. Where curves are not allowed, such a value falls
  // through to the message at the end.
  if (j.is_array() && allowCurve && !j.empty() && j[0].is_array()) {
    p.curve = ReadCurve(j, path, lo, hi);
    // lo and hi take the curve's first value, so they are set for a curve too. front() is valid
    // because ReadCurve() refuses an empty curve.
    p.lo = p.hi = p.curve.front().second;
    return p;
  }
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    p.lo = Number(j[0], path + "/0", lo, hi);
    p.hi = Number(j[1], path + "/1", lo, hi);
    // Equal ends are fine. [200, 400] gives lo 200 and hi 400, while [400, 200] fails at the
    // second element.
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
    // Levels in the point form may go up to 16, whereas the sustain of the object form stops at 1.
    e.points = ReadCurve(j, path, 0, 16);
    return e;
  }
  if (!j.is_object()) Fail(path, "an envelope {\"attack\", \"hold\", \"decay\", \"sustain\", \"release\"} or points [[t, level], ...]");
  CheckKeys(j, path, {"attack", "hold", "decay", "sustain", "release"}, "an envelope");
  bool hasDecay = j.contains("decay");
  // The defaults depend on whether a decay is given, so they are set before the keys that may
  // override them. {"attack": 0.01, "decay": 0.3} falls to sustain 0 with release 0; {"attack":
  // 0.01} alone holds at sustain 1 and has a release of 0.005.
  e.sustain = Param::Of(hasDecay ? 0.0f : 1.0f);
  e.release = Param::Of(hasDecay ? 0.0f : 0.005f);
  // nlohmann's const operator[] requires the key to exist, so each optional key is tested with
  // contains() first.
  if (j.contains("attack")) e.attack = ReadParam(j["attack"], path + "/attack", 0, 60, false);
  if (j.contains("hold")) e.hold = ReadParam(j["hold"], path + "/hold", 0, 60, false);
  if (hasDecay) e.decay = ReadParam(j["decay"], path + "/decay", 0, 60, false);
  if (j.contains("sustain")) e.sustain = ReadParam(j["sustain"], path + "/sustain", 0, 1, false);
  if (j.contains("release")) e.release = ReadParam(j["release"], path + "/release", 0, 60, false);
  return e;
}

template <class E>
E ReadEnum(const Json& j, const std::string& path, const std::vector<std::pair<std::string, E>>& values) {
  // The list of choices is built from the same table that is searched, so the message cannot fall
  // out of step with the accepted names. A value that is not a string ends in the same message as
  // an unknown name.
  std::string expected = "one of";
  for (size_t i = 0; i < values.size(); ++i) expected += (i ? ", \"" : " \"") + values[i].first + "\"";
  if (j.is_string())
    for (auto& [n, v] : values)
      if (n == j.get<std::string>()) return v;
  Fail(path, expected);
}

HitSchedule ReadAt(const Json& j, const std::string& path) {
  HitSchedule a;
  if (j.is_array()) {
    a.kind = HitSchedule::Kind::List;
    for (size_t i = 0; i < j.size(); ++i) a.list.push_back(Number(j[i], path + "/" + std::to_string(i), 0, 600));
    if (a.list.empty()) Fail(path, "at least one time");
    return a;
  }
  if (!j.is_object()) Fail(path, "times [t, ...] or {\"count\", \"from\", \"to\"} or {\"every\", \"from\", \"to\"}");
  CheckKeys(j, path, {"count", "every", "from", "to"}, "hit times");
  // True when both are present and also when both are missing, as exactly one of them must say how
  // the hits are spread.
  if (j.contains("count") == j.contains("every")) Fail(path, "either \"count\" or \"every\"", "both or neither");
  a.from = j.contains("from") ? Number(j["from"], path + "/from", 0, 600) : 0.0f;
  if (!j.contains("to")) Fail(path + "/to", "the time of the last hit", "nothing");
  // `from` is read first because it is the lower limit here: from 2 and to 1 fails with "a number
  // from 2 to 600".
  a.to = Number(j["to"], path + "/to", a.from, 600);
  if (j.contains("count")) {
    a.kind = HitSchedule::Kind::Count;
    const Json& c = j["count"];
    // A count must be written as an integer, so 5.0 is refused. FitInt() comes before the limits
    // are compared, which keeps a huge number from being cut to fit.
    auto count = c.is_number_integer() ? FitInt(c) : std::nullopt;
    if (!count || *count < 1 || *count > 1000) Fail(path + "/count", "an integer from 1 to 1000");
    a.count = *count;
  } else {
    a.kind = HitSchedule::Kind::Every;
    // The lower limit keeps the interval above zero.
    a.every = Number(j["every"], path + "/every", 0.001f, 600);
  }
  return a;
}

void ReadFilters(const Json& fs, const std::string& path, LayerDef& l) {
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
    // The frequency may follow a curve, but q may be just a number or a range. Without "q" the
    // default of FilterDef stays.
    d.freq = ReadParam(f["freq"], at + "/freq", 10, 22000, true);
    if (f.contains("q")) d.q = ReadParam(f["q"], at + "/q", 0.1f, 100, false);
    l.filters.push_back(d);
  }
}

void ReadBank(const Json& b, const std::string& path, LayerDef& l) {
  if (!b.is_array() || b.empty()) Fail(path + "/bank", "an array of resonances [freq, q, gain]");
  for (size_t i = 0; i < b.size(); ++i) {
    std::string at = path + "/bank/" + std::to_string(i);
    if (!b[i].is_array() || b[i].size() != 3) Fail(at, "a resonance [freq, q, gain]");
    // The frequency may be a range, while q and gain are plain numbers.
    l.bank.push_back({ReadParam(b[i][0], at + "/0", 10, 22000, false), Number(b[i][1], at + "/1", 0.1f, 500),
                      Number(b[i][2], at + "/2", 0, 100)});
  }
}

void ReadTremolo(const Json& t, const std::string& path, LayerDef& l) {
  std::string at = path + "/tremolo";
  if (!t.is_object()) Fail(at, "{\"rate\", \"depth\"}");
  CheckKeys(t, at, {"rate", "depth"}, "a tremolo");
  if (!t.contains("rate")) Fail(at + "/rate", "a rate in Hz", "nothing");
  l.hasTremolo = true;
  l.tremoloRate = ReadParam(t["rate"], at + "/rate", 0.01f, 200, true);
  // Without "depth" the tremolo has depth 1, the top of its range.
  l.tremoloDepth = t.contains("depth") ? ReadParam(t["depth"], at + "/depth", 0, 1, true) : Param::Of(1);
}

// The settings of each kind of source.
void ReadTone(const Json& j, const std::string& path, LayerDef& l) {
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
      // The decay is 0 unless a third number is given: [2, 0.5] becomes ratio 2, gain 0.5, decay
      // 0.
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
    // Unlike the tremolo, a vibrato has no default depth, so both keys are required.
    if (!v.contains("rate") || !v.contains("depth")) Fail(at, "both \"rate\" and \"depth\"");
    l.hasVibrato = true;
    l.vibratoRate = ReadParam(v["rate"], at + "/rate", 0.01f, 200, true);
    l.vibratoDepth = ReadParam(v["depth"], at + "/depth", 0, 1, true);
  }
}

void ReadNoise(const Json& j, const std::string& path, LayerDef& l) {
  if (j.contains("color"))
    l.color = ReadEnum<Color>(j["color"], path + "/color", {{"white", Color::White}, {"pink", Color::Pink}, {"brown", Color::Brown}});
}

void ReadPulses(const Json& j, const std::string& path, LayerDef& l) {
  // The rate is the one setting a pulses layer must have; the others keep the defaults of
  // LayerDef.
  if (!j.contains("rate")) Fail(path + "/rate", "pulses per second", "nothing");
  l.rate = ReadParam(j["rate"], path + "/rate", 0.1f, 5000, true);
  if (j.contains("jitter")) l.jitter = ReadParam(j["jitter"], path + "/jitter", 0, 1, false);
  if (j.contains("width")) l.width = ReadParam(j["width"], path + "/width", 0.00005f, 1, false);
  if (j.contains("spread")) l.spread = ReadParam(j["spread"], path + "/spread", 0, 1, false);
}

LayerDef ReadLayer(const Json& j, const std::string& path) {
  if (!j.is_object()) Fail(path, "a layer {\"source\": ...}");
  LayerDef l;
  if (!j.contains("source")) Fail(path + "/source", "one of \"tone\", \"noise\", \"pulses\"", "nothing");
  l.source = ReadEnum<Source>(j["source"], path + "/source",
                              {{"tone", Source::Tone}, {"noise", Source::Noise}, {"pulses", Source::Pulses}});
  // These keys are shared by all sources, and the switch adds those of the chosen one. The source
  // therefore has to be read before the keys are checked, and "wave" on a noise layer is an error.
  // A new setting needs its key here as well as code in its reader.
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
    // Records that a length was given, which the value of `length` alone would not show.
    l.hasLength = true;
    l.length = ReadParam(j["length"], path + "/length", 0.0005f, 600, false);
  }
  if (j.contains("at")) l.at = ReadAt(j["at"], path + "/at");
  if (j.contains("gain")) l.gain = ReadParam(j["gain"], path + "/gain", 0, 16, true);
  if (j.contains("env")) l.env = ReadEnv(j["env"], path + "/env");
  if (j.contains("drive")) l.drive = ReadParam(j["drive"], path + "/drive", 0, 50, false);
  if (j.contains("filters")) ReadFilters(j["filters"], path, l);
  if (j.contains("bank")) ReadBank(j["bank"], path, l);
  if (j.contains("tremolo")) ReadTremolo(j["tremolo"], path, l);
  // Runs after the key check, so each reader sees just the keys that belong to its source.
  switch (l.source) {
    case Source::Tone: ReadTone(j, path, l); break;
    case Source::Noise: ReadNoise(j, path, l); break;
    case Source::Pulses: ReadPulses(j, path, l); break;
  }
  return l;
}

ClipDefinition ReadClip(const std::string& name, const Json& j, const std::string& path) {
  ClipDefinition d;
  d.name = name;
  // "variants" is accepted here but read by ParseClipFile(), which makes the copies.
  CheckKeys(j, path, {"length", "loop", "crossfade", "seed", "peak", "room", "variants", "layers"}, "a clip");
  if (!j.contains("length")) Fail(path + "/length", "the clip's length in seconds", "nothing");
  d.length = Number(j["length"], path + "/length", 0.01f, 600);
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) Fail(path + "/loop", "a bool");
    d.loop = j["loop"].get<bool>();
  }
  if (j.contains("crossfade")) d.crossfade = Number(j["crossfade"], path + "/crossfade", 0, d.length / 2);
  // A crossfade given in the file has already passed this limit, so this cuts the default for
  // short clips: a clip of 0.05 s can have at most 0.025 s.
  if (d.crossfade > d.length / 2) d.crossfade = d.length / 2;
  // The seed comes from the clip's name unless the file gives one, so it does not depend on the
  // clip's place in the file.
  d.seed = HashName(name);
  if (j.contains("seed")) {
    if (!j["seed"].is_number_integer()) Fail(path + "/seed", "an integer");
    // A negative seed is allowed and wraps round: -1 becomes the largest 64-bit value.
    d.seed = static_cast<uint64_t>(j["seed"].get<int64_t>());
  }
  if (j.contains("peak")) d.peak = Number(j["peak"], path + "/peak", 0, 1);
  if (j.contains("room")) {
    const Json& r = j["room"];
    std::string at = path + "/room";
    if (!r.is_object()) Fail(at, "{\"mix\", \"size\", \"damp\"}");
    CheckKeys(r, at, {"mix", "size", "damp"}, "a room");
    // The presence of "room" switches it on, so an empty object gives a room with the default
    // settings.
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

}  // namespace

ParsedClipFile ParseClipFile(const Json& doc) {
  ParsedClipFile out;
  if (!doc.is_object()) Fail("", "an object with \"clips\"");
  CheckKeys(doc, "", {"sampleRate", "clips"}, "a clip file");
  if (doc.contains("sampleRate")) {
    const Json& r = doc["sampleRate"];
    auto rate = r.is_number_integer() ? FitInt(r) : std::nullopt;
    // The value must be a JSON integer, so 44100 passes and 44100.0 does not.
    if (!rate || *rate < 8000 || *rate > 96000)
      Fail("/sampleRate", "an integer from 8000 to 96000");
    out.sampleRate = *rate;
  }
  if (!doc.contains("clips") || !doc["clips"].is_object()) Fail("/clips", "an object of clips by name");
  std::set<std::string> names;
  auto add = [&](ParsedClip c, const std::string& path) {
    // Keys of one JSON object are already unique, so a clash comes from variants: "step" with two
    // variants makes "step1" and "step2", which collide with a clip that is itself called "step1".
    if (!names.insert(c.name).second) Fail(path, "a clip name not used twice", "\"" + c.name + "\"");
    out.clips.push_back(std::move(c));
  };
  for (auto& [name, j] : doc["clips"].items()) {
    // Escaped so that the path still leads to the clip when an error is described: the name "a/b"
    // gives "/clips/a~1b".
    std::string path = "/clips/" + EscapeJsonPointer(name);
    if (name.empty()) Fail(path, "a non-empty clip name");
    if (!j.is_object()) Fail(path, "a clip {\"length\", \"layers\"} or {\"file\"}");
    if (j.contains("file")) {
      // A file clip takes no other key, so "loop" or "length" beside "file" is refused.
      CheckKeys(j, path, {"file"}, "a file clip");
      if (!j["file"].is_string() || j["file"].get<std::string>().empty()) Fail(path + "/file", "a WAV file name");
      add(ParsedClip{name, nullptr, j["file"].get<std::string>()}, path);
      continue;
    }
    ClipDefinition def = ReadClip(name, j, path);
    // Zero stands for "not given", as the file itself must say at least 1.
    int variants = 0;
    if (j.contains("variants")) {
      const Json& v = j["variants"];
      auto n = v.is_number_integer() ? FitInt(v) : std::nullopt;
      if (!n || *n < 1 || *n > 64) Fail(path + "/variants", "an integer from 1 to 64");
      variants = *n;
    }
    if (variants == 0) {
      // `def` may be moved from because the loop goes on to the next clip straight after.
      add(ParsedClip{name, std::make_shared<ClipDefinition>(std::move(def)), ""}, path);
      continue;
    }
    // Numbers start at 1 and the plain name is not added: "step" with 3 variants gives "step1",
    // "step2" and "step3". Even a single variant is called "step1".
    for (int i = 1; i <= variants; ++i) {
      auto copy = std::make_shared<ClipDefinition>(def);
      copy->name = name + std::to_string(i);
      // Each variant mixes its number into the clip's seed, so the seeds stay the same from one
      // load to the next.
      copy->seed = Mix(def.seed, static_cast<uint64_t>(i));
      add(ParsedClip{copy->name, copy, ""}, path);
    }
  }
  // The order is that of text, so "step10" comes before "step2". Names are unique by now, so no
  // two clips compare equal.
  std::sort(out.clips.begin(), out.clips.end(), [](const ParsedClip& a, const ParsedClip& b) { return a.name < b.name; });
  return out;
}

}  // namespace nl
