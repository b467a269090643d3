// The house's screens on phone, tablet and desktop shapes, in the usual and the left-handed layout:
// every widget of every layer lies inside the screen, the buttons shown together never overlap, the
// left-handed controls are the exact mirror image of the usual ones, and the task list keeps clear of
// its buttons in Russian, the language whose lines run longest.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/null/NullPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/movement/Controls.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/LanguageDialog.h"
#include "game/ui/LeftHandedLayout.h"
#include "tests/game/run/RunTestSupport.h"

namespace nl::test {
namespace {

const char* const kHouse = "assets/levels/house.json";

struct Shape {
  int width, height;
};
const Shape kShapes[] = {{1280, 720}, {1560, 720}, {2340, 1080}, {1920, 1080},
                         {1024, 768}, {960, 600},  {800, 480}};

std::string Name(const Shape& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0.5f && h > 0.5f;
}

bool IsAncestor(const SceneObject& a, const SceneObject& b) {
  for (const SceneObject* p = b.Parent(); p; p = p->Parent())
    if (p == &a) return true;
  return false;
}

// The layer object a widget belongs to, and the dialog group under it (an object without a rectangle
// that gathers a dialog's widgets), or the layer itself for its own widgets.
const SceneObject* GroupOf(const SceneObject& o) {
  const SceneObject* group = nullptr;
  for (const SceneObject* p = o.Parent(); p; p = p->Parent()) {
    if (p->GetComponent<Canvas>()) return group ? group : p;
    if (!p->GetComponent<RectTransform>()) group = p;
  }
  return group;
}

class LayoutTest : public GameFixture {
 protected:
  void Launch(const std::string& language = "en", bool leftHanded = false) {
    auto seed = [&](Prefs& p) {
      p.SetInt("orvik_QualityTested", 1);
      p.SetInt("orvik_firstTime", 1);
      p.SetInt("orvik_difficulty", 1);
      p.SetString("orvik_language", language);
      p.SetInt("orvik_leftHanded", leftHanded ? 1 : 0);
    };
    // A launch before this one saves its store as it ends: it must save these keys too.
    if (booted_) seed(GetScene().GetPrefs());
    SeedPrefs(PrefsDir(), seed);
    Boot(kHouse);
    booted_ = true;
    Frames(2);
  }
  // The UI takes the new screen at its next frame.
  void SetShape(const Shape& s) {
    GetScene().Get<NullPlatform>()->SetScreen(s.width, s.height);
    Frames(1);
    const Vec2 now = UiScreenSize(GetScene());
    ASSERT_EQ(now.x, s.width);
    ASSERT_EQ(now.y, s.height);
  }
  game::GameplayControls& Controls() { return Get<game::GameplayControls>("Internal"); }
  bool booted_ = false;

  // Every widget of every layer; below a clipping mask only the mask itself, and of a turned widget (a
  // sector of the wheel) only the unturned one it lies in, whose box is the one drawn.
  std::vector<SceneObject*> Widgets() {
    std::vector<SceneObject*> out;
    std::function<void(SceneObject&, bool)> walk = [&](SceneObject& o, bool clipped) {
      const Quat& q = o.GetTransform().LocalRotation();
      const bool turned = q.x != 0 || q.y != 0 || q.z != 0;
      if (!clipped && !turned && o.GetComponent<RectTransform>()) out.push_back(&o);
      const bool clips = clipped || turned || o.GetComponent<RectMask>() != nullptr;
      for (SceneObject* c : o.Children()) walk(*c, clips);
    };
    for (SceneObject* root : GetScene().Roots())
      if (root->GetComponent<Canvas>()) walk(*root, false);
    return out;
  }

  // A button a finger could press now: on a drawing layer, active, enabled and drawn. Backdrops that
  // cover the whole screen (a tap beside the wheel closes it) are left out.
  bool ShownButton(const SceneObject& o) {
    const Button* b = o.GetComponent<Button>();
    if (!b || !b->IsActiveAndEnabled()) return false;
    const UiLayout l = LayoutOf(o);
    if (!l.canvas || !l.canvas->Draws()) return false;
    bool drawn = false;
    for (const Graphic* g : o.GetComponents<Graphic>()) drawn |= g->IsActiveAndEnabled();
    if (!drawn) return false;
    const Vec2 screen = UiScreenSize(GetScene());
    const Rect r = l.ScreenBounds();
    return r.width * r.height < 0.9f * screen.x * screen.y;
  }

