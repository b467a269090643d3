// The OpenAL Soft backend on devices that need no sound card: the loopback device mixes into memory
// when asked, so what reaches the output can be measured; the "null" driver (ALSOFT_DRIVERS=null)
// stands in for a real output device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/openal/OpenAlAudio.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/null/NullPlatform.h"

namespace nl::test {
namespace {

// Sine clips and loopback devices share this rate, so a length in seconds is the same number of
// samples on both sides.
constexpr int kRate = 44100;

std::vector<float> SineSamples(float seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 2 * 3.14159265f * 440 / kRate);
  return s;
}

AudioClip Sine(const std::string& name, float seconds) { return AudioClip(name, SineSamples(seconds), kRate); }

// Mixes `seconds` of a loopback device's output and returns its RMS.
float Render(OpenAlAudio& al, float seconds) {
  // Stereo is interleaved, so the buffer holds two floats per frame while RenderStereo is given
  // frames: 0.1 s is 4410 frames and 8820 floats.
  std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2);
  al.RenderStereo(out.data(), static_cast<int>(out.size() / 2));
  double e = 0;
  for (float v : out) e += v * v;
  return static_cast<float>(std::sqrt(e / static_cast<double>(out.size())));
}

// Gives each test a fresh loopback device with one voice and a 0.2 s beep. The device's time moves
// on just by what Render mixes, so the tests decide exactly how far a clip has played and need no
// sleeping.
class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    al = OpenAlAudio::OpenLoopback(kRate, &err);
    // A skip in SetUp also keeps the test body from running, so the bodies can use al without a
    // null check.
    if (!al) GTEST_SKIP() << err;
    voice = al->CreateVoice();
    al->SetListener(1, {}, {});
  }
  // The member hides the free function of the same name, hence the qualified call.
  float Render(float seconds) { return nl::test::Render(*al, seconds); }

  std::unique_ptr<OpenAlAudio> al;
  VoiceId voice = 0;
  AudioClip clip = Sine("beep", 0.2f);
};

TEST_F(LoopbackTest, APlayingClipReachesTheOutputAndItsEndStopsIt) {
  al->Play(voice, clip, VoiceSettings{});
  EXPECT_TRUE(al->IsPlaying(voice));
  EXPECT_GT(Render(0.1f), 0.05f);
  // 0.1 s and 0.15 s together pass the clip's 0.2 s, so it has ended by now.
  Render(0.15f);
  EXPECT_FALSE(al->IsPlaying(voice));
  EXPECT_LT(Render(0.05f), 1e-4f);
}

TEST_F(LoopbackTest, PitchTwoHalvesTheLength) {
  VoiceSettings fast;
  fast.pitch = 2;
  al->Play(voice, clip, fast);
  // At pitch 2 the 0.2 s clip lasts 0.1 s: still playing after 0.08 s, over after 0.12 s. At pitch
  // 1 the last check would find it playing.
  Render(0.08f);
  EXPECT_TRUE(al->IsPlaying(voice));
  Render(0.04f);
  EXPECT_FALSE(al->IsPlaying(voice));
}

TEST_F(LoopbackTest, TheListenerGainIsTheGlobalVolumeAndGainsAreClamped) {
  VoiceSettings loud;
  loud.loop = true;
  loud.gain = 5;  // more than full volume is full volume
  al->Play(voice, clip, loud);
  float full = Render(0.05f);
  EXPECT_GT(full, 0.15f);
  // The mixer takes property changes at its next update, a few milliseconds on.
  al->SetListener(0, {}, {});
  Render(0.02f);
  EXPECT_LT(Render(0.05f), 1e-4f);
  al->SetListener(1, {}, {});
  loud.gain = 0.5f;
  al->Apply(voice, loud);
  Render(0.02f);
  // Half gain must give half the level, which also proves the clamp: had the gain of 5 gone
  // through, 0.5 would come out near a tenth of full, outside the allowed 0.4 to 0.6.
  EXPECT_NEAR(Render(0.05f), full * 0.5f, full * 0.1f);
}

