/*
 * Fills a map of clips by name and makes their 16-bit copies ahead of use. Loading checks a whole
 * file before it touches the map. StartRendering() builds a queue that is emptied through
 * NextQueued(), by worker threads, by MakeSome() once a frame, or by FinishRendering(). The queue
 * is guarded by a mutex, while the map has none, so whatever changes the map or rebuilds the queue
 * joins the workers first.
 */
#include "engine/core/AssetPath.h"
#include "engine/core/FileBytes.h"

#include "engine/core/JsonRead.h"
#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/WavFile.h"

namespace nl {

namespace fs = std::filesystem;

std::string DefaultClipsFile() {
  return AssetPath("audio/clips.json");
}

std::optional<std::string> ClipLibrary::LoadFile(const std::string& path) {
  std::optional<std::string> text = ReadFileBytes(path);
  fs::path p(path);
  if (!text) return p.filename().string() + ": cannot open \"" + path + "\"";
  return LoadText(*text, p.filename().string(), p.parent_path().string());
}

ClipLibrary::ClipLibrary(ClipLibrary&& o) noexcept {
  // The workers hold a pointer to the old library, so they must end before its members are moved.
  // The queue's clip pointers stay good because the map owns each clip through a unique_ptr. The
  // mutex and the stop flag cannot be moved and start afresh.
  o.JoinWorkers();
  clips_ = std::move(o.clips_);
  queue_ = std::move(o.queue_);
  makers_ = o.makers_;
}

ClipLibrary::~ClipLibrary() {
  stop_ = true;  // a game that quits early does not wait for clips nobody will hear
  // Each worker finishes the clip in hand, then sees the flag and leaves. The join keeps the queue
  // and the clips alive until then.
  JoinWorkers();
}

std::optional<std::string> ClipLibrary::LoadText(const std::string& text, const std::string& name,
                                                 const std::string& baseDir) {
  // A clip may be replaced in place below, which must not happen while a worker is rendering it.
  JoinWorkers();
  nlohmann::json doc;
  if (auto err = ParseJson(text, name, doc)) return err;
  ParsedClipFile parsed;
  try {
    parsed = ParseClipFile(doc);
  } catch (const ClipFormatError& e) {
    std::string got = e.got;
    // The parser may leave `got` empty, and then the value is looked up in the document by the
    // error's path. A missing key makes the lookup throw, which is reported as "nothing".
    if (got.empty()) {
      try {
        got = DescribeJson(e.path.empty() ? doc : doc.at(nlohmann::json::json_pointer(e.path)));
      } catch (...) {
        got = "nothing";
      }
    }
    return name + ": " + (e.path.empty() ? "/" : e.path) + ": expected " + e.expected + ", got " + got;
  } catch (const std::exception& e) {
    return name + ": cannot read: " + e.what();
  }

  // New clips gather here first. A bad WAV file returns from the loop with the map unchanged, so a
  // file is taken whole or not at all.
  std::vector<std::unique_ptr<AudioClip>> made;
  for (ParsedClip& c : parsed.clips) {
    if (c.definition) {
      // The renderer shares ownership of the definition, because it may run long after `parsed` is
      // gone.
      auto def = c.definition;
      int rate = parsed.sampleRate;
      made.push_back(std::make_unique<AudioClip>(c.name, ClipLength(*def), rate,
                                                 [def, rate] { return SynthesizeClip(*def, rate); }));
      continue;
    }
    WavData wav;
    // A clips file given without a directory has an empty base, which stands for the current
    // directory.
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
  JoinWorkers();
  // The name is copied, not moved, because the next line still needs it as the key.
  AudioClip clip(name, std::move(samples), sampleRate);
  auto& slot = clips_[name];
  if (slot) *slot = std::move(clip);
  else slot = std::make_unique<AudioClip>(std::move(clip));
  return *slot;
}

const AudioClip& ClipLibrary::Add(std::string name, float duration, int sampleRate, AudioClip::Renderer render) {
  JoinWorkers();
  AudioClip clip(name, duration, sampleRate, std::move(render));
  auto& slot = clips_[name];
  // Replacing assigns into the existing object, so pointers from an earlier Find() or Add() now
  // show the new clip.
  if (slot) *slot = std::move(clip);
  else slot = std::make_unique<AudioClip>(std::move(clip));
  return *slot;
}

const AudioClip* ClipLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> out;
  for (auto& [n, c] : clips_) out.push_back(n);
  return out;
}

void ClipLibrary::RenderAll() const {
  StartRendering();
  FinishRendering();
}

void ClipLibrary::StartRendering(Makers makers) const {
  // Without the join, old workers would take clips from the new queue, and StartWorkers() would
  // return early because rendering_ is not empty.
  JoinWorkers();
  {
    std::lock_guard lock(queueMutex_);
    queue_.clear();
    for (auto& [n, c] : clips_) {
      // Clips that already have their 16-bit copy are left out, so calling this again queues just
      // what is missing.
      if (c->Pcm16Ready()) continue;
      c->SetQueued(true);
      queue_.push_back(c.get());
    }
    // The longest first: they take longest to make, and the loops a level starts at once (the wind,
    // the creaking of the house) are the longest clips.
    std::stable_sort(queue_.begin(), queue_.end(),
                     [](const AudioClip* a, const AudioClip* b) { return a->Duration() > b->Duration(); });
    makers_ = makers;
  }
  if (makers == Makers::Workers) StartWorkers();
}

void ClipLibrary::StartWorkers() const {
  // The futures stay in the list even after the threads have finished, until JoinWorkers() clears
  // it.
  if (!rendering_.empty()) return;
  {
    std::lock_guard lock(queueMutex_);
    makers_ = Makers::Workers;
  }
  // Must be reset before the threads start, or they would leave at their first check.
  stop_ = false;
  for (int i = 0; i < kWorkers; ++i)
    rendering_.push_back(std::async(std::launch::async, [this] {
      while (!stop_.load(std::memory_order_relaxed))
        if (const AudioClip* c = NextQueued()) c->MakePcm16();
        else break;
    }));
}

// Hands out one clip per call under the lock, and the caller renders it after the lock is
// released, so the workers do not hold each other up. Taking a clip nulls its slot, so no other
// thread gets it. With clips of 8 s, 3 s and 0.2 s queued and a device waiting for the last, the
// order is 0.2, 8, 3.
const AudioClip* ClipLibrary::NextQueued() const {
  std::lock_guard lock(queueMutex_);
  auto take = [](const AudioClip*& slot) {
    const AudioClip* c = slot;
    slot = nullptr;
    return c;
  };
  // A clip a device is waiting for goes first; clips a device already took (made at once when played)
  // are dropped from the queue.
  for (const AudioClip*& slot : queue_)
    if (slot && slot->Queued() && slot->Wanted()) return take(slot);
  for (const AudioClip*& slot : queue_)
    if (slot && slot->Queued()) return take(slot);
  // Nothing is left to make, so the emptied slots can go.
  queue_.clear();
  return nullptr;
}

int ClipLibrary::MakeSome(std::chrono::microseconds budget) const {
  if (makers_ != Makers::Frames) return 0;
  const auto start = std::chrono::steady_clock::now();
  // The budget is checked between clips, so one long clip can overrun it. With a budget of 4 ms
  // and clips that take 3 ms each, two are made, because 3 ms is still under the limit after the
  // first.
  do {
    const AudioClip* c = NextQueued();
    if (!c) break;
    c->MakePcm16();
  } while (std::chrono::steady_clock::now() - start < budget);
  std::lock_guard lock(queueMutex_);
  // Taken slots are null and stay in the queue, so they are not counted.
  return static_cast<int>(std::count_if(queue_.begin(), queue_.end(), [](const AudioClip* c) { return c && c->Queued(); }));
}

void ClipLibrary::FinishRendering() const {
  // After the join the calling thread makes the rest itself, which in Frames mode is the whole
  // remaining queue.
  JoinWorkers();
  while (const AudioClip* c = NextQueued()) c->MakePcm16();
}

void ClipLibrary::JoinWorkers() const {
  for (auto& j : rendering_) j.get();
  rendering_.clear();
}

}  // namespace nl
