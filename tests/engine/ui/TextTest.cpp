/*
 * Checks text at two levels. The FontsTest cases use a font set from MakeFonts directly, with no
 * scene, for glyph coverage, measuring, wrapping and the cache of strings. The TextWidgetTest
 * cases load Text widgets into a canvas and check fitting, scaling and alignment, partly through
 * the draw commands. Measure and Render must agree on sizes, since layout relies on the one and
 * drawing on the other.
 */
#include "tests/engine/ui/UiFixture.h"

namespace nl::test {
namespace {

// The one font must draw every script the game's nine languages use.
TEST(FontsTest, OneFontCoversLatinCyrillicJapaneseKoreanAndTheNoBreakSpace) {
  auto fonts = MakeFonts();
  ASSERT_TRUE(fonts->Available()) << fonts->Error();
  for (const char* s : {"Quit the game?", "Êtes-vous sûr ?", "Вы уверены, что хотите выйти?", "メインメニューに戻りますか？",
                        "時間", "메인 메뉴로 종료하시겠어요?", "¿Salir al menú principal?"})
    EXPECT_TRUE(fonts->HasGlyphs(s)) << s;
  EXPECT_FALSE(fonts->HasGlyphs("\xF0\x9F\x98\x80"));  // an emoji: no glyph, no fallback
  EXPECT_FALSE(fonts->HasGlyphs("\xE2\x82\xBD"));      // the rouble sign
}

TEST(FontsTest, MeasuringNeedsNoWindowAndMatchesWhatIsRendered) {
  auto fonts = MakeFonts();
  Vec2 small = fonts->Measure("Quality: Beautiful", 24);
  Vec2 big = fonts->Measure("Quality: Beautiful", 48);
  EXPECT_GT(small.x, 100);
  // Twice the font size need not give exactly twice the width in pixels, hence the wide tolerance.
  EXPECT_NEAR(big.x / small.x, 2, 0.15);
  EXPECT_EQ(fonts->Measure("", 24), (Vec2{0, 0}));
  const TextBitmap* bm = fonts->Render({"Quality: Beautiful", 24});
  ASSERT_TRUE(bm);
  EXPECT_EQ(Vec2(static_cast<float>(bm->width), static_cast<float>(bm->height)), small);
  // The size alone would also match a blank bitmap; a nearly opaque pixel shows that glyphs were
  // really drawn.
  EXPECT_TRUE(std::any_of(bm->alpha.begin(), bm->alpha.end(), [](uint8_t a) { return a > 200; }));
}

TEST(FontsTest, WrappingBreaksAtSpacesButNeverAtANoBreakSpace) {
  auto fonts = MakeFonts();
  int line = fonts->LineHeight(24);
  // The French quit question: no-break spaces everywhere except between "que" and "vouloir".
  const std::string nb = "\xC2\xA0";
  std::string french = "Êtes-vous" + nb + "sûr" + nb + "de" + nb + "que vouloir" + nb + "quitter" + nb + "au" + nb + "menu" +
                       nb + "principal" + nb + "?";
  Vec2 one = fonts->Measure(french, 24);
  EXPECT_NEAR(one.y, line, 2);
  // Three quarters of the full width is too narrow for one line, yet wide enough for the longer
  // part, from "vouloir" on, which has about 35 of the 56 characters. The one allowed break is
  // therefore enough.
  Vec2 wrapped = fonts->Measure(french, 24, static_cast<int>(one.x * 0.75f));
  EXPECT_NEAR(wrapped.y, 2 * line, 4);  // exactly one break, at the only ordinary space
  Vec2 plain = fonts->Measure("Are you sure you want to quit to the main menu?", 24, 150);
  EXPECT_GT(plain.y, 3 * line - 4);
  // The width after wrapping must stay within the limit of 150 pixels that was passed in.
  EXPECT_LE(plain.x, 150);
  // Japanese breaks between characters.
  Vec2 jp = fonts->Measure("メインメニューに戻りますか？", 24, 100);
  EXPECT_GT(jp.y, 2 * line - 4);
}

TEST(FontsTest, TheStringCacheIsEvictedByBytes) {
  auto fonts = MakeFonts();
  fonts->SetCacheLimit(64 * 1024);
  const Vec2 first = fonts->Measure("Prize 0", 48);
  ASSERT_GT(first.x, 0);
  // The first pass renders "Prize 0" itself, and the 39 longer strings after it push the cache
  // over its limit. Fewer than 40 strings left at the end shows that some were evicted.
  for (int i = 0; i < 40; ++i) fonts->Render({"Prize " + std::to_string(i * 100), 48});
  EXPECT_LE(fonts->CachedBytes(), 64u * 1024);
  EXPECT_GT(fonts->CachedStrings(), 0u);
  EXPECT_LT(fonts->CachedStrings(), 40u);
  // An evicted string is measured and drawn at the size it had before, and at the size a fresh cache
  // gives it.
  EXPECT_EQ(fonts->Measure("Prize 0", 48), first);
  const TextBitmap* again = fonts->Render({"Prize 0", 48});
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Vec2(static_cast<float>(again->width), static_cast<float>(again->height)), first);
  EXPECT_EQ(MakeFonts()->Measure("Prize 0", 48), first);
  // Different strings must not be given each other's size, even after entries have been evicted
  // and made again.
  EXPECT_NE(fonts->Measure("Prize 0", 48), fonts->Measure("Prize 1000", 48));
}

class TextWidgetTest : public UiFixture {};

TEST_F(TextWidgetTest, LabelsReportWhetherTheyFitAndBestFitShrinksThemUntilTheyDo) {
  Load(R"(
    {"name": "Hud", "components": {"Canvas": {}}, "children": [
      {"name": "TextQuit", "components": {)" + Rect_(640, 360, 300, 60) + R"(,
        "Text": {"text": "Quit the game?", "fontSize": 32, "alignment": "middleCenter"}}},
      {"name": "TextLong", "components": {)" + Rect_(640, 200, 200, 60) + R"(,
        "Text": {"text": "Вы уверены, что хотите выйти?", "fontSize": 32}}},
      {"name": "TextFitted", "components": {)" + Rect_(640, 100, 200, 60) + R"(,
        "Text": {"text": "Вы уверены, что хотите выйти?", "fontSize": 32, "bestFit": true, "minFontSize": 8}}}
    ]}
  )");
  EXPECT_TRUE(Get<Text>("TextQuit")->Fits());
  EXPECT_FALSE(Get<Text>("TextLong")->Fits());
  // Same text and box as "TextLong", which does not fit at size 32. Best fit may go down to 8, so
  // the size found must lie from 8 up to just below 32.
  Text* fitted = Get<Text>("TextFitted");
  EXPECT_TRUE(fitted->Fits());
  EXPECT_LT(fitted->FittedFontSize(), 32);
  EXPECT_GE(fitted->FittedFontSize(), 8);
  Vec2 pref = Get<Text>("TextQuit")->PreferredSize();
  EXPECT_LE(pref.x, 300);
  EXPECT_GT(pref.x, 100);

  // Drawn centred in its rectangle, at the layer's scale.
  ui->SetScreenSize({1920, 1080});
  Frame();
  const UiDrawCommand* cmd = Drawn("TextQuit", UiDrawCommand::Kind::Text);
  ASSERT_TRUE(cmd);
  // Text is made at its final pixel size and not stretched afterwards: 32 units x 1.5 = 48 pixels.
  EXPECT_EQ(cmd->text.pixelSize, 48);
  Rect r = cmd->Bounds();
  EXPECT_NEAR(r.x + r.width / 2, 960, 1);
  EXPECT_NEAR(r.y + r.height / 2, 540, 1);
  // The quad is as wide as the text itself, not as the rectangle, which is 300 x 1.5 = 450 pixels
  // wide.
  EXPECT_NEAR(r.width, cmd->textPixels.x, 0.01);
}

TEST_F(TextWidgetTest, AlignmentPlacesTheTextInsideItsRectangle) {
  Load(R"(
    {"name": "Hud", "components": {"Canvas": {}}, "children": [
      {"name": "UL", "components": {)" + Rect_(640, 360, 400, 200) + R"(, "Text": {"text": "Time", "alignment": "upperLeft"}}},
      {"name": "LR", "components": {)" + Rect_(640, 360, 400, 200) + R"(, "Text": {"text": "Time", "alignment": "lowerRight"}}}
    ]}
  )");
  Frame();
  Rect ul = Drawn("UL", UiDrawCommand::Kind::Text)->Bounds();
  Rect lr = Drawn("LR", UiDrawCommand::Kind::Text)->Bounds();
  // Both rectangles span x 440 to 840 and y 260 to 460. With y up, the upper left text touches 440
  // and 460, and the lower right one touches 840 and 260.
  EXPECT_NEAR(ul.x, 440, 0.01);
  EXPECT_NEAR(ul.y + ul.height, 460, 0.01);
  EXPECT_NEAR(lr.x + lr.width, 840, 0.01);
  EXPECT_NEAR(lr.y, 260, 0.01);
}

}  // namespace
}  // namespace nl::test
