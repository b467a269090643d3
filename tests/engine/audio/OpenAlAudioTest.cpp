// The OpenAL Soft backend on devices that need no sound card: the loopback device mixes into memory
// when asked, so what reaches the output can be measured; the "null" driver (ALSOFT_DRIVERS=null)
// stands in for a real output device.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/openal/OpenAlAudio.h"

namespace nl::test {
namespace {

constexpr int kRate = 44100;

AudioClip Sine(const std::string& name, float seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 2 * 3.14159265f * 440 / kRate);
  return AudioClip(name, std::move(s), kRate);
}

class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    al = OpenAlAudio::OpenLoopback(kRate, &err);
    if (!al) GTEST_SKIP() << err;
    voice = al->CreateVoice();
    al->SetListener(1, {}, {});
  }
  // Mixes `seconds` of output and returns its RMS.
  float Render(float seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2);
    al->RenderStereo(out.data(), static_cast<int>(out.size() / 2));
    double e = 0;
    for (float v : out) e += v * v;
    return static_cast<float>(std::sqrt(e / static_cast<double>(out.size())));
  }

  std::unique_ptr<OpenAlAudio> al;
  VoiceId voice = 0;
  AudioClip clip = Sine("beep", 0.2f);
};

TEST_F(LoopbackTest, APlayingClipReachesTheOutputAndItsEndStopsIt) {
  al->Play(voice, clip, VoiceSettings{});
  EXPECT_TRUE(al->IsPlaying(voice));
  EXPECT_GT(Render(0.1f), 0.05f);
  Render(0.15f);
  EXPECT_FALSE(al->IsPlaying(voice));
  EXPECT_LT(Render(0.05f), 1e-4f);
}

TEST_F(LoopbackTest, PitchTwoHalvesTheLength) {
  VoiceSettings fast;
  fast.pitch = 2;
  al->Play(voice, clip, fast);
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
  EXPECT_NEAR(Render(0.05f), full * 0.5f, full * 0.1f);
}

TEST_F(LoopbackTest, StopSilencesAndFinishedVoicesGiveTheirSourcesBack) {
  VoiceSettings looping;
  looping.loop = true;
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
  EXPECT_LT(Render(0.05f), 1e-4f);
}

TEST(OpenAlDeviceTest, TheDefaultDeviceOpensOnTheNullDriverAndKeepsState) {
  std::string err;
  auto al = OpenAlAudio::Open(&err);
  if (!al) GTEST_SKIP() << err;
  AudioClip clip = Sine("beep", 1.0f);
  VoiceId v = al->CreateVoice();
  al->Play(v, clip, VoiceSettings{});
  EXPECT_TRUE(al->IsPlaying(v));
  al->SetPaused(v, true);
  EXPECT_FALSE(al->IsPlaying(v));
  al->SetPaused(v, false);
  EXPECT_TRUE(al->IsPlaying(v));
  al->SetAllPaused(true);
  EXPECT_TRUE(al->IsPlaying(v)) << "the background holds sounds; it does not end them";
  al->SetAllPaused(false);
  al->Stop(v);
  EXPECT_FALSE(al->IsPlaying(v));
  EXPECT_FLOAT_EQ(al->Time(v), 0);
}

}  // namespace
}  // namespace nl::test
