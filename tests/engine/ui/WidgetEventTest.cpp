/*
 * Drives buttons, toggles, sliders and an input field with scripted fingers and keys, and checks
 * which events fire and in what order. Each fixture's SetUp loads one canvas whose widget events
 * call Recorder.Record on the Log object, so Calls() lists them as strings in firing order. The
 * tests queue input, run a frame and only then read the result, because the frame is what carries
 * input to the widgets. Touch points are worked out from the centres and sizes given to Rect_.
 */
#include "engine/input/scripted/InputScript.h"
#include "tests/engine/ui/UiFixture.h"

namespace nl::test {
namespace {

using Names = std::vector<std::string>;

// ButtonUnlock spans x 200 to 400 and y 150 to 250 and records press, release and click.
// ButtonOther spans x 700 to 900 and records only its click. The tests use x = 600 as a place on
// neither. The label is a raycast target, so a finger at the centre can land on the text and must
// still reach the button above it in the hierarchy.
class ButtonTest : public UiFixture {
 protected:
  void SetUp() override {
    Load(R"(
      {"name": "Hud", "components": {"Canvas": {}}, "children": [
        {"name": "ButtonUnlock", "components": {)" + Rect_(300, 200, 200, 100) + R"(, "Image": {},
          "Button": {"onPress": )" + Record("press") + R"(, "onRelease": )" + Record("release") +
         R"(, "onClick": )" + Record("click") + R"(}},
          "children": [{"name": "TextUnlock", "components": {"Text": {"text": "HOLD", "raycastTarget": true}}}]},
        {"name": "ButtonOther", "components": {)" + Rect_(800, 200, 200, 100) + R"(, "Image": {},
          "Button": {"onClick": )" + Record("other") + R"(}}}
      ]}
    )");
  }
};

TEST_F(ButtonTest, PressReleaseAndClickFireInThatOrderAtTheRightFrames) {
  Fingers().Down(0, {300, 200});
  Frame();
  EXPECT_EQ(Calls(), (Names{"press"}));
  EXPECT_TRUE(Get<Button>("ButtonUnlock")->IsPressed());
  Frame(30);  // holding fires nothing more
  EXPECT_EQ(Calls(), (Names{"press"}));
  Fingers().Up(0);
  Frame();
  // Release and click arrive in the same frame as the lift, release first.
  EXPECT_EQ(Calls(), (Names{"press", "release", "click"}));
  EXPECT_FALSE(Get<Button>("ButtonUnlock")->IsPressed());
}

TEST_F(ButtonTest, TheCasesOfAFingerOnAButton) {
  // One finger action. The position is unused for Cancel, which is why that row leaves it empty.
  struct Step {
    enum What { Down, Move, Up, Cancel } what;
    Vec2 at;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Names calls;
  };
  // The outcome depends on where the finger went down and where it lifts, not on the path between:
  // x = 600 in the middle of a drag does no harm, but at the end it costs the click.
  const Case cases[] = {
      {"a tap on its label reaches the button", {{Step::Down, {300, 200}}, {Step::Up, {300, 200}}}, {"press", "release", "click"}},
      {"sliding off before lifting releases without a click",
       {{Step::Down, {300, 200}}, {Step::Move, {600, 200}}, {Step::Up, {600, 200}}}, {"press", "release"}},
      {"sliding off and back still clicks",
       {{Step::Down, {250, 200}}, {Step::Move, {600, 200}}, {Step::Move, {350, 220}}, {Step::Up, {350, 220}}},
       {"press", "release", "click"}},
      {"a cancelled finger releases without a click", {{Step::Down, {300, 200}}, {Step::Cancel, {}}}, {"press", "release"}},
      {"a finger sliding onto a button does not press it", {{Step::Down, {600, 200}}, {Step::Move, {300, 200}}, {Step::Up, {300, 200}}}, {}},
      {"lifting over another button clicks neither",
       {{Step::Down, {300, 200}}, {Step::Move, {800, 200}}, {Step::Up, {800, 200}}}, {"press", "release"}},
  };
  for (const Case& c : cases) {
    // The rows share one scene and one Recorder, so calls left from the previous row would be
    // counted in this one.
    Calls().clear();
    for (const Step& s : c.steps) {
      if (s.what == Step::Down) Fingers().Down(0, s.at);
      if (s.what == Step::Move) Fingers().Move(0, s.at);
      if (s.what == Step::Up) Fingers().Up(0, s.at);
      if (s.what == Step::Cancel) Fingers().Cancel(0);
      // A frame for each step, so that a move is seen on its own and not merged with the press or
      // the lift.
      Frame();
    }
    // One more frame after the last step, so an event that came late would show up as an extra
    // call.
    Frame();
    EXPECT_EQ(Calls(), c.calls) << c.name;
  }
}

TEST_F(ButtonTest, ANonInteractableButtonTakesNoPressButStillStopsTheTouch) {
  Get<Button>("ButtonUnlock")->SetInteractable(false);
  EXPECT_EQ(Get<Image>("ButtonUnlock")->Tint(), Get<Button>("ButtonUnlock")->disabledColor);
  Tap({300, 200});
  EXPECT_TRUE(Calls().empty());
  // The hit test still finds the button, so a touch there is taken by it and does not pass to
  // something behind.
  EXPECT_EQ(ui->SelectableAt({300, 200}), Get<Button>("ButtonUnlock"));

  // Made interactable again first, so that being disabled is the only reason left for the second
  // tap to fire nothing.
  Get<Button>("ButtonUnlock")->SetInteractable(true);
  Get<Button>("ButtonUnlock")->SetEnabled(false);  // a disabled button is no widget: its image is hit, nothing fires
  Tap({300, 200});
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ButtonTest, AHoldAlwaysEndsWithAReleaseEvenIfTheButtonWasHiddenMeanwhile) {
  Fingers().Down(0, {300, 200});
  Frame();
  // Both the button and its image go off while the finger is down, so nothing is left to hit at
  // the lift. The release must come from the remembered press; the click, which needs the finger
  // over the button, does not come.
  Get<Button>("ButtonUnlock")->SetEnabled(false);
  Get<Image>("ButtonUnlock")->SetEnabled(false);
  Fingers().Up(0);
  Frame();
  EXPECT_EQ(Calls(), (Names{"press", "release"}));
}

TEST_F(ButtonTest, TwoFingersPressTwoButtonsIndependently) {
  Fingers().Down(0, {300, 200});
  Fingers().Down(1, {800, 200});
  Frame();
  Fingers().Up(1);
  Frame();
  Fingers().Up(0);
  Frame();
  // Finger 1 lifts first, so the other button's click falls between the press and the release of
  // the one still held. ButtonOther has no press or release bound, hence its single entry.
  EXPECT_EQ(Calls(), (Names{"press", "other", "release", "click"}));
}

TEST_F(ButtonTest, PressedAndHoveredButtonsAreTinted) {
  Button* b = Get<Button>("ButtonUnlock");
  Image* img = Get<Image>("ButtonUnlock");
  EXPECT_EQ(img->Tint(), b->normalColor);
  Fingers().Down(0, {300, 200});
  Frame();
  EXPECT_EQ(img->Tint(), b->pressedColor);
  ASSERT_TRUE(Drawn("ButtonUnlock"));
  // The tint is read from the recorded draw command as well as from the Image, to show that it
  // reaches what is drawn.
  EXPECT_EQ(Drawn("ButtonUnlock")->color, b->pressedColor);
  Fingers().Up(0);
  Frame();
  EXPECT_EQ(img->Tint(), b->normalColor);
  // A hover has no finger down: it highlights the button without pressing it.
  Fingers().Hover({310, 210});
  Frame();
  EXPECT_EQ(img->Tint(), b->highlightedColor);
}

TEST_F(ButtonTest, KeyboardAndPadFingersNeverPressWidgets) {
  // The rect is a corner and a size: x 200 to 400, y 150 to 250, exactly the button's area.
  input->SetVirtualPadRect({200, 150, 200, 100});  // right over ButtonUnlock
  Fingers().KeyDown(Key::Up);
  Frame();
  // Proves that the key did produce a touch. Without this the empty call list below would also
  // hold if the pad had done nothing.
  ASSERT_EQ(input->TouchCount(), 1);
  Fingers().KeyUp(Key::Up);
  Frame(2);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ButtonTest, ScriptedClicksTapTheNamedWidgetOrSayWhyTheyCannot) {
  InputScript script;
  // ParseInputScript returns an error or nothing, so false means it parsed. The names are not
  // checked here: Hud and Nope are reported only once the script plays.
  ASSERT_FALSE(ParseInputScript("0.0 click ButtonUnlock\n0.1 click TextUnlock\n0.2 click Hud\n0.3 click Nope\n",
                                "session.txt", script));
  input->PlayScript(std::make_unique<InputScriptPlayer>(std::move(script)));
  // Thirty frames are half a second, enough to pass the last command at 0.3 and finish its tap.
  Frame(30);
  // Two full sets: clicking TextUnlock by name lands on the label and so works the button it
  // belongs to.
  EXPECT_EQ(Calls(), (Names{"press", "release", "click", "press", "release", "click"}));
  const auto& errors = input->Script()->Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "session.txt:3: click Hud: \"Hud\" is not a button or other widget");
  EXPECT_EQ(errors[1], "session.txt:4: click Nope: no object named \"Nope\"");

