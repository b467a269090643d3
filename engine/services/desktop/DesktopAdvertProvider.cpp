/*
 * Plays a house advert timed by the game clock. Load and Show note when they were called; Frame
 * compares those times with the current one to post Loaded and EarnedReward and to refresh the
 * count-down and ring. The card is built by the first Show, hidden by CloseCard and reused by
 * later adverts. An advert number of 0 in loadingAd_ or showingAd_ means that nothing is loading
 * or showing.
 */
#include "engine/services/desktop/DesktopAdvertProvider.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace nl {

namespace {

constexpr int kCardSortOrder = 10000;  // over every layer of the game

// The card's close button: a tap calls back into the provider, which outlives the card.
class AdvertCloseButton : public UiComponentOf<AdvertCloseButton, Button> {
 public:
  std::shared_ptr<DesktopAdvertProvider*> provider;  // null inside once the provider is gone
  void OnPointerClick(const PointerEvent& e) override {
    // The base class goes first, so the button's onClick listeners run before the card is hidden.
    Button::OnPointerClick(e);
    if (provider && *provider) (*provider)->CloseCard();
  }
};

RectTransform& Place(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
  auto& r = o.AddComponent<RectTransform>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}

Text& Label(Scene& scene, SceneObject& parent, const char* name, Vec2 position, Vec2 size, const std::string& s,
            int fontSize, Color color) {
  SceneObject& o = scene.CreateObject(name, &parent);
  Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  auto& t = o.AddComponent<Text>();
  t.text = s;
  t.fontSize = fontSize;
  t.fontStyle = FontStyle::Bold;
  t.alignment = TextAlign::MiddleCenter;
  t.color = color;
  return t;
}

// Without a Platform in the scene the card's title is empty.
std::string ProductName(Scene& scene) {
  Platform* platform = scene.Get<Platform>();
  return platform ? platform->ProductName() : std::string();
}

}  // namespace

DesktopAdvertProvider::DesktopAdvertProvider() : self_(std::make_shared<DesktopAdvertProvider*>(this)) {}

// Each close button shares the cell behind self_. Clearing it makes a tap on a card that is still
// in the scene do nothing, where a plain pointer to the provider would dangle.
DesktopAdvertProvider::~DesktopAdvertProvider() { *self_ = nullptr; }

void DesktopAdvertProvider::Load(uint64_t ad, const std::string&, const AdRequest&) {
  loadingAd_ = ad;
  loadStarted_ = now_;
}

void DesktopAdvertProvider::Show(uint64_t ad) {
  // One advert shows at a time: a second Show during it is ignored and posts nothing, as is a Show
  // with no scene to build the card in.
  if (showingAd_ != 0 || !scene_) return;
  showingAd_ = ad;
  shownAt_ = now_;
  rewardEarned_ = false;
  BuildCard(*scene_);
  // BuildCard returns early when the card exists, and CloseCard left that card inactive, so it has
  // to be switched on here.
  SetCardVisible(true);
  Post(ad, AdNoticeKind::Opened);
}

