// Sound captions on the house: the sector of a sound around the view, scripted sounds at known places
// around the gameplay camera (caption, arrow, floor, fading after the sound), the setting that keeps
// them off, a real door's sound captioned from where the door is, and the stack keeping clear of the
// run's buttons on every screen shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/null/NullPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/captions/SoundCaptions.h"
#include "game/house/Door.h"
#include "game/text/TextCatalogue.h"
#include "tests/game/run/EscapeFixture.h"

namespace nl::test {
namespace {

using game::SoundCaptions;
namespace sounds = game::sounds;

TEST(CaptionSector, EightSectorsClockwiseFromAheadWhateverTheHeading) {
  struct Case {
    Vec3 offset;  // from the eye, in the view's own axes: x right, z ahead
    int sector;
  };
  const Case cases[] = {{{0, 0, 5}, 0},  {{3, 0, 3}, 1},   {{5, 0, 0}, 2},  {{3, 0, -3}, 3},
                        {{0, 0, -5}, 4}, {{-3, 0, -3}, 5}, {{-5, 0, 0}, 6}, {{-3, 0, 3}, 7},
                        // the height of a sound does not turn the arrow; the edges of a sector round
                        {{0, 4, 5}, 0},  {{1.9f, 0, 5}, 0}, {{2.3f, 0, 5}, 1}, {{-2.3f, 0, 5}, 7},
                        {{0, -3, 0}, 0}};
  const Vec3 eye{2, 1.6f, -4};
  for (float heading : {0.0f, 90.0f, 215.0f}) {
    const Quat turn = Quat::FromEuler(0, heading, 0);
    const Vec3 forward = turn * Vec3::Forward();
    const Vec3 right = turn * Vec3::Right();
    for (const Case& c : cases) {
      const Vec3 source = eye + right * c.offset.x + Vec3{0, c.offset.y, 0} + forward * c.offset.z;
      EXPECT_EQ(SoundCaptions::Sector(eye, forward, right, source), c.sector)
          << "heading " << heading << " offset " << c.offset.x << "," << c.offset.y << "," << c.offset.z;
    }
  }
}

TEST(CaptionTexts, FloorPhrasesHoldTheCaptionInEveryLanguage) {
  const game::TextCatalogue& cat = game::TextCatalogue::BuiltIn();
  for (const char* key : {"captionUpstairs", "captionDownstairs", "qualityLoweredText"}) {
    const auto k = cat.KeyIndex(key);
    ASSERT_TRUE(k) << key;
    for (size_t l = 0; l < cat.Languages().size(); ++l)
      EXPECT_NE(cat.Value(*k, l).find("{0}"), std::string::npos) << key << " " << cat.Languages()[l].code;
  }
}

class Captions : public EscapeFixture {
 protected:
  void LaunchWithCaptions(bool on) {
    SeedPrefs(PrefsDir(), [&](Prefs& p) {
      p.SetInt("orvik_QualityTested", 1);
      p.SetInt("orvik_firstTime", 1);
      p.SetInt("orvik_difficulty", 0);  // no ghost: only the scripted sounds are heard
      if (on) p.SetInt("orvik_captions", 1);
    });
    Boot(kHouseLevel);
    Frames(3);
    Play();
    Seconds(1);
  }
  SoundCaptions& Stack() { return Get<SoundCaptions>("Internal"); }
  Transform& Eye() { return GetScene().FindWithTag("MainCamera")->GetTransform(); }
  // A place around the gameplay camera: `right` and `ahead` metres on the floor plane, at height `y`.
  Vec3 Around(float right, float ahead, float y) {
    Vec3 p = Eye().Position() + Eye().Right() * right + Eye().Forward() * ahead;
    p.y = y;
    return p;
  }
  // The row showing `caption` exactly, or -1.
  int RowOf(const std::string& caption) {
    const auto& shown = Stack().shown;
    const auto it = std::find(shown.begin(), shown.end(), caption);
    return it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
  }
};

TEST_F(Captions, ScriptedSoundsShowTheirCaptionArrowAndFloorThenFade) {
  LaunchWithCaptions(true);
  const float here = Eye().Position().y;  // the player starts upstairs
  ASSERT_GT(here, 2.0f);
  struct Case {
    std::string_view sound;
    float right, ahead, y;
    std::string caption;
    int sector;
  };
  const Case cases[] = {
      {sounds::kDoorOpens, 0, 4, here, "Door opens", 0},
      {sounds::kDrawer, 3, -3, here, "Drawer slides", 3},
      {sounds::kDoorCloses, -2, 2, 0.0f, "Door closes, downstairs", 7},
  };
  for (const Case& c : cases) SoundCaptions::Announce(GetScene(), c.sound, Around(c.right, c.ahead, c.y), 0.5f);
  Frames(1);
  for (const Case& c : cases) {
    const int row = RowOf(c.caption);
    ASSERT_GE(row, 0) << c.caption;
    EXPECT_EQ(Stack().shownSectors[static_cast<size_t>(row)], c.sector) << c.caption;
    const std::string n = std::to_string(row);
    EXPECT_TRUE(TextShown("CaptionText" + n));
    EXPECT_EQ(TextOf("CaptionText" + n), c.caption);
    EXPECT_TRUE(ImageShown("CaptionArrow" + n));
    // the arrow sprite points ahead; it is turned clockwise by 45 degrees a sector
    const Vec3 up = Obj("CaptionArrow" + n).GetTransform().LocalRotation() * Vec3{0, 1, 0};
    const float turned = std::atan2(up.x, up.y) * 180.0f / 3.14159265f;
    EXPECT_NEAR(std::fmod(turned + 360.0f, 360.0f), 45.0f * static_cast<float>(c.sector), 0.5f) << c.caption;
  }
  EXPECT_EQ(RowOf("Door closes, downstairs"), 0) << "the newest caption goes on top";
  // A caption stays at least its shortest time, then fades within fadeSeconds and its row empties.
  Seconds(Stack().shortestSeconds - 0.2f);
  EXPECT_GE(RowOf("Door opens"), 0);
  EXPECT_FLOAT_EQ(Stack().shownAlpha[static_cast<size_t>(RowOf("Door opens"))], 1.0f);
  Seconds(0.2f + Stack().fadeSeconds / 2);
  ASSERT_GE(RowOf("Door opens"), 0);
  const float half = Stack().shownAlpha[static_cast<size_t>(RowOf("Door opens"))];
  EXPECT_GT(half, 0.2f);
  EXPECT_LT(half, 0.8f);
  Seconds(Stack().fadeSeconds);
  EXPECT_EQ(RowOf("Door opens"), -1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(TextShown("CaptionText" + std::to_string(i)));

  // A fourth sound while three show goes on top; the oldest waits below the stack.
  for (const Case& c : cases) SoundCaptions::Announce(GetScene(), c.sound, Around(c.right, c.ahead, c.y), 0.5f);
  SoundCaptions::Announce(GetScene(), sounds::kTrapSprings, Around(-4, 0, here), 0.5f);
  Frames(1);
  EXPECT_EQ(RowOf("Trap snaps shut"), 0);
  EXPECT_EQ(Stack().shownSectors[0], 6);
  EXPECT_EQ(RowOf("Door opens"), -1);
  EXPECT_EQ(RowOf("Drawer slides"), 2);
}

TEST_F(Captions, ASoundThatGoesOnKeepsItsRowAndFollowsItsSource) {
  LaunchWithCaptions(true);
  const float here = Eye().Position().y;
  SoundCaptions::Announce(GetScene(), sounds::kNearby, Around(0, 5, here), 0);
  Frames(1);
  SoundCaptions::Announce(GetScene(), sounds::kDoorOpens, Around(0, 5, here), 0);
  // a loop reports every frame it sounds: for longer than the shortest time, from a place that moves
  for (int i = 0; i < 240; ++i) {
    SoundCaptions::Announce(GetScene(), sounds::kNearby, Around(5, 0, i < 120 ? here : 0.0f), 0);
    Frames(1);
  }
  ASSERT_EQ(RowOf("Door opens"), -1) << "the door's caption has gone";
  EXPECT_EQ(RowOf("Ghost nearby, downstairs"), 0);
  EXPECT_EQ(Stack().shownSectors[0], 2);
  EXPECT_EQ(std::count(Stack().shown.begin(), Stack().shown.end(), "Ghost nearby, downstairs") +
                std::count(Stack().shown.begin(), Stack().shown.end(), "Ghost nearby"),
            1)
      << "one row per kind of sound";
}

TEST_F(Captions, OffByDefaultAndOffMeansNothingShows) {
  LaunchWithCaptions(false);
  SoundCaptions::Announce(GetScene(), sounds::kDoorOpens, Around(0, 4, 0), 2);
  Frames(2);
  EXPECT_FALSE(Stack().captionsOn);
  EXPECT_EQ(RowOf("Door opens, downstairs"), -1);
  EXPECT_FALSE(TextShown("CaptionText0"));
  // switched off while a caption shows: it goes at once
  GetScene().GetPrefs().SetInt("orvik_captions", 1);
  SoundCaptions::Announce(GetScene(), sounds::kDoorOpens, Around(0, 4, 0), 2);
  Frames(1);
  ASSERT_GE(RowOf("Door opens, downstairs"), 0);
  GetScene().GetPrefs().SetInt("orvik_captions", 0);
  Frames(1);
  EXPECT_EQ(RowOf("Door opens, downstairs"), -1);
  EXPECT_FALSE(TextShown("CaptionText0"));
}

TEST_F(Captions, ARealDoorIsCaptionedFromWhereItIs) {
  LaunchWithCaptions(true);
  // the nearest room door to the player, opened as the player would
  game::Door* nearest = nullptr;
  float best = 1e9f;
  for (SceneObject* o : GetScene().FindAllWithTag("door")) {
    const float d = Distance(o->GetTransform().Position(), Eye().Position());
    if (d < best && o->GetComponent<game::Door>()) best = d, nearest = o->GetComponent<game::Door>();
  }
  ASSERT_NE(nearest, nullptr);
  const Vec3 at = nearest->Object().GetTransform().Position();
  const int sector = SoundCaptions::Sector(Eye().Position(), Eye().Forward(), Eye().Right(), at);
  const bool upstairs = at.y > 0.5f;
  nearest->OpenCloseDoor();
  Frames(1);
  const std::string caption = upstairs ? "Door opens" : "Door opens, downstairs";
  ASSERT_EQ(RowOf(caption), 0) << Stack().shown[0];
  EXPECT_EQ(Stack().shownSectors[0], sector);
}

TEST_F(Captions, TheStackKeepsClearOfTheRunsButtonsOnEveryScreenShape) {
  LaunchWithCaptions(true);
  for (std::string_view sound : {sounds::kDoorOpens, sounds::kDrawer, sounds::kTrapSprings, sounds::kChase})
    SoundCaptions::Announce(GetScene(), sound, Around(0, 3, 0), 5);
  Frames(1);
  const int shapes[][2] = {{1280, 720}, {1560, 720}, {2340, 1080}, {1920, 1080}, {1024, 768}, {960, 600}, {800, 480}};
  for (const auto& s : shapes) {
    GetScene().Get<NullPlatform>()->SetScreen(s[0], s[1]);
    Frames(1);
    SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]));
    const Rect stack = LayoutOf(Obj("CaptionStack")).ScreenBounds();
    EXPECT_GE(stack.x, 0);
    EXPECT_GE(stack.y, 0);
    EXPECT_LE(stack.x + stack.width, static_cast<float>(s[0]));
    EXPECT_LE(stack.y + stack.height, static_cast<float>(s[1]));
    // every button of the run's screen, shown now or not (Open, Hide and the hold buttons come and go)
    for (SceneObject* o : Obj("Canvas").Children()) {
      if (!o->GetComponent<Button>() && o->Name().rfind("Atrakinimas", 0) != 0 &&
          o->Name().rfind("SpastoStatymas", 0) != 0)
        continue;
      std::vector<SceneObject*> buttons;
      if (o->GetComponent<Button>()) buttons.push_back(o);
      for (SceneObject* c : o->Children())
        if (c->GetComponent<Button>()) buttons.push_back(c);
      for (SceneObject* b : buttons) {
        const Rect r = LayoutOf(*b).ScreenBounds();
        const bool apart = r.x >= stack.x + stack.width || stack.x >= r.x + r.width || r.y >= stack.y + stack.height ||
                           stack.y >= r.y + r.height;
        EXPECT_TRUE(apart) << b->Name();
      }
    }
  }
}

}  // namespace
}  // namespace nl::test