  // Covered by a dialog: the tap happens, lands on the dialog, and the script says so.
  Load(R"({"name": "Popup", "components": {"Canvas": {"sortOrder": 1}}, "children": [
           {"name": "DialogQuit", "components": {)" + Rect_(300, 200, 400, 300) + R"(, "Image": {}}}]})");
  WidgetLocation where = ui->Locate("ButtonUnlock");
  // Position and error are both set: the tap can be made, but it would land elsewhere. Popup's
  // sortOrder of 1 puts it over Hud, and the dialog spans x 100 to 500 and y 50 to 350, covering
  // the whole button.
  ASSERT_TRUE(where.position);
  EXPECT_EQ(where.error, "a tap at its centre lands on \"DialogQuit\"");
}

// The Toggle and Slider objects have no Image of their own, so a finger lands on a child's image
// and the widget above it takes the press. The slider's track runs from x 440 to 840 for values
// 0.1 to 2.1, so a value is 0.1 + 2 * (x - 440) / 400.
class ToggleSliderTest : public UiFixture {
 protected:
  void SetUp() override {
    Load(R"(
      {"name": "Hud", "components": {"Canvas": {}}, "children": [
        {"name": "ToggleDarkMode", "components": {)" + Rect_(100, 600, 60, 60) + R"(,
          "Toggle": {"graphic": "CheckmarkDarkMode", "onValueChanged": )" + Record("toggled") + R"(}},
          "children": [
            {"name": "BackgroundDarkMode", "components": {"Image": {}}},
            {"name": "CheckmarkDarkMode", "components": {"Image": {"raycastTarget": false}}}]},
        {"name": "SliderSensitivity", "components": {)" + Rect_(640, 300, 400, 40) + R"(,
          "Slider": {"minValue": 0.1, "maxValue": 2.1, "value": 0.5, "handleRect": "HandleSensitivity",
                     "fillRect": "FillSensitivity", "onValueChanged": )" + Record("slid") + R"(}},
          "children": [
            {"name": "BackgroundSensitivity", "components": {"Image": {}}},
            {"name": "FillSensitivity", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 1],
              "sizeDelta": [0, 0]}, "Image": {"raycastTarget": false}}},
            {"name": "HandleArea", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1],
              "sizeDelta": [0, 0]}}, "children": [
              {"name": "HandleSensitivity", "components": {"RectTransform": {"sizeDelta": [30, 50]}, "Image": {}}}]}]}
      ]}
    )");
  }
};

