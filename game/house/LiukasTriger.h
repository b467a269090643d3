// The three hatch zones, by the name of their object: "LiukoTrigeris" (the attic: the player inside counts
// as hidden, and the ghost is sent to the room below, "Kambarys2Aukstas2", on entering and on leaving),
// "LiukoTrigeris2" and "LiukoTrigeris3" (the cellar: entering sends the ghost to "Kambarys2Aukstas1" or
// "KoridoriusAukstas2"). Nothing happens while the ghost is inactive (paused, frozen, hidden, or after
// a catch), except that a player this zone hid is never left hidden after walking out of it. The house
// puts the zones on a layer only the player meets. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class LiukasTriger : public ComponentOf<LiukasTriger> {
 public:
  static void Describe(ClassBuilder<LiukasTriger>& b);

  Vec3 position{};   // "Kambarys2Aukstas2", world, taken at the first frame
  Vec3 position2{};  // "Kambarys2Aukstas1"
  Vec3 position3{};  // "KoridoriusAukstas2"

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Record();
  bool recorded_ = false;
  bool hidPlayer_ = false;  // this zone's entry hid the player, and the player has not left it since
};

}  // namespace nl::game
