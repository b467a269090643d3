/*
 * Binds the two audio component classes to the names used in level data and puts a ready
 * AudioSystem into a scene. InstallAudio picks a backend, lets the system own it, loads the clips
 * into the system's library, and hands the system to the scene as its last step. Making and
 * uploading clips is put off to a callback that the system runs once the first frame is over.
 */
#include <filesystem>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/audio/openal/OpenAlAudio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace nl {

void RegisterAudioComponents(ComponentRegistry& reg) {
  reg.Register<AudioSource>("AudioSource", [](ClassBuilder<AudioSource>& b) {
    b.Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("mute", &AudioSource::mute)
        .Field("spatial", &AudioSource::spatial)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance);
    b.Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause)
        .Operation("SetClip", &AudioSource::SetClip);
    // PlayOneShot has a second parameter, volumeScale, and a member pointer would lose its default
    // value. The lambda calls it with the clip name alone, so the scale is 1.
    b.Add("PlayOneShot", ValueKind::String,
          [](Component& c, const Value& v) { static_cast<AudioSource&>(c).PlayOneShot(std::get<std::string>(v)); });
  });
  reg.Register<AudioListener>("AudioListener");
}

std::optional<std::string> InstallAudio(Scene& scene, const AudioOptions& options) {
  std::unique_ptr<AudioBackend> backend;
  // Kept beside the owning pointer because Preload() is called on the OpenAlAudio type. It stays
  // null when the null backend was asked for or Open() gave nothing, and then the preload below is
  // skipped.
  OpenAlAudio* real = nullptr;
  if (!options.null) {
    if (auto al = OpenAlAudio::Open()) {
      real = al.get();
      backend = std::move(al);
    }
  }
  if (!backend) backend = std::make_unique<NullAudio>();
  auto system = std::make_unique<AudioSystem>(std::move(backend));
  std::string file = options.clipsFile.empty() ? DefaultClipsFile() : options.clipsFile;
  // Messages show just the file name, so "/game/audio/clips.json" is reported as "clips.json".
  system->SetClipsSource(std::filesystem::path(file).filename().string());
  auto err = system->Clips().LoadFile(file);
  if (real && options.preload && !err) {
    // The clips are made while the level loads and the first frame is drawn; the device takes each
    // once it is made, after the first frame (a clip played sooner starts as soon as it is made).
    system->Clips().StartRendering(ClipLibrary::Makers::Frames);
    // Both captured pointers lead into the AudioSystem that stores this callback, so they live as
    // long as it can run. Moving the unique_ptr below does not move the system itself. The clips
    // were queued for Frames, so a build with threads has to switch to workers here.
    system->AfterFirstFrame([real, clips = &system->Clips()] {
      if (ClipLibrary::kDefaultMakers == ClipLibrary::Makers::Workers) clips->StartWorkers();
      for (const std::string& n : clips->Names()) real->Preload(*clips->Find(n));
    });
  }
  scene.AddSubsystem(std::move(system));
  return err;
}

}  // namespace nl
