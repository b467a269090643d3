// The trap corridor and the secret button on the house: the release volume for the player alone and
// only during a run, the fall and the reset to the recorded poses, the deadly pit ending a run once and
// stopping the ghost, the capture's hold, and the button's slide frame by frame.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/house/SecretMygtukas.h"
#include "game/house/SpastaiManager.h"
#include "tests/game/run/EscapeFixture.h"

namespace nl::test {
namespace {

// Drives the corridor's trap and the sliding shelf in a booted level by teleporting bodies into
// trigger volumes and pressing the button in code, then reads the results back from the scene.
// Launch boots the level and must come before any lookup; Play starts a run. The Corridor helpers
// move a body and run two frames, so each check sees a volume already entered or left. Quitting to
// the menu and playing again is how the tests reach the reset.
constexpr const char* kRelease = "SpastuKoridoriusMechanizmas/SpastaiTrigeris";
constexpr const char* kPit = "SpastuKoridoriusMechanizmas/SpastaiMirtis";

class Corridor : public EscapeFixture {
 protected:
  game::SpastaiManager& Falling() { return Get<game::SpastaiManager>("Internal"); }
  // Dereferences without a check, so the first test asserts that each reference resolves before it
  // calls this.
  SceneObject& Crate(int i) { return *Falling().FallingObject(i).Get(); }
  void PlayerInto(const char* volume) {
    Obj("Player").GetTransform().SetPosition(Obj(volume).GetTransform().Position());
    Frames(2);
  }
  void PlayerOut() {
    Obj("Player").GetTransform().SetPosition(Player().startPos);
    Frames(2);
  }
  // Leaves the agent disabled; a test that needs the ghost to navigate afterwards must enable it
  // again.
  void GhostInto(const char* volume) {
    Get<NavMeshAgent>("Enemy").SetEnabled(false);  // walked there by hand, off its mesh
    Obj("Enemy").GetTransform().SetPosition(Obj(volume).GetTransform().Position());
    Frames(2);
  }
};

TEST_F(Corridor, OnlyThePlayerInARunReleasesTheFallThatTheNextRunPutsBack) {
  Launch(1);
  for (int i = 0; i < game::SpastaiManager::kCount; ++i) ASSERT_NE(Falling().FallingObject(i).Get(), nullptr) << i;
  PlayerInto(kRelease);  // behind the menu
  EXPECT_FALSE(Falling().spastaiActivated);
  // Out of the volume before the run starts, so that the later PlayerInto is a fresh entry.
  PlayerOut();
  Play();
  GhostInto(kRelease);
  EXPECT_FALSE(Falling().spastaiActivated) << "the ghost passes under the crates";
  Get<NavMeshAgent>("Enemy").SetEnabled(true);
  PlayerInto(kRelease);
  ASSERT_TRUE(Falling().spastaiActivated);
  for (int i = 0; i < game::SpastaiManager::kCount; ++i) EXPECT_FALSE(Crate(i).GetComponent<Rigidbody>()->isKinematic);
  Seconds(2);
  for (int i = 0; i < game::SpastaiManager::kCount; ++i)
    EXPECT_LT(Crate(i).GetTransform().Position().y, Falling().InitPos(i).y - 0.5f) << "crate " << i << " fell";

  Tap("ButtonQuitToMenu");
  Tap("ButtonQuitYesToMenu");
  Play();
  EXPECT_FALSE(Falling().spastaiActivated);
  for (int i = 0; i < game::SpastaiManager::kCount; ++i) {
    SceneObject& crate = Crate(i);
    EXPECT_TRUE(crate.GetComponent<Rigidbody>()->isKinematic) << i;
    EXPECT_LT(Distance(crate.GetTransform().Position(), Falling().InitPos(i)), 1e-4f) << i;
    EXPECT_LT(Distance(crate.GetTransform().EulerAngles(), Falling().InitRot(i).ToEuler()), 0.05f) << i;
  }
  // A crate still subject to gravity would drop metres in this second, so an unchanged position
  // shows that the reset holds and was not just caught at its first frame.
  Seconds(1);
  EXPECT_LT(Distance(Crate(0).GetTransform().Position(), Falling().InitPos(0)), 1e-4f) << "fixed again";
}

TEST_F(Corridor, ThePitEndsTheRunOnceAndStopsTheGhost) {
  Launch(1);
  Play();
  Seconds(3);
  PlayerInto(kPit);
  game::PlayerManager& player = Player();
  ASSERT_TRUE(player.isGameOver);
  EXPECT_TRUE(CanvasOn("CanvasFail"));
  EXPECT_TRUE(Ghost().isGameOover) << "the ghost stops behind the failure screen";
  EXPECT_TRUE(Get<NavMeshAgent>("Enemy").isStopped);
  // Kept for the second entry: over two seconds of frames pass in between, so an ending that ran
  // again and took the time anew would show a different value.
  const float runTime = player.sessionTime;
  Animator& capture = Get<Animator>("PlayerCamera");
  EXPECT_TRUE(capture.Enabled());
  Seconds(2);
  EXPECT_FALSE(capture.Enabled()) << "the capture holds its last pose";

  // The player has to leave first, since a body that stays inside would not enter the volume a
  // second time.
  PlayerOut();
  PlayerInto(kPit);
  EXPECT_FALSE(capture.Enabled()) << "a run ends once: no second capture";
  EXPECT_EQ(player.sessionTime, runTime);
  EXPECT_TRUE(CanvasOn("CanvasFail"));
}

struct SlideCase {
  float frame;       // seconds
  // Equals 1 - 2 * frame, held at 0 once a frame lasts half a second or more.
  float remaining;   // share of the way left after one frame
};

class SlideFrames : public Corridor, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideFrames, EachFrameCoversTwiceItsLengthOfTheWayLeft) {
  const SlideCase c = GetParam();
  Launch(1);
  Play();
  auto& button = Get<game::SecretMygtukas>("SlaptasMechanizmas/Mygtukas");
  SceneObject& shelf = Obj("SlaptasMechanizmas/SlaptaLentyna");
  const Vec3 from = shelf.GetTransform().Position();
  ASSERT_FLOAT_EQ(button.objectToMoveFinalDestination.z, -3.9f);
  // Signed, so the ratio below is right whichever side of the end the shelf starts on; it must not
  // be zero.
  const float way = from.z - button.finalPosZ;
  button.ActivateMygtukas();
  Frames(1, c.frame);
  const Vec3 at = shelf.GetTransform().Position();
  EXPECT_NEAR((at.z - button.finalPosZ) / way, c.remaining, 1e-4f);
  EXPECT_FLOAT_EQ(at.x, from.x);
  EXPECT_FLOAT_EQ(at.y, from.y);
}

// At 1/60 s a frame covers 2/60 of the way and leaves 29/30; at 0.25 s it leaves half. 0.5 s lands
// exactly on the end, and 0.9 s would give -0.8, so it checks that a long frame does not
// overshoot.
INSTANTIATE_TEST_SUITE_P(Button, SlideFrames,
                         ::testing::Values(SlideCase{1.0f / 60, 29.0f / 30}, SlideCase{0.25f, 0.5f},
                                           SlideCase{0.5f, 0.0f}, SlideCase{0.9f, 0.0f}));

TEST_F(Corridor, TheSlideEndsCloseToItsDepthAndTheNextRunPutsItBack) {
  Launch(1);
  Play();
  auto& button = Get<game::SecretMygtukas>("SlaptasMechanizmas/Mygtukas");
  SceneObject& shelf = Obj("SlaptasMechanizmas/SlaptaLentyna");
  const Vec3 from = shelf.GetTransform().Position();
  const Vec3 buttonAt = button.GetTransform().LocalPosition();
  button.ActivateMygtukas();
  Frames(30);
  // Not the midpoint: after 30 frames about 0.36 of the way is left, as (29/30)^30.
  const float halfway = shelf.GetTransform().Position().z;
  button.ActivateMygtukas();  // again during the slide: nothing changes
  Frames(1);
  // One ordinary step from the recorded position. A second press that doubled the step would leave
  // about 28/30 of the gap instead.
  EXPECT_NEAR(shelf.GetTransform().Position().z - button.finalPosZ, (halfway - button.finalPosZ) * 29 / 30, 1e-4f);
  // Counts the 30 frames and the single one already run since the first press.
  int frames = 31;
  // The cap keeps a slide that never finishes from hanging the test; the flag check after the loop
  // then fails.
  while (button.mygtukasActivated && frames < 2000) {
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(button.mygtukasActivated);
  EXPECT_LT(std::abs(shelf.GetTransform().Position().z - button.finalPosZ), 1e-5f);
  // The gap shrinks by 29/30 a frame, from 1.2 m to 0.00001 m: about 343 frames.
  EXPECT_NEAR(frames, std::log(1.2 / 1e-5) / std::log(30.0 / 29.0), 4);

  Tap("ButtonQuitToMenu");
  Tap("ButtonQuitYesToMenu");
  Play();
  EXPECT_LT(Distance(shelf.GetTransform().Position(), from), 1e-5f);
  EXPECT_LT(Distance(button.GetTransform().LocalPosition(), buttonAt), 1e-6f);
  EXPECT_FALSE(button.mygtukasActivated);
}

}  // namespace
}  // namespace nl::test