TEST_F(ToggleSliderTest, AToggleFlipsOnClickAndReportsAfterTheValueChanged) {
  Toggle* t = Get<Toggle>("ToggleDarkMode");
  EXPECT_FALSE(t->isOn);
  EXPECT_EQ(Get<Image>("CheckmarkDarkMode")->Alpha(), 0);  // off from the start: no checkmark
  Tap({100, 600});
  EXPECT_TRUE(t->isOn);
  EXPECT_EQ(Get<Image>("CheckmarkDarkMode")->Alpha(), 1);
  EXPECT_EQ(Calls(), (Names{"toggled"}));
  Tap({100, 600});
  EXPECT_FALSE(t->isOn);
  EXPECT_EQ(Calls().size(), 2u);

  t->SetIsOn(false);  // no change, no event
  // Puts the toggle on silently, so that the SetIsOn(false) below is a real change and brings the
  // third event.
  t->SetIsOnWithoutNotify(true);
  EXPECT_EQ(Calls().size(), 2u);
  t->SetIsOn(false);
  EXPECT_EQ(Calls().size(), 3u);
}

TEST_F(ToggleSliderTest, ASliderTakesTheValueUnderTheFingerAndFollowsTheDrag) {
  Slider* s = Get<Slider>("SliderSensitivity");
  EXPECT_FLOAT_EQ(s->value, 0.5f);
  // The handle's anchor is the value as a fraction of the range: (0.5 - 0.1) / 2.0 = 0.2.
  EXPECT_FLOAT_EQ(Get<RectTransform>("HandleSensitivity")->anchorMin.x, 0.2f);
  Fingers().Down(0, {540, 300});  // a quarter along the track
  Frame();
  // x = 540 is 100 of the 400 units along, so 0.1 + 0.25 * 2.0 = 0.6.
  EXPECT_NEAR(s->value, 0.6f, 1e-5);
  Fingers().Move(0, {940, 310});  // past the end: clamped
  Frame();
  EXPECT_NEAR(s->value, 2.1f, 1e-5);
  // y = 400 is well outside the track, which ends at 320, yet the drag goes on because the slider
  // keeps the finger that pressed it.
  Fingers().Move(0, {640, 400});  // the middle, wherever the finger is vertically
  Frame();
  EXPECT_NEAR(s->value, 1.1f, 1e-5);
  Fingers().Up(0);
  Frame();
  // One event for each of the three changes; lifting the finger leaves the value alone and adds
  // none.
  EXPECT_EQ(Calls(), (Names{"slid", "slid", "slid"}));
  // 1.1 is the middle of the range, so the fill ends at 0.5 and the handle stands at x = 640.
  EXPECT_NEAR(Get<RectTransform>("FillSensitivity")->anchorMax.x, 0.5f, 1e-5);
  EXPECT_NEAR(Get<RectTransform>("HandleSensitivity")->ScreenPosition().x, 640, 1e-3);

  s->wholeNumbers = true;
  // SetValue rounds 1.4 to 1 and fires the fourth event; SetValueWithoutNotify then moves to 2 and
  // leaves the count at four.
  s->SetValue(1.4f);
  EXPECT_FLOAT_EQ(s->value, 1);
  s->SetValueWithoutNotify(2);
  EXPECT_EQ(Calls().size(), 4u);

  s->SetInteractable(false);
  // Taken, this tap would give 0.6 rounded to 1, so a value still at 2 shows that it was ignored.
  Tap({540, 300});
  EXPECT_FLOAT_EQ(s->value, 2);
}

