// Setting up audio for a scene: the component classes for the level, and the AudioSystem with its
// backend and clips.
#pragma once

#include <optional>
#include <string>

namespace nl {

class ComponentRegistry;
class Scene;

struct AudioOptions {
  bool null = false;      // true: the null backend (tests, headless); false: OpenAL Soft, else null
  std::string clipsFile;  // empty: DefaultClipsFile()
  bool preload = true;    // with a real device, make every clip on workers and upload it once made
};

// AudioSource (fields clip, playOnAwake, loop, volume, pitch, mute, spatial, minDistance, maxDistance;
// operations Play, Stop, Pause, UnPause, PlayOneShot(clip), SetClip(clip)) and AudioListener.
void RegisterAudioComponents(ComponentRegistry& registry);

// Adds the AudioSystem to the scene and loads the clips. The system is installed even when the clips
// file has a mistake (then with no clips) and the message is returned, naming the file and the field.
std::optional<std::string> InstallAudio(Scene& scene, const AudioOptions& options = {});

}  // namespace nl
