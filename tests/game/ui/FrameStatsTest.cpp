// The frame-time overlay on the real house: off at launch, F3 (through the input layer) shows the frame
// time, the draw calls and the quality level in effect, F3 again hides it.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/ui/FrameStatsOverlay.h"
#include "tests/game/run/RunTestSupport.h"

namespace nl::test {
namespace {

using game::FrameStatsOverlay;

// Calls Format directly, without booting a level, so the exact text is checked with fixed numbers.
TEST(FrameStatsLine, ReadsFrameTimeDrawCallsAndQuality) {
  struct Case {
    float ms;
    int calls;
    int quality;
    const char* line;
  };
  // Milliseconds are rounded to one decimal: 16.67 becomes 16.7, 250.04 becomes 250.0, and zero
  // still prints its decimal.
  for (const Case& c : {Case{16.67f, 120, 3, "16.7 ms  120 draw calls  quality 3"},
                        Case{0, 0, 0, "0.0 ms  0 draw calls  quality 0"},
                        Case{250.04f, 4096, 5, "250.0 ms  4096 draw calls  quality 5"}})
    EXPECT_EQ(FrameStatsOverlay::Format(c.ms, c.calls, c.quality), c.line);
}

class FrameStats : public GameFixture {};

TEST_F(FrameStats, F3ShowsTheNumbersAndHidesThemAgain) {
  // Seeded before Boot so that the launch starts from these values; the level 4 set here is the
  // one expected at the end.
  SeedPrefs(PrefsDir(), [](Prefs& p) {
    p.SetInt("orvik_firstTime", 1);
    p.SetInt("orvik_QualityTested", 1);
    p.SetInt("orvik_qsLevel", 4);
    p.SetString("orvik_max_ad_content_rating", "MA");
  });
  Boot(AssetsDir() + "/levels/house.json");
  Frames(2);
  Text& text = Get<Text>("TextFrameStats");
  EXPECT_FALSE(text.Enabled());

  GetScene().Get<Input>()->Scripted().PressKey(Key::Stats);
  Frames(30);
  // An assertion, since the text checks below mean nothing while the overlay is hidden.
  ASSERT_TRUE(text.Enabled());
  const int quality = GetScene().Get<Renderer>()->GetQualityLevel();
  // Time and draw calls vary between runs, so only their form is matched, while the quality must
  // equal the renderer's. The whole string has to match: "16.7 ms  120 draw calls  quality 4"
  // passes.
  EXPECT_TRUE(std::regex_match(text.GetText(), std::regex(R"(\d+\.\d ms  \d+ draw calls  quality )" +
                                                           std::to_string(quality))))
      << text.GetText();
  // The match above would accept any level on which overlay and renderer agree; this ties it to
  // the seeded one.
  EXPECT_EQ(quality, 4);

  GetScene().Get<Input>()->Scripted().PressKey(Key::Stats);
  Frames(3);
  EXPECT_FALSE(text.Enabled());
}

}  // namespace
}  // namespace nl::test
