// The ear of the scene, one per camera. Only an enabled listener on an active object hears; when
// several do, the first one that awoke is the ear. The listener's gain is the global volume.
#pragma once

#include "engine/core/Component.h"

namespace nl {

class AudioSystem;

class AudioListener : public ComponentOf<AudioListener> {
 public:
  AudioListener() = default;
  AudioListener(const AudioListener& o) : ComponentOf<AudioListener>(o) {}  // not registered yet
  ~AudioListener() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Detach() { system_ = nullptr; }

 private:
  AudioSystem* system_ = nullptr;
};

}  // namespace nl
