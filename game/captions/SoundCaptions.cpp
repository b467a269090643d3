/*
 * Keeps a stack of captions for sounds just heard and draws it newest first, each with an arrow
 * towards its source. Announce and AnnounceClip find the component in the scene and hand the sound
 * to Report, which adds or renews an entry. LateUpdate ages the entries and drops the faded ones,
 * then WriteRows fills the shown arrays and the widgets from what is left. Report and LateUpdate
 * both read the captions preference, so a change takes effect during play.
 */
#include "game/captions/SoundCaptions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/run/PlayerManager.h"
#include "game/text/GameplayTranslate.h"

namespace nl::game {

namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;
constexpr int kSectors = 8;
constexpr float kSectorDegrees = 360.0f / kSectors;

std::string RowName(const char* prefix, int i) { return prefix + std::to_string(i); }

template <class T>
T* Named(Scene& scene, const std::string& name) {
  return ComponentOn<T>(scene.Find(name));
}

// "{0}" in a floor phrase stands for the caption itself, so each language puts it where it belongs.
std::string WithCaption(const std::string& phrase, const std::string& caption) {
  // "{0} (above)" with "steps" gives "steps (above)". A phrase without the mark is put straight
  // after the caption, with no space added.
  const size_t at = phrase.find("{0}");
  if (at == std::string::npos) return caption + phrase;
  return phrase.substr(0, at) + caption + phrase.substr(at + 3);
}

}  // namespace

void SoundCaptions::Start() { BindRows(); }

// Rows are numbered from 0 and the first missing CaptionText ends the list, so a gap in the
// numbers hides the rows after it.
void SoundCaptions::BindRows() {
  bound_ = true;
  Scene& scene = GetScene();
  rows_.clear();
  for (int i = 0;; ++i) {
    SceneObject* text = scene.Find(RowName("CaptionText", i));
    if (!text) break;
    rows_.push_back(Row{Named<Image>(scene, RowName("CaptionRow", i)), text->GetComponent<Text>(),
                        Named<Image>(scene, RowName("CaptionArrow", i))});
  }
  rowCount_ = static_cast<int>(rows_.size());
  eye_ = scene.FindWithTag(names::kMainCameraTag);
  player_ = scene.FindWithTag(names::kPlayerTag);
  // Without widgets the bookkeeping still keeps a stack's worth for the dump.
  const size_t rows = static_cast<size_t>(rowCount_ > 0 ? rowCount_ : 3);
  // The three arrays share one length and one index per row; a sector of -1 means no direction to
  // show.
  shown.assign(rows, "");
  shownSectors.assign(rows, -1);
  shownAlpha.assign(rows, 0.0f);
}

// There is one entry per sound name: a repeat moves the source and renews the time instead of
// adding a row.
void SoundCaptions::Report(std::string_view sound, const Vec3& source, float seconds) {
  captionsOn = GetScene().GetPrefs().GetInt(keys::kCaptions) != 0;
  if (!captionsOn) return;
  const float last = std::max(seconds, shortestSeconds);
  for (Entry& e : entries_)
    if (e.sound == sound) {
      e.source = source;
      // A caption still showing keeps the longer time: 2 s left against a new 1.5 s stays 2 s. One
      // already fading counts as 0 left, so it gets the 1.5 s and full strength again.
      e.left = std::max(e.fade > 0 ? 0.0f : e.left, last);
      e.fade = 0;
      return;
    }
  // The rising order number sorts the rows. A renewed entry keeps its old number, so its caption
  // does not jump to the top.
  entries_.push_back(Entry{std::string(sound), source, last, 0, nextOrder_++});
}

void SoundCaptions::Announce(Scene& scene, std::string_view sound, const Vec3& source, float seconds) {
  if (scene.GetPrefs().GetInt(keys::kCaptions) == 0) return;  // off: not even a look for the stack
  if (SoundCaptions* captions = ComponentOn<SoundCaptions>(scene.FindWithTag(names::kInternal)))
    captions->Report(sound, source, seconds);
}

void SoundCaptions::AnnounceClip(Scene& scene, std::string_view sound, const Vec3& source, const AudioSource* player) {
  float seconds = 0;
  if (player) {
    const float pitch = std::fabs(player->pitch);
    // Pitch changes how long a clip plays: 3 s at pitch 1.5 lasts 2 s. A pitch near zero would
    // make the time explode, so the plain length is used.
    seconds = pitch > 0.01f ? player->ClipLength() / pitch : player->ClipLength();
  }
  Announce(scene, sound, source, seconds);
}

// Sectors run clockwise as seen from the eye: 0 ahead, 2 right, 4 behind, 6 left. Height plays no
// part.
int SoundCaptions::Sector(const Vec3& eye, const Vec3& forward, const Vec3& right, const Vec3& source) {
  const Vec3 d = source - eye;
  const float ahead = d.x * forward.x + d.z * forward.z;
  const float aside = d.x * right.x + d.z * right.z;
  if (ahead == 0 && aside == 0) return 0;  // right at the ear: ahead
  float angle = std::atan2(aside, ahead) * kDegrees;  // clockwise from ahead, -180..180
  if (angle < 0) angle += 360;
  // The added half centres each sector on its direction, 22.5 degrees to either side. 350 degrees
  // gives 8.27, floored to 8, and the remainder brings it back to 0, ahead.
  return static_cast<int>(std::floor(angle / kSectorDegrees + 0.5f)) % kSectors;
}