  // Pairs of buttons of one layer and one dialog that are shown at once and overlap; returns how many
  // buttons were shown.
  size_t ExpectNoShownButtonsOverlap(const std::string& state) {
    std::vector<SceneObject*> shown;
    for (SceneObject* o : Widgets())
      if (ShownButton(*o)) shown.push_back(o);
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const SceneObject &a = *shown[i], &b = *shown[j];
        if (GroupOf(a) != GroupOf(b) || IsAncestor(a, b) || IsAncestor(b, a)) continue;
        EXPECT_FALSE(Overlap(LayoutOf(a).ScreenBounds(), LayoutOf(b).ScreenBounds()))
            << state << ": " << a.Path() << " overlaps " << b.Path();
      }
    return shown.size();
  }
};

const bool kLayouts[] = {false, true};  // usual, left-handed
const char* LayoutName(bool left) { return left ? "left-handed" : "usual"; }

TEST_F(LayoutTest, EveryWidgetOfEveryLayerLiesInsideTheScreen) {
  for (const bool left : kLayouts) {
    Launch("en", left);
    SCOPED_TRACE(LayoutName(left));
    for (const Shape& s : kShapes) {
      SetShape(s);
      // A layer scales to the screen whenever it shows; lay the hidden ones out as they would show.
      for (SceneObject* root : GetScene().Roots())
        if (auto* c = root->GetComponent<Canvas>()) c->SetScaling(true);
      SCOPED_TRACE(Name(s));
      int checked = 0;
      for (SceneObject* o : Widgets()) {
        const Rect r = LayoutOf(*o).ScreenBounds();
        const float slack = 0.5f;
        EXPECT_TRUE(r.x >= -slack && r.y >= -slack && r.x + r.width <= s.width + slack &&
                    r.y + r.height <= s.height + slack)
            << o->Path() << " at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
        ++checked;
      }
      EXPECT_GT(checked, 200);
    }
  }
}

TEST_F(LayoutTest, WidgetsHoldOnToTheirCornersAndEdges) {
  // Measured in screen pixels from the edge each belongs to, the same at every shape of a given height
  // ratio; here simply: the pad stays at the bottom-left, pause and settings at the top-right, the trap
  // count at the right, Play at the right, the title at the top-left; the left-handed layout takes the
  // run's controls to the other side.
  struct Case {
    const char* widget;
    bool left, right, bottom, top;  // which edges it must stay near (within 30% of the screen)
    bool mirrors;                   // the left-handed layout takes it to the other side
  };
  const Case cases[] = {
      {"ControlBorderLeft", true, false, true, false, true}, {"ButtonQuitToMenu", false, true, false, true, true},
      {"ButtonSensitivity", false, true, false, true, true}, {"ButtonTrap", false, true, false, false, true},
      {"TextTrapCount", false, true, false, false, true},    {"ButtonOpen", false, true, true, false, true},
      {"ButtonPlay", false, true, true, false, false},       {"ButtonQuit", false, true, false, true, false},
      {"TextTitle", true, false, false, true, false},
  };
  for (const bool left : kLayouts) {
    Launch("en", left);
    for (const Shape& s : kShapes) {
      SetShape(s);
      SCOPED_TRACE(Name(s) + " " + LayoutName(left));
      for (Case c : cases) {
        if (left && c.mirrors) std::swap(c.left, c.right);
        const Rect r = LayoutOf(Obj(c.widget)).ScreenBounds();
        const float nearX = 0.3f * s.width, nearY = 0.3f * s.height;
        EXPECT_TRUE(!c.left || r.x < nearX) << c.widget << " left the left edge";
        EXPECT_TRUE(!c.right || r.x + r.width > s.width - nearX) << c.widget << " left the right edge";
        EXPECT_TRUE(!c.bottom || r.y < nearY) << c.widget << " left the bottom edge";
        EXPECT_TRUE(!c.top || r.y + r.height > s.height - nearY) << c.widget << " left the top edge";
      }
    }
  }
}

TEST_F(LayoutTest, TheLeftHandedControlsAreTheExactMirrorImageAtEveryShape) {
  // The same widgets and the pad's touch zones, measured in the usual layout and then, switched at
  // at once (as the settings toggle does), in the left-handed one: x mirrored, y and sizes unchanged.
  Launch();
  Get<game::GameplayControls>("Internal").OnPlayClick();
  Frames(2);
  auto& layout = Get<game::LeftHandedLayout>("Canvas");
  ASSERT_GE(layout.widgets.size(), 9u);
  auto& pad = GetTagged<game::Controls>("Internal");
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(Name(s));
    layout.Apply(false);
    SetShape(s);
    std::vector<Rect> usual;
    for (const ObjectRef& w : layout.widgets) usual.push_back(LayoutOf(*w.Get()).ScreenBounds());
    const Vec2 centre = pad.controllerCenter;
    const Rect virtualPad = GetScene().Get<Input>()->VirtualPadRect();
    layout.Apply(true);
    Frames(1);
    for (size_t i = 0; i < usual.size(); ++i) {
      const Rect m = LayoutOf(*layout.widgets[i].Get()).ScreenBounds();
      const Rect& u = usual[i];
      EXPECT_NEAR(m.x, s.width - (u.x + u.width), 0.01f) << layout.widgets[i].Get()->Path();
      EXPECT_NEAR(m.y, u.y, 0.01f) << layout.widgets[i].Get()->Path();
      EXPECT_NEAR(m.width, u.width, 0.01f) << layout.widgets[i].Get()->Path();
      EXPECT_NEAR(m.height, u.height, 0.01f) << layout.widgets[i].Get()->Path();
    }
    EXPECT_NEAR(pad.controllerCenter.x, s.width - centre.x, 0.01f);
    EXPECT_NEAR(pad.controllerCenter.y, centre.y, 0.01f);
    const Rect mirroredPad = GetScene().Get<Input>()->VirtualPadRect();
    EXPECT_NEAR(mirroredPad.x, s.width - (virtualPad.x + virtualPad.width), 0.01f);
    // The drawn pad and its touch zones stay together.
    const Rect drawn = LayoutOf(Obj("ControlBorderLeft")).ScreenBounds();
    EXPECT_NEAR(pad.arrowLeftWidthMin, drawn.x, 0.5f);
    EXPECT_NEAR(pad.arrowRightWidthMax, drawn.x + drawn.width, 0.5f);
    EXPECT_NEAR(pad.arrowDownHeightMin, drawn.y, 0.5f);
  }
  // Back to the usual layout: every widget where the level put it.
  layout.Apply(false);
  SetShape(kShapes[0]);
  EXPECT_NEAR(LayoutOf(Obj("ControlBorderLeft")).ScreenBounds().x, 0, 0.01f);
  EXPECT_NEAR(pad.arrowLeftWidthMin, 0, 0.01f);
}

