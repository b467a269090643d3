/*
 * Slides a scene object to a set world depth once the button is activated, and puts both back on
 * reset. Start records the two starting places, ActivateMygtukas only raises a flag, and Update
 * does the moving until the object has arrived or is gone. ResetToInit relies on Start having run,
 * since it writes back what was recorded there.
 */
#include "game/house/SecretMygtukas.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace nl::game {

namespace {

constexpr float kArrivedSqr = 1e-10f;  // within 0.00001 of the target the slide is over

}  // namespace

// A frame of 0.25 s covers half the remaining way. Without the cap, 0.7 s would give 1.4 and
// overshoot the target.
float SecretMygtukas::SlideFraction(float dt) { return std::min(1.0f, 2.0f * dt); }

void SecretMygtukas::Start() {
  // The button is recorded relative to its parent, the sliding object in world space; ResetToInit
  // must write each back in the same space.
  mygtukasInitPosition = GetTransform().LocalPosition();
  if (SceneObject* o = objectToMove.Get()) objectToMoveInitPosition = o->GetTransform().Position();
  objectToMoveFinalDestination = {objectToMoveInitPosition.x, objectToMoveInitPosition.y, finalPosZ};
}

void SecretMygtukas::Update() {
  if (!mygtukasActivated) return;
  SceneObject* o = objectToMove.Get();
  if (!o) {
    mygtukasActivated = false;
    return;
  }
  Transform& t = o->GetTransform();
  const Vec3 at = t.Position();
  const Vec3 left = objectToMoveFinalDestination - at;
  // Compared as squares, which spares a root. The flag drops on the frame that finds the object
  // arrived, not on the one that moves it there.
  if (left.SqrLength() >= kArrivedSqr) {
    // The frame's real length, not the clock's capped step: a frame of half a second or more arrives.
    t.SetPosition(at + left * SlideFraction(GetScene().GetClock().UnscaledDeltaTime()));
  } else {
    mygtukasActivated = false;
  }
}

void SecretMygtukas::ActivateMygtukas() { mygtukasActivated = true; }

void SecretMygtukas::ResetToInit() {
  mygtukasActivated = false;
  GetTransform().SetLocalPosition(mygtukasInitPosition);
  if (SceneObject* o = objectToMove.Get()) o->GetTransform().SetPosition(objectToMoveInitPosition);
}

void SecretMygtukas::Describe(ClassBuilder<SecretMygtukas>& b) {
  b.Field("objectToMove", &SecretMygtukas::objectToMove)
      .Field("finalPosZ", &SecretMygtukas::finalPosZ)
      .Operation("ActivateMygtukas", &SecretMygtukas::ActivateMygtukas)
      .Operation("ResetToInit", &SecretMygtukas::ResetToInit);
}

}  // namespace nl::game
