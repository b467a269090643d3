/*
 * Checks that a scroll view, its scrollbar and a button inside the list share touches correctly.
 * The tests feed finger and wheel input and run a Frame after each step, so that press, move and
 * release are seen in separate frames. Moving the content updates the bar, and dragging the bar
 * moves the content; both use 1 for the top and 0 for the bottom.
 */
#include "tests/engine/ui/UiFixture.h"

namespace nl::test {
namespace {

class ScrollViewTest : public UiFixture {
 protected:
  // One unit is one pixel in this layout. The viewport spans x 490 to 790 and y 260 to 460, and
  // the button's centre starts at (640, 410).
  void SetUp() override {
    // A 300 x 200 viewport over 600 units of content, with a bar on its right.
    Load(R"(
      {"name": "Hud", "components": {"Canvas": {}}, "children": [
        {"name": "ScrollViewMoreGames", "components": {)" + Rect_(640, 360, 300, 200) + R"(, "Image": {},
          "ScrollRect": {"content": "ContentMoreGames", "viewport": "ViewportMoreGames",
                         "verticalScrollbar": "Scrollbar VerticalMoreGames"}},
          "children": [
            {"name": "ViewportMoreGames", "components": {"Image": {}, "RectMask": {}}, "children": [
              {"name": "ContentMoreGames", "components": {"RectTransform": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                "pivot": [0.5, 1], "sizeDelta": [0, 600]}}, "children": [
                {"name": "ButtonNimbrel", "components": {"RectTransform": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                  "anchoredPosition": [0, -50], "sizeDelta": [200, 80]}, "Image": {},
                  "Button": {"onClick": )" + Record("nimbrel") + R"(}}}]}]},
            {"name": "Scrollbar VerticalMoreGames", "components": {"RectTransform": {"anchorMin": [1, 0], "anchorMax": [1, 1],
              "pivot": [1, 0.5], "sizeDelta": [20, 0]}, "Image": {},
              "Scrollbar": {"handleRect": "HandleMoreGames", "direction": "bottomToTop"}}, "children": [
              {"name": "HandleMoreGames", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                "sizeDelta": [0, 0]}, "Image": {}}}]}]}
      ]}
    )");
    Frame();
  }
  ScrollRect* View() { return Get<ScrollRect>("ScrollViewMoreGames"); }
  Scrollbar* Bar() { return Get<Scrollbar>("Scrollbar VerticalMoreGames"); }
};

TEST_F(ScrollViewTest, DraggingMovesTheContentWithinBoundsAndTheBarFollows) {
  EXPECT_NEAR(View()->VerticalNormalizedPosition(), 1, 1e-5);  // starts at the top
  EXPECT_NEAR(Bar()->size, 1.0f / 3, 1e-5);
  EXPECT_NEAR(Bar()->value, 1, 1e-5);
  // This point is inside the viewport but below the button, whose lower edge is at y = 370.
  Fingers().Down(0, {600, 300});
  Frame();
  Fingers().Move(0, {600, 400});  // up by 100: the content follows
  Frame();
  // The content can travel 600 - 200 = 400 units, so a drag of 100 takes 100 / 400 = 0.25 off the
  // position.
  EXPECT_NEAR(View()->VerticalNormalizedPosition(), 0.75f, 1e-4);
  EXPECT_NEAR(Bar()->value, 0.75f, 1e-4);
  Fingers().Move(0, {600, 1400});  // far past the end: clamped at the bottom
  Frame();
  EXPECT_NEAR(View()->VerticalNormalizedPosition(), 0, 1e-4);
  Fingers().Up(0);
  Frame();
  // The bar's handle covers the lowest third of its track.
  Rect handle = Get<RectTransform>("HandleMoreGames")->ScreenRect();
  EXPECT_NEAR(handle.y, 260, 1e-3);
  EXPECT_NEAR(handle.height, 200.0f / 3, 1e-3);
}

TEST_F(ScrollViewTest, DraggingTheBarScrollsTheContentAndTheWheelScrollsToo) {
  Rect track = Get<RectTransform>("Scrollbar VerticalMoreGames")->ScreenRect();
  Fingers().Down(0, {track.x + 10, track.y + track.height - 10});  // on the handle at the top
  Frame();
  // The handle is a third of the 200 pixel track, which leaves 400 / 3 pixels of free travel.
  // Moving down by 200 / 3 is half of that, so the value goes from 1 to 0.5.
  Fingers().Move(0, {track.x + 10, track.y + track.height - 10 - 200.0f / 3});  // half of the free travel
  Frame();
  EXPECT_NEAR(Bar()->value, 0.5f, 1e-3);
  EXPECT_NEAR(View()->VerticalNormalizedPosition(), 0.5f, 1e-3);
  Fingers().Up(0);
  Frame();

  Fingers().Hover({600, 360});
  Fingers().Scroll(-2);  // towards the user: further down the list
  Frame();
  // Two wheel steps move the content 60 units, 30 for each: 0.5 - 60 / 400 = 0.35.
  EXPECT_NEAR(View()->VerticalNormalizedPosition(), 0.5f - 60.0f / 400, 1e-3);
}

TEST_F(ScrollViewTest, AButtonInTheListClicksOnATapButNotWhenTheFingerScrolls) {
  Tap({640, 410});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"nimbrel"}));
  Calls().clear();
  Fingers().Down(0, {640, 410});
  Frame();
  // At y = 440 the finger is still over the button, which first reached up to 450 and moves up
  // with the content. So it is the drag that cancels the click, not leaving the button.
  Fingers().Move(0, {640, 440});
  Frame();
  Fingers().Up(0);
  Frame();
  EXPECT_TRUE(Calls().empty());
  EXPECT_LT(View()->VerticalNormalizedPosition(), 1);
  // Scrolled out of the viewport, the button is clipped away.
  Get<ScrollRect>("ScrollViewMoreGames")->SetVerticalNormalizedPosition(0);
  // At the bottom the content has moved up by 400, which takes the button's centre from y = 410 to
  // 810, far above the viewport's top at 460.
  Frame();
  EXPECT_NE(ui->SelectableAt({640, 410}), Get<Button>("ButtonNimbrel"));
}

}  // namespace
}  // namespace nl::test
