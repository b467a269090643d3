// Sound synthesis from data: every clip of the game is described in assets/audio/clips.json as layers
// of tones, noise and pulse trains, shaped by envelopes and filters, and rendered at load time. This
// keeps the repository free of recorded audio and lets a sound be tuned by editing numbers.
//
// File format (the full reference with examples is engine/audio/README.md):
//   { "sampleRate": 44100,
//     "clips": { "<name>": <clip>, ... } }
//   <clip> = { "length": 1.2,             seconds, required
//              "loop": false,             rendered to repeat without a seam (see below)
//              "crossfade": 0.08,         seconds of seam blending of a loop
//              "seed": 7,                 noise and random draws; a clip always renders the same
//              "peak": 0.8,               normalise the loudest sample to this (0 leaves the level)
//              "room": {"mix": 0.2, "size": 0.4, "damp": 0.4},   a small reverberant room
//              "variants": 4,             makes "<name>1" ... "<name>4", each with its own seed
//              "layers": [ <layer>, ... ] }
//         or { "file": "step.wav" }       a 16-bit or float PCM WAV file next to clips.json
//   <layer> = { "source": "tone" | "noise" | "pulses",
//               "start": 0, "length": 0.3, "at": [0, 0.5] | {"count": 9, "from": 0, "to": 0.6}
//                                               | {"every": 0.5, "from": 0, "to": 4},
//               "gain": 1, "env": {...} | [[t, level], ...],
//               "filters": [{"type": "lowpass" | "highpass" | "bandpass", "freq": 800, "q": 0.7}],
//               "bank": [[freq, q, gain], ...],   parallel resonances (wood, metal bodies)
//               "tremolo": {"rate": 6, "depth": 0.5}, "drive": 0,
//               tone:   "wave": "sine" | "triangle" | "square" | "saw", "freq": 220,
//                       "partials": [[ratio, gain, decay], ...], "vibrato": {"rate": 5, "depth": 0.01}
//               noise:  "color": "white" | "pink" | "brown"
//               pulses: "rate": 40, "jitter": 0.3, "width": 0.0015, "spread": 0.2 }
//   A number may be written as [min, max] (drawn once per hit) and most time-varying settings (freq,
//   rate, gain, filter freq) as a curve [[t, v], ...] over the hit's own time.
//
// Loops: the clip is rendered a little longer than its length and the overhang is cross-faded into
// its head. A layer with neither "at" nor "length" runs through the whole loop (its constant pitches
// are snapped to whole cycles per loop); every other layer's hits repeat every loop length, so the
// tail of a hit near the end rings on at the start.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace nl {

struct ClipDefinition;

// A mistake in a clip file: the JSON pointer of the offending value and what was expected there.
struct ClipFormatError {
  std::string path;
  std::string expected;
  std::string got;  // empty: describe the value at `path`
};

struct ParsedClip {
  std::string name;
  std::shared_ptr<const ClipDefinition> definition;  // null for a "file" clip
  std::string file;                                  // the WAV file of a "file" clip, as written
};

struct ParsedClipFile {
  int sampleRate = 44100;
  std::vector<ParsedClip> clips;  // in name order, variants expanded
};

// Throws ClipFormatError.
ParsedClipFile ParseClipFile(const nlohmann::json& doc);

// Seconds of sound a definition makes.
float ClipLength(const ClipDefinition& def);

// Renders a definition to mono samples in [-1, 1]. Deterministic: the same definition always gives
// the same samples.
std::vector<float> SynthesizeClip(const ClipDefinition& def, int sampleRate);

}  // namespace nl
