// Every clip the game can play, by name: synthesised from a clips file (see ClipSynth.h) or read from
// WAV files it names. Owned by the AudioSystem; clips keep their address for the library's lifetime.
// Main thread only; between StartRendering() and the next lookup, clips render on worker threads, and
// every lookup or change waits for them first.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace nl {

class ClipLibrary {
 public:
  // Adds the clips of a file; on a mistake nothing is added and the message reads
  // "clips.json: /clips/door_open/layers/0/freq: expected ..., got ...".
  std::optional<std::string> LoadFile(const std::string& path);
  // `name` is used in messages; WAV files are read from `baseDir`.
  std::optional<std::string> LoadText(const std::string& text, const std::string& name, const std::string& baseDir);

  // Adds (or replaces) a clip made in code, e.g. by a test.
  const AudioClip& Add(std::string name, std::vector<float> samples, int sampleRate = 44100);

  const AudioClip* Find(std::string_view name) const;
  std::vector<std::string> Names() const;
  size_t Size() const { return clips_.size(); }

  // Renders every clip that has no samples yet (a real device wants them all before the first frame).
  void RenderAll() const;
  // The same on worker threads, returning at once: the game loads its level meanwhile.
  void StartRendering() const;
  void FinishRendering() const;

 private:
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  mutable std::vector<std::future<void>> rendering_;  // after clips_: joined before they go
};

// The clips file used when none is given: $NIGHTLATCH_ASSETS/audio/clips.json, else
// ./assets/audio/clips.json, else the one in the source tree.
std::string DefaultClipsFile();

}  // namespace nl