TEST_F(LoopbackTest, StopSilencesAndFinishedVoicesGiveTheirSourcesBack) {
  VoiceSettings looping;
  looping.loop = true;
  // Twenty rounds start two sounds each, so sources that were not given back would pile up well
  // past the two allowed below.
  for (int i = 0; i < 20; ++i) {
    al->Play(voice, clip, looping);
    al->PlayOneShot(voice, clip, VoiceSettings{});
    Render(0.01f);
    al->Stop(voice);
    al->Update(0.01f);
  }
  EXPECT_FALSE(al->IsPlaying(voice));
  EXPECT_LE(al->PooledSources(), 2);
  Render(0.02f);
  // The last one-shot had 0.2 s to play and has been given far less, so silence shows that Stop
  // ends a voice's one-shots as well as its loop.
  EXPECT_LT(Render(0.05f), 1e-4f);
}

TEST_F(LoopbackTest, AClipPlayedWhileAWorkerMakesItDoesNotWaitAndStartsOnceMade) {
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::atomic<bool> made{false};
  ClipLibrary lib;
  // The length is given up front and the samples come from the function, which a worker runs. It
  // blocks on the gate, so the clip stays unmade until the test releases it; a shared_future can
  // be copied into the lambda.
  lib.Add("slow", 0.2f, kRate, [gate, &made] {
    gate.wait_for(std::chrono::seconds(5));  // a main thread that waits for it fails below, not hangs
    made = true;
    return SineSamples(0.2f);
  });
  lib.StartRendering(ClipLibrary::Makers::Workers);
  const AudioClip* slow = lib.Find("slow");
  ASSERT_TRUE(slow);
  VoiceId shots = al->CreateVoice();
  al->Play(voice, *slow, VoiceSettings{});
  al->PlayOneShot(shots, *slow, VoiceSettings{});
  al->Update(0);
  EXPECT_FALSE(made) << "looking the clip up, playing it or a frame waited for the worker";
  EXPECT_TRUE(al->IsPlaying(voice));
  EXPECT_TRUE(al->IsPlaying(shots));
  // Voices waiting for their clip count as playing and sounding, although the mix below is still
  // silent.
  EXPECT_EQ(al->SoundingCount(), 2);
  EXPECT_LT(Render(0.05f), 1e-4f);
  release.set_value();
  lib.FinishRendering();
  // Finishing the clip does not start the voices by itself; Update notices that it is ready and
  // starts them.
  al->Update(0);
  EXPECT_EQ(al->WaitingClips(), 0);
  EXPECT_GT(Render(0.1f), 0.05f);
  EXPECT_FALSE(slow->SamplesReady()) << "the float samples went with the 16-bit copy";
  Render(0.15f);
  al->Update(0);
  EXPECT_FALSE(al->IsPlaying(voice));
  EXPECT_FALSE(al->IsPlaying(shots));
}

TEST_F(LoopbackTest, AWaitingVoiceStoppedOrPausedDoesNotStartWhenItsClipIsMade) {
  ClipLibrary lib;
  lib.Add("a", 0.2f, kRate, [] { return SineSamples(0.2f); });
  // With Frames nothing is made until asked, so both Play calls below find the clip unmade and
  // their voices wait.
  lib.StartRendering(ClipLibrary::Makers::Frames);
  VoiceId paused = al->CreateVoice();
  al->Play(voice, *lib.Find("a"), VoiceSettings{});
  al->Play(paused, *lib.Find("a"), VoiceSettings{});
  al->SetPaused(paused, true);
  al->Stop(voice);
  EXPECT_FALSE(al->IsPlaying(voice));
  EXPECT_FALSE(al->IsPlaying(paused));
  lib.FinishRendering();
  al->Update(0);
  EXPECT_LT(Render(0.05f), 1e-4f);
  al->SetPaused(paused, false);
  // The voice counts as playing as soon as it is unpaused, but the sound is checked after another
  // Update.
  EXPECT_TRUE(al->IsPlaying(paused));
  al->Update(0);
  EXPECT_GT(Render(0.05f), 0.05f);
}

