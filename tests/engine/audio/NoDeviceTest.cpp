// With no sound device at all, asking for real audio gives the null backend, and sources still keep
// their state.
#include <gtest/gtest.h>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace nl::test {
namespace {

TEST(NoDeviceTest, RealAudioFallsBackToTheNullBackend) {
  Scene scene;
  auto err = InstallAudio(scene, AudioOptions{.null = false});
  ASSERT_FALSE(err) << *err;
  AudioSystem* audio = scene.Get<AudioSystem>();
  ASSERT_TRUE(audio);
  EXPECT_TRUE(audio->Backend().IsNull()) << audio->Backend().Name();

  auto& s = scene.CreateObject("Player").AddComponent<AudioSource>();
  s.clip = "door_open";
  s.Play();
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_GT(s.ClipLength(), 0.5f);
}

}  // namespace
}  // namespace nl::test
