// Captions of the sounds that matter to play, on the controller object "Internal": each sound the game
// plays reports itself here with where it comes from and how long it lasts; while the setting
// "orvik_captions" is on, a small stack near the top of the gameplay screen names it ("Door opens"),
// points an arrow towards it relative to the gameplay camera's view (8 sectors, 0 ahead, clockwise)
// and says when it is on the other floor ("Door opens, upstairs"). A caption stays while its sound
// lasts (loops report every frame they sound) and fades out after. One row per kind of sound: a new
// report of a kind already shown moves its row's source and time, never its place in the stack.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nl {
class AudioSource;
class Image;
class Scene;
class Text;
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

// The kinds of sound that are captioned; each is also the catalogue key of its caption.
namespace sounds {
inline constexpr std::string_view kGhostPresence = "captionGhostPresence";
inline constexpr std::string_view kGhostSting = "captionGhostSting";
inline constexpr std::string_view kGhostSteps = "captionGhostSteps";
inline constexpr std::string_view kDoorOpens = "captionDoorOpens";
inline constexpr std::string_view kDoorCloses = "captionDoorCloses";
inline constexpr std::string_view kWardrobeOpens = "captionWardrobeOpens";
inline constexpr std::string_view kWardrobeCloses = "captionWardrobeCloses";
inline constexpr std::string_view kDrawer = "captionDrawer";
inline constexpr std::string_view kTrapSprings = "captionTrapSprings";
inline constexpr std::string_view kChase = "captionChase";
inline constexpr std::string_view kNearby = "captionNearby";
}  // namespace sounds

class SoundCaptions : public ComponentOf<SoundCaptions> {
 public:
  static void Describe(ClassBuilder<SoundCaptions>& b);

  float fadeSeconds = 1.0f;     // how long a caption takes to fade once its sound has ended
  float shortestSeconds = 1.5f; // a caption stays at least this long, so a click of a sound can be read
  // What the stack shows now, newest first (kept for the scene dump and the tests).
  bool captionsOn = false;          // the stored setting, read every frame
  std::vector<std::string> shown;   // the caption of each row ("" when the row is empty)
  std::vector<int> shownSectors;    // the arrow of each row, 0..7, -1 when the row is empty
  std::vector<float> shownAlpha;    // each row's opacity

  // The stack's rows are the objects "CaptionRow<i>" with "CaptionText<i>" and "CaptionArrow<i>"; a
  // level without them still keeps the bookkeeping.
  void Start() override;
  void LateUpdate() override;

  // A sound of kind `sound` (one of sounds::) plays at `source` for `seconds` from now.
  void Report(std::string_view sound, const Vec3& source, float seconds);
  // The same, on the scene's "Internal" object; nothing when it has no captions.
  static void Announce(Scene& scene, std::string_view sound, const Vec3& source, float seconds);
  // The same for a sound `player` has just started: as long as its clip lasts at its pitch.
  static void AnnounceClip(Scene& scene, std::string_view sound, const Vec3& source, const AudioSource* player);

  // The sector of `source` seen from `eye` looking along `forward` with `right` to its right, on the
  // floor plane: 0 ahead, 1 ahead-right, 2 right ... 6 left, 7 ahead-left.
  static int Sector(const Vec3& eye, const Vec3& forward, const Vec3& right, const Vec3& source);

 private:
  struct Entry {
    std::string sound;
    Vec3 source{};
    float left = 0;   // seconds of sound (or shortest time) still to come
    float fade = 0;   // seconds into the fade once `left` ran out
    long order = 0;   // when the kind first showed; newer rows go on top
  };
  void BindRows();
  void WriteRows();
  std::string CaptionText(const Entry& e, int playerFloor) const;

  struct Row {
    Ref<Image> back;
    Ref<Text> text;
    Ref<Image> arrow;
  };
  std::vector<Entry> entries_;
  std::vector<Row> rows_;  // looked up once: finding objects by name walks the whole scene
  ObjectRef eye_;
  ObjectRef player_;
  long nextOrder_ = 0;
  int rowCount_ = 0;
  bool bound_ = false;
  bool blank_ = false;  // the rows were last written empty
};

}  // namespace nl::game