std::string SoundCaptions::CaptionText(const Entry& e, int playerFloor) const {
  const GameplayTranslate* texts = Object().GetComponent<GameplayTranslate>();  // both on "Internal"
  std::string caption = texts ? texts->Text(e.sound) : std::string();
  // A sound without a text shows its own name rather than an empty row.
  if (caption.empty()) caption = e.sound;
  const int floor = PlayerManager::GetFloor(e.source);
  // WriteRows passes floor 0 when there is no player, and then no floor phrase is added.
  if (texts && playerFloor != 0 && floor != playerFloor)
    caption = WithCaption(texts->Text(floor > playerFloor ? "captionUpstairs" : "captionDownstairs"), caption);
  return caption;
}

void SoundCaptions::LateUpdate() {
  if (!bound_) BindRows();
  Scene& scene = GetScene();
  captionsOn = scene.GetPrefs().GetInt(keys::kCaptions) != 0;
  if (!captionsOn) entries_.clear();
  // Unscaled time lets captions run out at their normal speed even when game time is slowed or
  // stopped.
  const float dt = scene.GetClock().UnscaledDeltaTime();
  for (Entry& e : entries_) {
    // Showing and fading follow one another: fade starts to grow in the frame after the time left
    // has run out.
    if (e.left > 0) e.left -= dt;
    else e.fade += dt;
  }
  std::erase_if(entries_, [this](const Entry& e) { return e.left <= 0 && e.fade >= fadeSeconds; });
  WriteRows();
}

void SoundCaptions::WriteRows() {
  // One pass with no entries is still needed to blank the widgets; after it, empty frames are
  // skipped.
  if (entries_.empty() && blank_) return;
  blank_ = entries_.empty();
  std::vector<const Entry*> order;
  // The pointers stay valid because entries_ is not changed while the rows are written.
  for (const Entry& e : entries_) order.push_back(&e);
  std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) { return a->order > b->order; });

  const SceneObject* eye = eye_.Get();
  const SceneObject* player = player_.Get();
  const int playerFloor = player ? PlayerManager::GetFloor(player->GetTransform().Position()) : 0;

  // Entries beyond the last row are not drawn but go on ageing, and can move up when newer ones
  // end.
  for (size_t i = 0; i < shown.size(); ++i) {
    const Entry* e = i < order.size() ? order[i] : nullptr;
    shown[i] = e ? CaptionText(*e, playerFloor) : std::string();
    shownSectors[i] = e && eye ? Sector(eye->GetTransform().Position(), eye->GetTransform().Forward(),
                                        eye->GetTransform().Right(), e->source)
                               : -1;
    // With fadeSeconds at 0.4, a fade of 0.1 gives 0.75. The 0.01 minimum avoids dividing by zero.
    shownAlpha[i] = e ? std::clamp(1.0f - e->fade / std::max(fadeSeconds, 0.01f), 0.0f, 1.0f) : 0.0f;
    // Without widgets, shown still has three places and rows_ has none.
    if (i >= rows_.size()) continue;

    const bool on = e != nullptr;
    const Row& row = rows_[i];
    if (Image* back = row.back.Get()) {
      back->SetEnabled(on);
      Color c = back->color;
      // The backing is see-through even at full strength and fades together with its text.
      c.a = 0.6f * shownAlpha[i];
      back->SetColor(c);
    }
    if (Text* text = row.text.Get()) {
      text->SetEnabled(on);
      text->SetText(shown[i]);
      Color c = text->color;
      c.a = shownAlpha[i];
      text->SetColor(c);
    }
    if (Image* arrow = row.arrow.Get()) {
      // Without a camera the sector is -1, so the caption appears without an arrow.
      arrow->SetEnabled(on && shownSectors[i] >= 0);
      Color c = arrow->color;
      c.a = shownAlpha[i];
      arrow->SetColor(c);
      // The sprite points up (ahead); each sector turns it a further 45 degrees clockwise.
      if (shownSectors[i] >= 0)
        arrow->Object().GetTransform().SetLocalRotation(
            Quat::FromEuler(0, 0, -kSectorDegrees * static_cast<float>(shownSectors[i])));
    }
  }
}

// Lists what WriteRows last produced beside the two timings.
void SoundCaptions::Describe(ClassBuilder<SoundCaptions>& b) {
  b.Field("fadeSeconds", &SoundCaptions::fadeSeconds)
      .Field("shortestSeconds", &SoundCaptions::shortestSeconds)
      .Field("captionsOn", &SoundCaptions::captionsOn)
      .Field("shown", &SoundCaptions::shown)
      .Field("shownSectors", &SoundCaptions::shownSectors)
      .Field("shownAlpha", &SoundCaptions::shownAlpha);
}

}  // namespace nl::game