// Without worker threads (the browser's build) nothing is made before the first frame is shown; from
// the second frame on the clips are made a few a frame and the device takes each, and a clip played
// before it was made starts once it is.
TEST(ClipsAfterTheFirstFrameTest, WithoutThreadsClipsAreMadeAfterTheFirstFrameAndOnesPlayedSoonerStillPlay) {
  std::string err;
  auto device = OpenAlAudio::OpenLoopback(kRate, &err);
  if (!device) GTEST_SKIP() << err;
  // The references al and audio are taken before their owners are moved away. Moving a unique_ptr
  // leaves the object where it is, so both stay valid while the scene owns the system.
  OpenAlAudio& al = *device;
  Scene scene;
  FrameLoop loop{scene};
  scene.AddSubsystem(std::make_unique<NullPlatform>());
  auto system = std::make_unique<AudioSystem>(std::move(device));
  AudioSystem& audio = *system;
  scene.AddSubsystem(std::move(system));
  scene.CreateObject("Ear").AddComponent<AudioListener>();
  ClipLibrary& clips = audio.Clips();
  ASSERT_FALSE(clips.LoadText(R"({"clips": {"tone": {"length": 0.5, "loop": true, "variants": 3, "layers": [
      {"source": "tone", "freq": 440}]}}})", "clips.json", "."));
  clips.StartRendering(ClipLibrary::Makers::Frames);
  // Preloading waits for the first frame, so loading the scene is not held up by making clips.
  audio.AfterFirstFrame([&] {
    for (const std::string& n : clips.Names()) al.Preload(*clips.Find(n));
  });
  VoiceId v = al.CreateVoice();
  VoiceSettings looped;
  looped.loop = true;
  al.Play(v, *clips.Find("tone2"), looped);  // as a level's playOnAwake source does while it loads

  loop.RunFrame(1.0f / 60);
  for (const std::string& n : clips.Names()) EXPECT_FALSE(clips.Find(n)->Pcm16Ready()) << n << " made before the first frame";
  EXPECT_TRUE(al.IsPlaying(v));
  EXPECT_LT(Render(al, 0.05f), 1e-4f);

  // At one clip or more a frame the three variants need at most three frames, so five leave some
  // room.
  for (int i = 0; i < 5; ++i) loop.RunFrame(1.0f / 60);
  EXPECT_EQ(al.WaitingClips(), 0);
  for (const std::string& n : clips.Names()) EXPECT_FALSE(clips.Find(n)->Queued()) << n << " never reached the device";
  EXPECT_GT(Render(al, 0.1f), 0.05f);
}

TEST(OpenAlDeviceTest, TheDefaultDeviceOpensOnTheNullDriverAndKeepsState) {
  std::string err;
  auto al = OpenAlAudio::Open(&err);
  if (!al) GTEST_SKIP() << err;
  // One second is long enough that the clip does not run out during the checks, as this device
  // plays by its own clock rather than by Render calls.
  AudioClip clip = Sine("beep", 1.0f);
  VoiceId v = al->CreateVoice();
  al->Play(v, clip, VoiceSettings{});
  EXPECT_TRUE(al->IsPlaying(v));
  al->SetPaused(v, true);
  EXPECT_FALSE(al->IsPlaying(v));
  al->SetPaused(v, false);
  EXPECT_TRUE(al->IsPlaying(v));
  al->SetAllPaused(true);
  // Unlike SetPaused on one voice, which makes IsPlaying false, pausing everything leaves each
  // voice's own state as it was.
  EXPECT_TRUE(al->IsPlaying(v)) << "the background holds sounds; it does not end them";
  al->SetAllPaused(false);
  al->Stop(v);
  EXPECT_FALSE(al->IsPlaying(v));
  // Stop also rewinds, so a stopped voice reports time 0 and not the point it had reached.
  EXPECT_FLOAT_EQ(al->Time(v), 0);
}

}  // namespace
}  // namespace nl::test
