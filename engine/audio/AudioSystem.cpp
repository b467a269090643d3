/*
 * Ties a scene's sources and listeners to one backend and drives it from the frame's callbacks.
 * OnPollInput() handles pausing, deferred clip making and the passing of time; OnPresent() then
 * sends the source settings and the ear's pose. The lists hold raw pointers that the components
 * add and remove themselves, and the destructor detaches those still listed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipName.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"

namespace nl {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

AudioSystem::~AudioSystem() {
  // Runs before the members are destroyed, so no component keeps a pointer to a system that is
  // gone.
  for (AudioSource* s : sources_) s->Detach();
  for (AudioListener* l : listeners_) l->Detach();
}

void AudioSystem::SetVolume(float volume) {
  volume_ = ClampGain(volume);
  PushListener();
}

AudioListener* AudioSystem::ActiveListener() const {
  // The list is in order of registration, so the first match is the listener that registered
  // earliest.
  for (AudioListener* l : listeners_)
    if (l->IsActiveAndEnabled()) return l;
  return nullptr;
}

float AudioSystem::ListenerGain() const { return ActiveListener() ? volume_ : 0.0f; }

void AudioSystem::PushListener() {
  AudioListener* ear = ActiveListener();
  if (ear) {
    const Transform& t = ear->GetTransform();
    backend_->SetListener(volume_, t.Position(), t.Rotation());
  } else {
    backend_->SetListener(0.0f, Vec3{}, Quat{});
  }
}

void AudioSystem::SetPaused(bool paused) {
  manualPause_ = paused;
  ApplyPause();
}

void AudioSystem::ApplyPause() {
  // The backend is told about changes alone. If the game is paused by hand and also in the
  // background, returning to the foreground leaves Paused() true and nothing is sent.
  if (Paused() == backendPaused_) return;
  backendPaused_ = Paused();
  backend_->SetAllPaused(backendPaused_);
}

void AudioSystem::OnPollInput(Scene& scene) {
  if (const Platform* p = scene.Get<Platform>()) {
    background_ = p->InBackground();
    ApplyPause();
  }
  float now = scene.GetClock().Now();
  // The first call has no earlier time to compare with, so its elapsed time is 0 and not the
  // clock's whole reading.
  if (!clockStarted_) {
    clockStarted_ = true;
    lastNow_ = now;
  }
  float elapsed = now - lastNow_;
  lastNow_ = now;
  // The first call makes this 1 and nothing is made; the second makes it 2, where it stays, so
  // clips are made from then on.
  if (framesStarted_ < 2) ++framesStarted_;
  if (framesStarted_ == 2) {  // the first frame has been shown
    if (preload_) {
      // Moved out and cleared before the call, so it runs once, and a callback set from inside it
      // is not wiped out.
      auto preload = std::move(preload_);
      preload_ = nullptr;
      preload();
    }
    clips_.MakeSome(kClipBudget);
  }
  // Paused time counts as 0. lastNow_ moved on regardless, so the pause does not arrive as one
  // large step on resuming.
  backend_->Update(Paused() ? 0.0f : elapsed);
}

void AudioSystem::OnPresent(Scene&) {
  // Index loop: a source never registers or leaves during Sync, but stay safe if one does.
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Sync();
  // Sent each frame because the ear can move, be disabled or give way to another listener without
  // telling the system.
  PushListener();
}

void AudioSystem::OnShutdown(Scene&) {
  for (AudioSource* s : sources_) s->Stop();
}

void AudioSystem::Remove(AudioSource* s) { std::erase(sources_, s); }
void AudioSystem::Remove(AudioListener* l) { std::erase(listeners_, l); }

float GlobalVolume(const Scene& scene) {
  const AudioSystem* a = scene.Get<AudioSystem>();
  return a ? a->Volume() : 1.0f;
}

void SetGlobalVolume(Scene& scene, float volume) {
  if (AudioSystem* a = scene.Get<AudioSystem>()) a->SetVolume(volume);
}

std::optional<FieldError> CheckClipName(const std::string& name, Scene& scene) {
  // An empty name means no clip was chosen, which is allowed.
  if (name.empty()) return std::nullopt;
  const AudioSystem* a = scene.Get<AudioSystem>();
  if (!a || a->FindClip(name)) return std::nullopt;
  return FieldError{"", "the name of a clip in " + a->ClipsSource(), "\"" + name + "\" (no such clip)"};
}

}  // namespace nl
