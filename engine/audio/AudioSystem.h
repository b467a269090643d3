// The audio subsystem of a scene: the backend (OpenAL Soft or null), the clip library, the global
// volume and the choice of the ear. Sources and listeners register themselves when they awake.
// Per frame: at input time the backend advances by the clock's elapsed time (the null backend ends
// clips there; a real device starts what waited for its clip), and from the second frame on clips are
// made for the device where there are no threads; after rendering, every source's settings and the
// ear's pose reach the backend.
// The ear is the first enabled AudioListener on an active object; with none, nothing is heard.
// While the platform reports the game in the background every sound holds. Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Subsystem.h"

namespace nl {

class AudioSource;
class AudioListener;

class AudioSystem : public Subsystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  // The global volume, 0..1 (the game's sound switch): the listener's gain.
  float Volume() const { return volume_; }
  void SetVolume(float volume);

  ClipLibrary& Clips() { return clips_; }
  const ClipLibrary& Clips() const { return clips_; }
  const AudioClip* FindClip(std::string_view name) const { return clips_.Find(name); }
  // The clips file, for messages ("clips.json").
  const std::string& ClipsSource() const { return clipsSource_; }
  void SetClipsSource(std::string s) { clipsSource_ = std::move(s); }

  AudioBackend& Backend() { return *backend_; }
  const AudioBackend& Backend() const { return *backend_; }

  AudioListener* ActiveListener() const;
  // The gain the backend's listener has: the volume, or 0 with no enabled listener.
  float ListenerGain() const;

  // Everything holds while paused: set by hand, or by the platform while the game is in the
  // background (checked every frame).
  void SetPaused(bool paused);
  bool Paused() const { return manualPause_ || background_; }

  // Called once, at the start of the second frame: the device takes the clips as they are made, after
  // the first frame is shown.
  void AfterFirstFrame(std::function<void()> preload) { preload_ = std::move(preload); }
  // How long a frame may spend making clips where there are no worker threads (the browser): those a
  // device waits for first, at least one a frame, from the second frame on.
  static constexpr std::chrono::microseconds kClipBudget{4000};

  void OnPollInput(Scene& scene) override;
  void OnPresent(Scene& scene) override;
  void OnShutdown(Scene& scene) override;

  // AudioSource and AudioListener only.
  void Add(AudioSource* s) { sources_.push_back(s); }
  void Remove(AudioSource* s);
  void Add(AudioListener* l) { listeners_.push_back(l); }
  void Remove(AudioListener* l);
  void PushListener();

 private:
  std::unique_ptr<AudioBackend> backend_;
  ClipLibrary clips_;
  std::string clipsSource_ = "the clip library";
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::function<void()> preload_;
  void ApplyPause();

  float volume_ = 1;
  bool manualPause_ = false;
  bool background_ = false;
  bool backendPaused_ = false;
  bool clockStarted_ = false;
  int framesStarted_ = 0;  // counts up to 2
  float lastNow_ = 0;
};

// The global volume of a scene's audio; without an AudioSystem the volume reads 1 and setting it does
// nothing, so game code runs the same in tests without sound.
float GlobalVolume(const Scene& scene);
void SetGlobalVolume(Scene& scene, float volume);

}  // namespace nl
