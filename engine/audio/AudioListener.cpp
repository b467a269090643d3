#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"

namespace nl {

AudioListener::~AudioListener() {
  if (system_) system_->Remove(this);
}

void AudioListener::Awake() {
  if (system_) return;
  system_ = GetScene().Get<AudioSystem>();
  if (system_) system_->Add(this);
}

// The ear may change with either switch; the backend hears of it at once, not only at frame end.
void AudioListener::OnEnable() {
  if (system_) system_->PushListener();
}

void AudioListener::OnDisable() {
  if (system_) system_->PushListener();
}

}  // namespace nl
