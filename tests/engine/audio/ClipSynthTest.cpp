/*
 * Feeds JSON clip descriptions to a ClipLibrary and checks the sound that comes out, from the
 * game's own clip file down to single-layer clips written inline. A clip is looked up by name and
 * then read in one of two ways: Samples() gives floats, TakePcm16() hands over a 16-bit copy that
 * workers or per-frame calls may have made earlier. StartRendering comes before FinishRendering or
 * MakeSome, since it picks who makes those copies. Peak and Rms reduce samples to numbers that can
 * be held against a limit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/WavFile.h"

namespace nl::test {
namespace {

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// The range is half open, [from, to), and an empty one gives 0 instead of a division by zero. The
// sum is a double so that a long clip's many small squares are not lost to rounding.
float Rms(const std::vector<float>& s, size_t from, size_t to) {
  double e = 0;
  for (size_t i = from; i < to; ++i) e += s[i] * s[i];
  return to > from ? static_cast<float>(std::sqrt(e / static_cast<double>(to - from))) : 0.0f;
}

// EXPECT rather than ASSERT, because a failing ASSERT returns without a value and does not compile
// in a function that returns one. The message dereferences err just when the check fails, which is
// when it holds a text.
ClipLibrary LoadOrFail(const std::string& text) {
  ClipLibrary lib;
  auto err = lib.LoadText(text, "clips.json", ".");
  EXPECT_FALSE(err) << *err;
  return lib;
}

TEST(ClipSynthTest, TheGamesClipsAllLoadAndRenderAudibleSoundOfTheirLength) {
  ClipLibrary lib;
  auto err = lib.LoadFile(DefaultClipsFile());
  ASSERT_FALSE(err) << *err;
  for (const char* name : {"footstep_wood1", "footstep_wood2", "footstep_wood3", "footstep_wood4", "door_open",
                           "door_close", "drawer_slide", "wardrobe_open", "wardrobe_close", "key_pickup",
                           "note_rustle", "chase_loop", "nearby_loop", "end_sting"}) {
    const AudioClip* c = lib.Find(name);
    ASSERT_TRUE(c) << name;
    const auto& s = c->Samples();
    EXPECT_EQ(static_cast<long>(s.size()), std::lround(c->Duration() * c->SampleRate())) << name;
    EXPECT_GT(Peak(s), 0.5f) << name;
    EXPECT_LE(Peak(s), 1.0f) << name;
    // A lone spike in an otherwise silent clip could pass the peak checks; the RMS over the whole
    // clip catches it.
    EXPECT_GT(Rms(s, 0, s.size()), 0.01f) << name;
  }
}

TEST(ClipSynthTest, RenderingIsDeterministicAndVariantsDiffer) {
  const std::string text = R"({"clips": {"tick": {"length": 0.2, "variants": 2, "layers": [
      {"source": "noise", "env": {"decay": [0.01, 0.05]}, "gain": [0.5, 1]}]}}})";
  ClipLibrary a = LoadOrFail(text), b = LoadOrFail(text);
  ASSERT_EQ(a.Names(), (std::vector<std::string>{"tick1", "tick2"}));
  // The two libraries parsed the text separately, so exact equality means the noise does not
  // depend on which library made it.
  EXPECT_EQ(a.Find("tick1")->Samples(), b.Find("tick1")->Samples());
  EXPECT_NE(a.Find("tick1")->Samples(), a.Find("tick2")->Samples());
}

TEST(ClipSynthTest, CopiesMadeOnWorkersMatchTheSamplesAndKeepNoFloatsBesideThem) {
  const std::string text = R"({"clips": {"tick": {"length": 0.3, "variants": 3, "layers": [
      {"source": "noise", "env": {"decay": [0.01, 0.2]}, "gain": [0.5, 1]}]}}})";
  // Three libraries from one text: the first gives the reference samples, the second is rendered
  // by workers, the third has a clip replaced while workers may still be busy.
  ClipLibrary now = LoadOrFail(text), background = LoadOrFail(text), changed = LoadOrFail(text);
  background.StartRendering(ClipLibrary::Makers::Workers);
  background.FinishRendering();
  for (const char* name : {"tick1", "tick2", "tick3"}) {
    const AudioClip* c = background.Find(name);
    ASSERT_TRUE(c) << name;
    EXPECT_TRUE(c->Pcm16Ready()) << name;
    EXPECT_FALSE(c->SamplesReady()) << name << ": float samples kept beside the 16-bit copy";
    EXPECT_EQ(c->TakePcm16(), ToPcm16(now.Find(name)->Samples())) << name;
    EXPECT_FALSE(c->Pcm16Ready()) << name << ": the copy stays with whoever took it";
  }
  // Samples someone asked for stay when a copy is taken from them.
  const AudioClip* asked = now.Find("tick1");
  // The loop above called Samples() on this clip, so its floats already exist and the 16-bit copy
  // is derived from them.
  EXPECT_FALSE(asked->TakePcm16().empty());
  EXPECT_TRUE(asked->SamplesReady());

  changed.StartRendering(ClipLibrary::Makers::Workers);
  changed.Add("tick2", {0.5f, -0.5f, 1.5f, -2.0f});  // replacing a clip waits for the workers
  // 1.5 and -2 lie beyond full scale and are clamped. The range is symmetric, so the lower end is
  // -32767, not -32768.
  EXPECT_EQ(changed.Find("tick2")->TakePcm16(), (std::vector<int16_t>{16384, -16384, 32767, -32767}));
  EXPECT_EQ(changed.Find("tick3")->TakePcm16(), ToPcm16(now.Find("tick3")->Samples()));
}

TEST(ClipSynthTest, WithoutThreadsEachCallMakesAtLeastOneClipThoseWaitedForFirstThenTheLongest) {
  ClipLibrary lib = LoadOrFail(R"({"clips": {
      "short": {"length": 0.1, "layers": [{"source": "tone", "freq": 300}]},
      "long": {"length": 0.4, "layers": [{"source": "tone", "freq": 300}]},
      "middle": {"length": 0.2, "layers": [{"source": "tone", "freq": 300}]}}})");
  // Lists the clips whose 16-bit copy is ready and not yet taken, in the order of Names(), not the
  // order they were made in.
  auto made = [&] {
    std::vector<std::string> out;
    for (const std::string& n : lib.Names())
      if (lib.Find(n)->Pcm16Ready()) out.push_back(n);
    return out;
  };
  lib.StartRendering(ClipLibrary::Makers::Frames);
  EXPECT_TRUE(made().empty()) << "nothing is made before it is asked for";
  lib.Find("short")->Want();
  // A budget of zero still makes one clip. The result is the number left to make, not the number
  // made: three queued, "short" done, 2 left.
  EXPECT_EQ(lib.MakeSome(std::chrono::microseconds(0)), 2);
  EXPECT_EQ(made(), (std::vector<std::string>{"short"}));
  EXPECT_EQ(lib.MakeSome(std::chrono::microseconds(0)), 1);
  EXPECT_EQ(made(), (std::vector<std::string>{"long", "short"}));
  // A clip a device took meanwhile (made at once when played) is not made again.
  EXPECT_FALSE(lib.Find("middle")->TakePcm16().empty());
  // "middle" was the last one left, and taking it above removed it from the work, so nothing
  // remains.
  EXPECT_EQ(lib.MakeSome(std::chrono::microseconds(0)), 0);
  EXPECT_FALSE(lib.Find("middle")->Pcm16Ready());
  // Nor when a worker had taken it from the queue just before a device took it.
  AudioClip late("late", 0.1f, 44100, [] { return std::vector<float>(4410, 0.25f); });
  // Puts the clip by hand in the state it has while a library's queue holds it; 0.1 s at 44100 Hz
  // is the 4410 samples its maker returns.
  late.SetQueued(true);
  EXPECT_EQ(late.TakePcm16().size(), 4410u);
  late.MakePcm16();
  EXPECT_FALSE(late.Pcm16Ready());
}

TEST(ClipSynthTest, ALoopLeadsFromItsLastSampleIntoItsFirstWithoutAJump) {
  // 215.3 Hz does not fit a whole number of cycles into 1 s, and the noise never repeats: both would
  // click at the seam if the loop were cut, not blended.
  ClipLibrary lib = LoadOrFail(R"({"clips": {"hum": {"length": 1.0, "loop": true, "peak": 0.8, "layers": [
      {"source": "tone", "freq": 215.3, "gain": 1},
      {"source": "noise", "color": "brown", "filters": [{"type": "lowpass", "freq": 200}], "gain": 0.5}]}}})");
  const auto& s = lib.Find("hum")->Samples();
  float maxStep = 0;
  for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
  // The seam is measured against the largest step inside the loop. 215.3 cycles leave 0.3 of a
  // cycle over, so a cut sine that began at zero would jump by sin(108°), about 0.95 of its
  // amplitude, far more than one sample's step.
  EXPECT_LE(std::fabs(s.front() - s.back()), maxStep * 1.5f);
}

TEST(ClipSynthTest, ALoopsHitNearItsEndRingsOnAtItsStart) {
  // The hit starts at 0.9 s and decays over 0.1 s, so part of its ring falls past the end at 1.0 s
  // and has to be mixed into the start.
  ClipLibrary lib = LoadOrFail(R"({"clips": {"beat": {"length": 1.0, "loop": true, "layers": [
      {"source": "tone", "freq": 80, "at": [0.9], "env": {"attack": 0.001, "decay": 0.1}}]}}})");
  const auto& s = lib.Find("beat")->Samples();
  float head = Rms(s, 0, s.size() / 20);                   // the first 50 ms
  // From 0.5 s to 0.55 s the wrapped ring has died away and the next hit has not begun, so near
  // silence here shows that the tail does not smear over the whole loop.
  float middle = Rms(s, s.size() / 2, s.size() / 2 + s.size() / 20);
  EXPECT_GT(head, 0.02f);
  EXPECT_LT(middle, 1e-4f);
}

TEST(ClipSynthTest, MistakesNameTheFileThePathAndWhatWasExpected) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Paths count from zero: in /freq/1/0 the 1 is the second point and the 0 its time, where 0.2
  // comes before the first point's 0.5.
  const Case cases[] = {
      {R"({"clips": {"x": {"length": 1, "layers": [{"source": "tone"}]}}})",
       "clips.json: /clips/x/layers/0/freq: expected a frequency in Hz, got nothing"},
      {R"({"clips": {"x": {"length": 1, "layers": [{"source": "drum"}]}}})",
       "clips.json: /clips/x/layers/0/source: expected one of \"tone\", \"noise\", \"pulses\", got \"drum\""},
      {R"({"clips": {"x": {"length": 1, "layers": [{"source": "noise", "colour": "pink"}]}}})",
       "clips.json: /clips/x/layers/0/colour: expected a key of a noise layer, got \"colour\""},
      {R"({"clips": {"x": {"length": 1, "layers": [{"source": "tone", "freq": [[0.5, 100], [0.2, 200]]}]}}})",
       "clips.json: /clips/x/layers/0/freq/1/0: expected a time not before the previous point's, got 0.2"},
      {R"({"clips": {"x": {"length": 1, "layers": [{"source": "noise", "gain": -1}]}}})",
       "clips.json: /clips/x/layers/0/gain: expected a number from 0 to 16, got -1"},
      {R"({"clips": {"x": {"layers": []}}})", "clips.json: /clips/x/length: expected the clip's length in seconds, got nothing"},
      {R"({"clips": {"x": {"length": 1, "layers": [{"source": "noise", "at": {"count": 3}}]}}})",
       "clips.json: /clips/x/layers/0/at/to: expected the time of the last hit, got nothing"},
      {R"({"clips": {"x": {"file": "missing.wav"}}})", "clips.json: /clips/x/file: expected a readable WAV file"},
      {R"({"clips": [1]})", "clips.json: /clips: expected an object of clips by name"},
      {"{\"clips\": ", "clips.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    ClipLibrary lib;
    // A clip already present shows that a failed load also leaves earlier contents alone.
    lib.Add("keep", std::vector<float>(10, 0.0f));
    auto err = lib.LoadText(c.json, "clips.json", ".");
    ASSERT_TRUE(err) << c.json;
    EXPECT_NE(err->find(c.message), std::string::npos) << *err;
    EXPECT_EQ(lib.Names(), std::vector<std::string>{"keep"}) << "a failed load adds nothing";
  }
}

TEST(ClipSynthTest, WavFilesRoundTripAndLoadAsClips) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("nl-wav-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<float> tone(22050);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
  ASSERT_FALSE(WriteWav((dir / "tone.wav").string(), tone, 22050));

  WavData back;
  ASSERT_FALSE(ReadWav((dir / "tone.wav").string(), back));
  EXPECT_EQ(back.sampleRate, 22050);
  ASSERT_EQ(back.mono.size(), tone.size());
  // Every 997th sample is enough, 23 in all. The tolerance is about two steps of a 16-bit sample,
  // since 32768 / 16000 is just over 2.
  for (size_t i = 0; i < tone.size(); i += 997) EXPECT_NEAR(back.mono[i], tone[i], 1.0f / 16000);

  ClipLibrary lib;
  // The relative name "tone.wav" is resolved against the folder passed last. Its 22050 samples at
  // 22050 Hz give the duration of 1 s expected below.
  auto err = lib.LoadText(R"({"clips": {"recorded": {"file": "tone.wav"}}})", "clips.json", dir.string());
  ASSERT_FALSE(err) << *err;
  EXPECT_FLOAT_EQ(lib.Find("recorded")->Duration(), 1.0f);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace nl::test