TEST_F(LayoutTest, ButtonsShownTogetherNeverOverlap) {
  // The screens and dialogs a player reaches, each from a fresh launch, with what it shows.
  struct State {
    const char* name;
    std::function<void()> enter;
  };
  auto& c = *this;
  const std::vector<State> states = {
      {"menu", [] {}},
      {"settings", [&] { c.Controls().ShowDialogSettings(); }},
      {"more settings", [&] {
         c.Controls().ShowDialogSettings();
         c.Controls().ShowSettingsMore();
       }},
      {"keys", [&] {
         c.Controls().ShowDialogSettings();
         c.Controls().ShowDialogKeys();
       }},
      {"quality", [&] { c.Controls().ShowQuality(); }},
      {"language", [&] { game::ShowDialogTranslate(c.GetScene()); }},
      {"difficulty", [&] { c.Controls().ShowDialogDifficulty(); }},
      {"more games", [&] { c.Controls().OnClickMoreGames(); }},
      {"wheel", [&] { c.Controls().ShowWheelDialog(); }},
      {"watch ad", [&] { c.Controls().ShowDialogWatchAd(); }},
      {"rate", [&] { c.Controls().ShowDialogRate(); }},
      {"quit", [&] { c.Controls().ShowQuitDialog(); }},
      {"age", [&] { c.Controls().ShowDialogAge(); }},
      {"invalid year", [&] { c.Controls().ShowInvalidYear(); }},
      {"consent", [&] { c.Controls().ShowDialogEuConsent(); }},
      {"task list", [&] { c.Controls().ShowTask(); }},
      {"run", [&] { c.Controls().OnPlayClick(); }},
      {"crouch and prompts", [&] {
         c.Controls().OnPlayClick();
         c.Controls().ShowCrouch();
       }},
      {"quit to menu", [&] {
         c.Controls().OnPlayClick();
         c.Controls().ShowQuitDialogMenu();
       }},
      {"sensitivity", [&] {
         c.Controls().OnPlayClick();
         c.Controls().OnClickSensitivity();
       }},
      {"note", [&] {
         c.Controls().OnPlayClick();
         c.Controls().ShowPopierelis();
       }},
      {"keypad", [&] {
         c.Controls().OnPlayClick();
         c.Controls().ShowSeifasCode();
       }},
      {"unlock", [&] {
         c.Controls().OnPlayClick();
         c.Controls().ShowUnlock();
       }},
      {"success", [&] {
         c.Controls().OnPlayClick();
         c.Controls().ShowSucess();
       }},
      {"failure", [&] {
         c.Controls().OnPlayClick();
         c.Controls().ShowFail();
       }},
  };
  for (const bool left : kLayouts)
    for (const State& st : states) {
      Launch("en", left);
      st.enter();
      Frames(2);
      for (const Shape& s : kShapes) {
        SetShape(s);
        const std::string name = std::string(st.name) + " (" + LayoutName(left) + ")";
        const size_t shown = ExpectNoShownButtonsOverlap(name + " at " + Name(s));
        EXPECT_GE(shown, 1u) << name << ": the state shows its buttons";
      }
    }
  // Dialogs are groups of widgets shown as a whole: none of their buttons overlap, whichever handler
  // shows them.
  for (const Shape& s : kShapes) {
    SetShape(s);
    std::vector<SceneObject*> buttons;
    for (SceneObject* o : Widgets())
      if (o->GetComponent<Button>() && GroupOf(*o) && !GroupOf(*o)->GetComponent<Canvas>()) buttons.push_back(o);
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        const SceneObject &a = *buttons[i], &b = *buttons[j];
        if (GroupOf(a) != GroupOf(b) || IsAncestor(a, b) || IsAncestor(b, a)) continue;
        const Rect ra = LayoutOf(a).ScreenBounds(), rb = LayoutOf(b).ScreenBounds();
        if (ra.width * ra.height >= 0.9f * s.width * s.height || rb.width * rb.height >= 0.9f * s.width * s.height)
          continue;
        EXPECT_FALSE(Overlap(ra, rb)) << Name(s) << ": " << a.Path() << " overlaps " << b.Path();
      }
  }
}

