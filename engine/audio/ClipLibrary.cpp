#include "engine/core/AssetPath.h"
#include "engine/audio/ClipLibrary.h"

#include <cstdlib>
#include <filesystem>
#include <future>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/WavFile.h"

namespace nl {

namespace fs = std::filesystem;

std::string DefaultClipsFile() {
  return AssetPath("audio/clips.json");
}

std::optional<std::string> ClipLibrary::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  fs::path p(path);
  if (!in) return p.filename().string() + ": cannot open \"" + path + "\"";
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadText(ss.str(), p.filename().string(), p.parent_path().string());
}

std::optional<std::string> ClipLibrary::LoadText(const std::string& text, const std::string& name,
                                                 const std::string& baseDir) {
  FinishRendering();
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    return name + ": invalid JSON: " + e.what();
  }
  ParsedClipFile parsed;
  try {
    parsed = ParseClipFile(doc);
  } catch (const ClipFormatError& e) {
    std::string got = e.got;
    if (got.empty()) {
      try {
        got = e.path.empty() ? doc.dump() : doc.at(nlohmann::json::json_pointer(e.path)).dump();
      } catch (...) {
        got = "nothing";
      }
      if (got.size() > 60) got = got.substr(0, 57) + "...";
    }
    return name + ": " + (e.path.empty() ? "/" : e.path) + ": expected " + e.expected + ", got " + got;
  }

  std::vector<std::unique_ptr<AudioClip>> made;
  for (ParsedClip& c : parsed.clips) {
    if (c.definition) {
      auto def = c.definition;
      int rate = parsed.sampleRate;
      made.push_back(std::make_unique<AudioClip>(c.name, ClipLength(*def), rate,
                                                 [def, rate] { return SynthesizeClip(*def, rate); }));
      continue;
    }
    WavData wav;
    fs::path file = fs::path(baseDir.empty() ? "." : baseDir) / c.file;
    if (auto err = ReadWav(file.string(), wav))
      return name + ": /clips/" + c.name + "/file: expected a readable WAV file, got \"" + c.file + "\" (" + *err + ")";
    made.push_back(std::make_unique<AudioClip>(c.name, std::move(wav.mono), wav.sampleRate));
  }
  for (auto& m : made) {
    // A replaced clip keeps its address, so sources and backends never hold a freed clip.
    auto& slot = clips_[m->Name()];
    if (slot) *slot = std::move(*m);
    else slot = std::move(m);
  }
  return std::nullopt;
}

const AudioClip& ClipLibrary::Add(std::string name, std::vector<float> samples, int sampleRate) {
  FinishRendering();
  AudioClip clip(name, std::move(samples), sampleRate);
  auto& slot = clips_[name];
  if (slot) *slot = std::move(clip);
  else slot = std::make_unique<AudioClip>(std::move(clip));
  return *slot;
}

const AudioClip* ClipLibrary::Find(std::string_view name) const {
  FinishRendering();
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ClipLibrary::Names() const {
  FinishRendering();
  std::vector<std::string> out;
  for (auto& [n, c] : clips_) out.push_back(n);
  return out;
}

void ClipLibrary::RenderAll() const {
  StartRendering();
  FinishRendering();
}

// A browser build has no threads: there the clips render when first asked for.
#ifdef __EMSCRIPTEN__
constexpr auto kRenderLaunch = std::launch::deferred;
#else
constexpr auto kRenderLaunch = std::launch::async;
#endif

void ClipLibrary::StartRendering() const {
  // Each clip renders on its own from its own definition, so they can all render at once.
  FinishRendering();
  for (auto& [n, c] : clips_)
    if (!c->SamplesReady())
      rendering_.push_back(std::async(kRenderLaunch, [clip = c.get()] { clip->Samples(); }));
}

void ClipLibrary::FinishRendering() const {
  for (auto& j : rendering_) j.get();
  rendering_.clear();
}

}  // namespace nl