// The field shows its state through two separate Text children, one for what was typed and one for
// the placeholder. ConfirmButton lies outside the field, so pressing it takes the focus away.
class InputFieldTest : public UiFixture {
 protected:
  void SetUp() override {
    Load(R"(
      {"name": "Hud", "components": {"Canvas": {}}, "children": [
        {"name": "InputFieldYear", "components": {)" + Rect_(640, 400, 300, 60) + R"(, "Image": {},
          "InputField": {"contentType": "digits", "characterLimit": 4, "textComponent": "BirthYearText",
                         "placeholder": "PlaceholderYear", "onEndEdit": )" + Record("end") + R"(}},
          "children": [
            {"name": "PlaceholderYear", "components": {"Text": {"text": "Year"}}},
            {"name": "BirthYearText", "components": {"Text": {}}}]},
        {"name": "ConfirmButton", "components": {)" + Rect_(640, 200, 200, 60) + R"(, "Image": {},
          "Button": {"onClick": )" + Record("confirm") + R"(}}}
      ]}
    )");
  }
};

TEST_F(InputFieldTest, DigitsOnlyTypingShowsInTheTextAndHidesThePlaceholder) {
  InputField* f = Get<InputField>("InputFieldYear");
  EXPECT_TRUE(Get<Text>("PlaceholderYear")->Enabled());
  Fingers().Type("19");
  Frame();
  EXPECT_EQ(f->text, "") << "typing reaches only a focused field";

  Tap({640, 400});
  EXPECT_TRUE(f->IsFocused());
  EXPECT_TRUE(input->TextInputActive());
  EXPECT_TRUE(Fingers().textInput);  // the keyboard was asked for
  // The letter, the dash and the space are dropped, leaving 1987, which is exactly the limit of
  // four. The 19 typed before the focus was not kept, or it would stand in front.
  Fingers().Type("1a9-8 7");
  Frame();
  EXPECT_EQ(f->text, "1987");
  EXPECT_EQ(Get<Text>("BirthYearText")->text, "1987");
  EXPECT_FALSE(Get<Text>("PlaceholderYear")->Enabled());
  Fingers().Type("5");  // over the limit of four
  Frame();
  EXPECT_EQ(f->text, "1987");
  Fingers().PressKey(Key::Backspace);
  Frame();
  EXPECT_EQ(Get<Text>("BirthYearText")->text, "198");

  Tap({640, 200});  // pressing elsewhere ends the edit before the button clicks
  EXPECT_FALSE(f->IsFocused());
  EXPECT_FALSE(input->TextInputActive());
  // The field ends its edit when the finger goes down, while the button clicks when it lifts, so a
  // confirm handler can rely on the edit being over.
  EXPECT_EQ(Calls(), (Names{"end", "confirm"}));

  // SetText goes through the same digit filter as typing, and emptying the text brings the
  // placeholder back.
  f->SetText("x2y");
  EXPECT_EQ(f->text, "2");
  f->SetText("");
  EXPECT_TRUE(Get<Text>("PlaceholderYear")->Enabled());
}

TEST_F(InputFieldTest, EnterEndsTheEditAndAStandardFieldTakesAnyText) {
  InputField* f = Get<InputField>("InputFieldYear");
  f->contentType = InputContentType::Standard;
  // A limit of 0 means no limit: the seven characters typed below would not fit in the level's
  // four.
  f->characterLimit = 0;
  Tap({640, 400});
  Fingers().Type("Żółw 東京");
  Frame();
  Fingers().PressKey(Key::Backspace);
  Frame();
  // Backspace removes a whole character, not a byte: the last one takes three bytes in UTF-8, and
  // cutting just one would leave broken text.
  EXPECT_EQ(f->text, "Żółw 東");
  Fingers().PressKey(Key::Enter);
  Frame();
  EXPECT_FALSE(f->IsFocused());
  EXPECT_EQ(Calls(), (Names{"end"}));
}

}  // namespace
}  // namespace nl::test
