// The player's traps, on the controller object "Internal". The stock lives in the preferences store
// ("orvik_trapCount"); this turns it into carried copies of the template trap (the object tagged
// "trapOriginal"), moves the one being laid, arms it and keeps both count texts up to date. Carried
// traps wait far outside the house until they are laid. Laid traps stay where they are until the next
// run start destroys them. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nl {
class Text;
}  // namespace nl

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class TrapManager : public ComponentOf<TrapManager> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<TrapManager>& b);

  std::vector<ObjectRef> traps;  // the carried traps; entry 0 is the one being laid
  int trapCount = 0;             // the stock as last read from the store
  Ref<Text> trapCountText;       // level: the stock on the gameplay screen
  Ref<Text> trapCountTextMenu;   // level: the stock on the menu

  void Start() override;

  // Destroys every trap of the last run and makes one carried trap per trap in stock.
  void SetupTraps();
  // Reads the stock from the store and shows it in both texts.
  void SetTrapCount();
  // One more carried trap, named "trap" followed by a number no other trap of this run has.
  void AddTrap();
  // Drops entry 0 from the carried list; the object stays where it is.
  void RemoveTrap();
  // Moves the trap being laid to a world point (metres). Nothing when none is carried.
  void SetCurrentTrapPosition(float x, float y, float z);
  // Arms the trap being laid where it stands and takes it from the stored stock.
  void ActivateTrap();
  int GetTrapCount() const { return trapCount; }

  // Where carried traps wait, far outside the house.
  static constexpr float kParked = 999;

 private:
  int nextTrapNo_ = 0;  // the number the next trap is named with; restarts at every SetupTraps
};

}  // namespace nl::game