int DesktopAdvertProvider::SecondsLeft() const {
  if (!showingAd_) return 0;
  // With watchSeconds 5 and 1.2 seconds gone, 3.8 is left and the result is 4. Rounding up means 0
  // is reached only when the full time has passed, which Frame relies on for the reward.
  const float left = watchSeconds - (now_ - shownAt_);
  return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void DesktopAdvertProvider::Frame(Scene& scene) {
  // Load, Show and SecondsLeft use this stored time until the next Frame, so their times are as of
  // the last frame.
  now_ = scene.GetClock().Now();
  if (loadingAd_ && now_ - loadStarted_ >= loadSeconds) {
    // The exchange clears loadingAd_ while reading it, so Loaded is posted once per load.
    Post(std::exchange(loadingAd_, 0), AdNoticeKind::Loaded);
  }
  if (!showingAd_) return;
  const int left = SecondsLeft();
  // SecondsLeft stays at 0 until the card is closed; the flag limits the reward to one notice per
  // showing, and Show resets it.
  if (left == 0 && !rewardEarned_) {
    rewardEarned_ = true;
    Post(showingAd_, AdNoticeKind::EarnedReward);
  }
  if (SceneObject* countdown = scene.Find(kCountdownName))
    if (Text* t = countdown->GetComponent<Text>()) t->text = std::to_string(left);
  if (SceneObject* ring = scene.Find("HouseAdvertRing"))
    if (Image* img = ring->GetComponent<Image>())
      img->SetFillAmount(watchSeconds > 0 ? 1 - (now_ - shownAt_) / watchSeconds : 0);
}

void DesktopAdvertProvider::CloseCard() {
  // A repeated close finds showingAd_ already 0, so Closed is posted once per showing.
  if (!showingAd_) return;
  SetCardVisible(false);
  Post(std::exchange(showingAd_, 0), AdNoticeKind::Closed);
}

// The card is kept as a handle and resolved on each use; when that gives null, BuildCard makes a
// new card and SetCardVisible does nothing.
SceneObject* DesktopAdvertProvider::Card() { return scene_ ? scene_->Resolve(card_) : nullptr; }

void DesktopAdvertProvider::SetCardVisible(bool on) {
  if (SceneObject* card = Card()) card->SetActive(on);
}

void DesktopAdvertProvider::BuildCard(Scene& scene) {
  if (Card()) return;
  SceneObject& card = scene.CreateObject(kCardName);
  auto& canvas = card.AddComponent<Canvas>();
  canvas.sortOrder = kCardSortOrder;
  card_ = card.Handle();

  // The backdrop takes every touch, so nothing of the game below reacts while the advert runs.
  SceneObject& back = scene.CreateObject("HouseAdvertBackdrop", &card);
  Place(back, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  back.AddComponent<Image>().color = Color{0.015f, 0.012f, 0.02f, 1};

  SceneObject& panel = scene.CreateObject("HouseAdvertPanel", &card);
  Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 520});
  auto& panelImage = panel.AddComponent<Image>();
  panelImage.sprite.name = "rounded";
  panelImage.type = ImageType::Sliced;
  panelImage.color = Color{0.12f, 0.09f, 0.08f, 1};
  panelImage.raycastTarget = false;

  SceneObject& icon = scene.CreateObject("HouseAdvertIcon", &card);
  Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 110}, {150, 150});
  auto& iconImage = icon.AddComponent<Image>();
  iconImage.sprite.name = "iconVideo";
  iconImage.preserveAspect = true;
  iconImage.color = Color{0.98f, 0.72f, 0.32f, 1};
  iconImage.raycastTarget = false;
  Label(scene, card, "HouseAdvertTitle", {90, 110}, {600, 130}, ProductName(scene), 84,
        Color{0.98f, 0.72f, 0.32f, 1});

  SceneObject& ring = scene.CreateObject("HouseAdvertRing", &card);
  Place(ring, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {170, 170});
  auto& ringImage = ring.AddComponent<Image>();
  ringImage.sprite.name = "ring";
  ringImage.type = ImageType::Filled;
  ringImage.fillMethod = FillMethod::Radial360;
  ringImage.fillOrigin = 2;
  ringImage.color = Color{0.98f, 0.72f, 0.32f, 1};
  ringImage.raycastTarget = false;
  // This first text stands until Frame writes the time left. It is rounded up as in SecondsLeft,
  // so 4.5 seconds would start at 5.
  Label(scene, card, kCountdownName, {0, -120}, {150, 120}, std::to_string(static_cast<int>(std::ceil(watchSeconds))),
        72, Color{0.93f, 0.88f, 0.78f, 1});

  SceneObject& close = scene.CreateObject(kCloseName, &card);
  Place(close, {1, 1}, {1, 1}, {-70, -70}, {96, 96});
  auto& closeImage = close.AddComponent<Image>();
  closeImage.sprite.name = "iconClose";
  closeImage.color = Color{0.93f, 0.88f, 0.78f, 1};
  close.AddComponent<AdvertCloseButton>().provider = self_;
}

}  // namespace nl
