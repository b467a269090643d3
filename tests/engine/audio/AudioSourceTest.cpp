/*
 * Tests audio sources and listeners against a backend that makes no sound, so that playing is a
 * matter of clock time. The fixture puts a null platform and an audio system into a scene and adds
 * two clips of known length; the tests start sources, run fixed frames and measure how long they
 * go on playing, or ask the backend what it was told. Fields such as pitch and clip are read as
 * frames run, while methods such as Stop and SetClip act at once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/level/LevelLoader.h"
#include "engine/platform/null/NullPlatform.h"

namespace nl::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A scene with the null backend and two clips: "half" (0.5 s) and "other" (1 s).
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    RegisterAudioComponents(registry);
    scene.SetRegistry(&registry);
    // The scene owns both subsystems. The raw pointers kept here, the audio one taken before the
    // move, stay valid for as long as the scene lives.
    platform = static_cast<NullPlatform*>(&scene.AddSubsystem(std::make_unique<NullPlatform>()));
    auto sys = std::make_unique<AudioSystem>(std::make_unique<NullAudio>());
    audio = sys.get();
    null = static_cast<NullAudio*>(&audio->Backend());
    scene.AddSubsystem(std::move(sys));
    // Length is samples over rate: 22050 / 44100 = 0.5 s. The expected times in the tests are
    // worked out from it.
    audio->Clips().Add("half", std::vector<float>(22050, 0.1f), 44100);
    audio->Clips().Add("other", std::vector<float>(44100, 0.1f), 44100);
    // The name that a level error gives as the place to look for clips; the last test compares the
    // whole message.
    audio->SetClipsSource("clips.json");
    loop.RunFrame(kFrame);
  }

  // The counter gives each speaker a name of its own, as one test may make several.
  AudioSource& Source(const std::string& clip = "half") {
    auto& s = scene.CreateObject("Speaker" + std::to_string(++made)).AddComponent<AudioSource>();
    s.clip = clip;
    return s;
  }
  // Runs frames until `s` stops (or `limit` seconds pass); returns the clock time that took.
  float SecondsUntilSilent(AudioSource& s, float limit = 5) {
    // Time passes in whole frames, so the result can be up to a frame off the exact length; hence
    // the callers' tolerance of just over one frame. The limit keeps a sound that never ends from
    // hanging the test.
    float start = scene.GetClock().Now();
    while (s.IsPlaying() && scene.GetClock().Now() - start < limit) loop.RunFrame(kFrame);
    return scene.GetClock().Now() - start;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) loop.RunFrame(kFrame);
  }

  ComponentRegistry registry;
  Scene scene;
  FrameLoop loop{scene};
  NullPlatform* platform = nullptr;
  AudioSystem* audio = nullptr;
  NullAudio* null = nullptr;
  int made = 0;
};

TEST_F(AudioSourceTest, APlayingClipEndsByTheClockAfterItsLengthOverThePitch) {
  struct Case {
    float pitch;
    float seconds;
  };
  // The time is 0.5 s over the size of the pitch. The sign does not count here: -2 takes 0.25 s,
  // just as 2 does.
  for (Case c : {Case{1, 0.5f}, Case{2, 0.25f}, Case{0.5f, 1.0f}, Case{-2, 0.25f}}) {
    AudioSource& s = Source();
    s.pitch = c.pitch;
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(SecondsUntilSilent(s), c.seconds, kFrame * 1.01f) << "pitch " << c.pitch;
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.Time(), 0);
  }
}

TEST_F(AudioSourceTest, APitchChangedWhilePlayingSetsTheRateOfTheRest) {
  AudioSource& s = Source();
  s.Play();
  Run(0.25f);
  EXPECT_NEAR(s.Time(), 0.25f, 1e-3f);
  s.pitch = 2;  // the field reaches the voice at the end of the frame
  // 0.25 s of the clip is left, and at double rate it takes 0.125 s.
  EXPECT_NEAR(SecondsUntilSilent(s), 0.125f, kFrame * 1.01f);
}

TEST_F(AudioSourceTest, ALoopPlaysOnAndTurnedOffEndsAtTheEndOfItsPass) {
  AudioSource& s = Source();
  s.loop = true;
  s.Play();
  // 1.6 s is three passes of 0.5 s and 0.1 s of the next. Turning the loop off lets that pass
  // finish, which takes another 0.4 s.
  Run(1.6f);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_NEAR(s.Time(), 0.1f, 2e-3f);  // into its fourth pass
  s.loop = false;
  EXPECT_NEAR(SecondsUntilSilent(s), 0.4f, kFrame * 1.01f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsWhatPlays) {
  AudioSource& viaField = Source();
  viaField.Play();
  viaField.clip = "other";
  // A clip changed through the field is noticed when a frame runs; SetClip below stops the sound
  // without one.
  loop.RunFrame(kFrame);
  EXPECT_FALSE(viaField.IsPlaying());

  AudioSource& viaSetter = Source();
  viaSetter.Play();
  viaSetter.SetClip("other");
  EXPECT_FALSE(viaSetter.IsPlaying());
  viaSetter.Play();
  EXPECT_NEAR(SecondsUntilSilent(viaSetter), 1.0f, kFrame * 1.01f);
}

TEST_F(AudioSourceTest, PausingHoldsThePlaceAndUnpausingPlaysTheRest) {
  AudioSource& s = Source();
  s.Play();
  Run(0.2f);
  s.Pause();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(s.IsPaused());
  // The clock runs on for twice the clip's length, so a pause that merely muted the sound would
  // lose the 0.3 s still to play.
  Run(1.0f);
  EXPECT_NEAR(s.Time(), 0.2f, 1e-3f);
  s.UnPause();
  EXPECT_NEAR(SecondsUntilSilent(s), 0.3f, kFrame * 1.01f);
}

TEST_F(AudioSourceTest, OnlyAnEnabledSourceOnAnActiveObjectPlays) {
  AudioSource& s = Source();
  s.Play();
  s.SetEnabled(false);
  EXPECT_FALSE(s.IsPlaying()) << "disabling stops";
  // Play on a disabled source is not remembered: playOnAwake, set below, is what starts it once it
  // is enabled.
  s.Play();
  EXPECT_FALSE(s.IsPlaying()) << "a disabled source refuses to play";

  s.playOnAwake = true;
  s.SetEnabled(true);
  EXPECT_TRUE(s.IsPlaying()) << "playOnAwake starts it when enabled";
  s.Object().SetActive(false);
  EXPECT_FALSE(s.IsPlaying()) << "deactivating the object stops it";

  AudioSource& unknown = Source("no_such_clip");
  unknown.Play();
  EXPECT_FALSE(unknown.IsPlaying());
}

TEST_F(AudioSourceTest, AOneShotPlaysBesideTheClipAndStopsWithTheSource) {
  AudioSource& s = Source("other");
  s.PlayOneShot("half", 0.5f);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(s.Clip(), "other");
  // The source's own clip lasts 1 s and was not started, so silence after 0.5 s shows that the
  // one-shot alone counted as playing.
  EXPECT_NEAR(SecondsUntilSilent(s), 0.5f, kFrame * 1.01f);

  s.Play();
  s.PlayOneShot("half");
  // The clip and the one-shot sound as separate voices of one source, and Stop has to end both.
  EXPECT_EQ(null->SoundingCount(), 1 + 1);
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(null->SoundingCount(), 0);
}

TEST_F(AudioSourceTest, TheEnabledListenerIsTheEarAndCarriesTheGlobalVolume) {
  auto& menu = scene.CreateObject("CameraMenu").AddComponent<AudioListener>();
  auto& main = scene.CreateObject("MainCamera").AddComponent<AudioListener>();
  // Leaves one enabled listener, so which one is active does not depend on a choice between two.
  main.SetEnabled(false);
  main.Object().GetTransform().SetPosition({3, 1, 2});
  loop.RunFrame(kFrame);
  EXPECT_EQ(audio->ActiveListener(), &menu);
  EXPECT_FLOAT_EQ(null->ListenerGain(), 1);

  SetGlobalVolume(scene, 0);
  EXPECT_FLOAT_EQ(GlobalVolume(scene), 0);
  EXPECT_FLOAT_EQ(null->ListenerGain(), 0);
  SetGlobalVolume(scene, 1.7f);
  EXPECT_FLOAT_EQ(GlobalVolume(scene), 1) << "clamped";

  menu.SetEnabled(false);
  main.SetEnabled(true);
  loop.RunFrame(kFrame);
  EXPECT_EQ(audio->ActiveListener(), &main);
  EXPECT_EQ(null->ListenerPosition(), (Vec3{3, 1, 2}));

  main.SetEnabled(false);
  // The active listener is chosen as a frame runs, so the change shows after this one.
  loop.RunFrame(kFrame);
  EXPECT_EQ(audio->ActiveListener(), nullptr);
  EXPECT_FLOAT_EQ(null->ListenerGain(), 0) << "no ear, nothing heard";

  Scene bare;
  EXPECT_FLOAT_EQ(GlobalVolume(bare), 1);
  SetGlobalVolume(bare, 0);  // no audio system: nothing to do, nothing breaks
}

TEST_F(AudioSourceTest, TheBackgroundHoldsEverySound) {
  AudioSource& s = Source();
  s.Play();
  audio->SetPaused(true);
  // Four times the clip's length. Had the sound moved on while paused, the full 0.5 s measured
  // afterwards would not be left.
  Run(2);
  EXPECT_TRUE(s.IsPlaying());
  audio->SetPaused(false);
  EXPECT_NEAR(SecondsUntilSilent(s), 0.5f, kFrame * 1.01f);

  // The same when the platform reports the game hidden and back.
  s.Play();
  // Queued like a real platform event: it reaches the audio system when the loop runs its next
  // frame, not here.
  platform->QueueBackground(true);
  Run(2);
  EXPECT_TRUE(audio->Paused());
  EXPECT_TRUE(null->AllPaused());
  EXPECT_TRUE(s.IsPlaying());
  platform->QueueBackground(false);
  EXPECT_NEAR(SecondsUntilSilent(s), 0.5f, kFrame * 1.01f);
  EXPECT_FALSE(audio->Paused());
}

TEST_F(AudioSourceTest, SourcesComeFromTheLevelAndACopyHasItsOwnVoice) {
  LevelLoader loader(scene, registry);
  auto err = loader.LoadText(R"({"objects": [
      {"name": "Player", "components": {"AudioSource": [
        {"clip": "half", "volume": 0.3, "pitch": 1.5},
        {"clip": "other", "loop": true, "playOnAwake": true}]}}]})",
                             "level.json", ".");
  ASSERT_FALSE(err) << *err;
  // An array under "AudioSource" makes one component per entry, in the order written, so index 0
  // is "half" and 1 is the loop that starts by itself.
  auto sources = scene.Find("Player")->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_FLOAT_EQ(sources[0]->volume, 0.3f);
  EXPECT_FLOAT_EQ(sources[0]->pitch, 1.5f);
  EXPECT_FALSE(sources[0]->IsPlaying());
  EXPECT_TRUE(sources[1]->IsPlaying());

  SceneObject& copy = scene.Instantiate(*scene.Find("Player"));
  AudioSource* copied = copy.GetComponents<AudioSource>()[0];
  // Playing the copy must leave the original silent, which fails if the two share a voice.
  copied->Play();
  EXPECT_TRUE(copied->IsPlaying());
  EXPECT_FALSE(sources[0]->IsPlaying());

  err = loader.LoadText(R"({"objects": [{"name": "Bad", "components": {"AudioSource": {"clip": "hlaf"}}}]})",
                        "level.json", ".");
  ASSERT_TRUE(err);
  // Compared in full, unlike a search for part of the text, so a change of wording in the loader's
  // message has to be made here too.
  EXPECT_EQ(*err,
            "level.json: /objects/0/components/AudioSource/clip: expected the name of a clip in clips.json, got "
            "\"hlaf\" (no such clip)");
}

}  // namespace
}  // namespace nl::test