TEST_F(LayoutTest, TheRussianTaskListKeepsClearOfPlayAndTheBackArrow) {
  Launch("ru");
  Get<game::GameplayControls>("Internal").ShowTask();
  Frames(2);
  for (const Shape& s : kShapes) {
    SetShape(s);
    SCOPED_TRACE(Name(s));
    const Rect play = LayoutOf(Obj("ButtonTaskPlay")).ScreenBounds();
    const Rect back = LayoutOf(Obj("ButtonTaskBack")).ScreenBounds();
    for (int i = 1; i <= 5; ++i) {
      const std::string line = "TextTask" + std::to_string(i);
      const Text& t = Get<Text>(line);
      EXPECT_FALSE(t.GetText().empty()) << line;
      EXPECT_TRUE(t.Fits()) << line << " runs out of its box: " << t.GetText();
      const Rect r = LayoutOf(Obj(line)).ScreenBounds();
      EXPECT_FALSE(Overlap(r, play)) << line << " runs under Play";
      EXPECT_FALSE(Overlap(r, back)) << line << " runs under the back arrow";
    }
    for (const char* badge : {"TaskBullet5", "TaskNumber5"})
      EXPECT_FALSE(Overlap(LayoutOf(Obj(badge)).ScreenBounds(), back)) << "the back arrow covers " << badge;
  }
}

}  // namespace
}  // namespace nl::test
