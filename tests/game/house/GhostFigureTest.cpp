// The ghost's figure in the house: its parts, the animator bools its movement sets, the presence loop
// that grows with nearness, the sting at the start of a chase, and the catch that brings its face
// before the camera.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/house/GhostFigure.h"
#include "tests/game/house/GhostFixture.h"

namespace nl::test {
namespace {

const char* const kHouse = "assets/levels/house.json";

class GhostFigureInTheHouse : public GhostFixture {
 protected:
  void Run(int difficulty = 1) {
    Launch(difficulty, kHouse);
    Play();
    Player().playerHidden = true;  // the ghost walks its patrol unbothered
  }
  game::GhostFigure& Figure() { return Get<game::GhostFigure>("Enemy"); }
  Animator& Anim() { return Get<Animator>("Enemy/Figura"); }
  AudioSource& Presence() { return Get<AudioSource>("Enemy/EnemyPresence"); }
  Vec3 Camera() { return GetScene().FindWithTag("MainCamera")->GetTransform().Position(); }
  Vec3 LocalEuler(const std::string& path) { return Obj("Enemy/Figura/" + path).GetTransform().LocalEulerAngles(); }
};

TEST_F(GhostFigureInTheHouse, TheFigureHasAFaceArmsAndAHemThatSwaysAsItWalks) {
  Run();
  for (const char* part : {"Kunas/Krutine", "Kunas/Liemuo", "Kunas/Galva/Veidas", "Kunas/Galva/AkiduobeL",
                           "Kunas/Galva/AkiduobeR", "Kunas/Galva/AkisL", "Kunas/Galva/AkisR", "Kunas/Galva/Burna",
                           "Kunas/Galva/Plaukai", "Kunas/PetysL/Rankove", "Kunas/PetysR/Plastaka/Delnas",
                           "Kunas/Apacia/Kutas0/Skiaute0", "Kunas/Apacia/Kutas8/Skiaute8"}) {
    SceneObject* o = GetScene().Find(std::string("Enemy/Figura/") + part);
    ASSERT_NE(o, nullptr) << part;
    EXPECT_TRUE(o->ActiveInHierarchy()) << part;
    EXPECT_NE(o->GetComponent<MeshRenderer>(), nullptr) << part;
  }
  // the face sits above the hem, where a standing player looks
  const float faceHeight = Obj("Enemy/Figura/Kunas/Galva/Veidas").GetTransform().Position().y - GhostPos().y;
  EXPECT_GT(faceHeight, 1.6f);
  EXPECT_LT(faceHeight, 2.0f);

  // every run starts with the walk to door 5: the walk bool and its cadence follow the speed
  ASSERT_TRUE(RunUntil([&] { return Agent().Velocity().Length() > 0.8f; }, 5));
  Frames(2);
  EXPECT_NEAR(Figure().speed, Agent().speed, 0.1f);
  EXPECT_TRUE(Anim().GetBool("Walk"));
  EXPECT_EQ(Anim().CurrentState(), "Walk");
  EXPECT_NEAR(Anim().speed, Figure().speed / Figure().walkCadenceSpeed, 0.1f);
  const Vec3 hem = LocalEuler("Kunas/Apacia/Kutas3");
  const Vec3 arm = LocalEuler("Kunas/PetysL");
  Seconds(0.35f);
  EXPECT_GT(Distance(hem, LocalEuler("Kunas/Apacia/Kutas3")), 2.0f);
  EXPECT_GT(Distance(arm, LocalEuler("Kunas/PetysL")), 1.0f);

  // standing still it floats in its idle
  PlaceGhost(GhostPos(), 30);
  Frames(3);
  EXPECT_LT(Figure().speed, 0.05f);
  EXPECT_FALSE(Anim().GetBool("Walk"));
  EXPECT_EQ(Anim().CurrentState(), "Idle");
  const float bob = Obj("Enemy/Figura/Kunas").GetTransform().LocalPosition().y;
  Seconds(0.8f);
  EXPECT_GT(std::fabs(Obj("Enemy/Figura/Kunas").GetTransform().LocalPosition().y - bob), 0.02f);
}

TEST_F(GhostFigureInTheHouse, AtDifficultyZeroTheFigureIsHiddenWithTheGhost) {
  Run(0);
  Frames(2);
  EXPECT_FALSE(Get<MeshRenderer>("Enemy").Enabled());
  EXPECT_FALSE(Obj("Enemy/Figura").ActiveInHierarchy());
  EXPECT_FALSE(Presence().IsPlaying());
}

TEST_F(GhostFigureInTheHouse, ThePresenceGrowsLouderAsTheGhostNears) {
  const game::GhostFigure curve;
  EXPECT_FLOAT_EQ(curve.PresenceVolumeAt(0), curve.presenceVolume);
  EXPECT_FLOAT_EQ(curve.PresenceVolumeAt(curve.presenceNear), curve.presenceVolume);
  EXPECT_FLOAT_EQ(curve.PresenceVolumeAt(curve.presenceFar + 1), 0);
  for (float d = curve.presenceNear; d < curve.presenceFar; d += 0.5f)
    EXPECT_GT(curve.PresenceVolumeAt(d), curve.PresenceVolumeAt(d + 0.5f)) << d;

  Run();
  const Vec3 player = Obj("Player").GetTransform().Position();
  float last = -1;
  for (float away : {11.0f, 7.0f, 4.0f, 2.0f}) {
    PlaceGhost(player + Vec3{away, -0.84f, 0});
    Frames(2);
    EXPECT_TRUE(Presence().IsPlaying()) << away;
    const float heard = Distance(Obj("Enemy/EnemyPresence").GetTransform().Position(), Camera());
    EXPECT_NEAR(Presence().volume, Figure().PresenceVolumeAt(heard), 1e-4f) << away;
    EXPECT_GT(Presence().volume, last) << away;
    last = Presence().volume;
  }
  EXPECT_GT(last, 0.5f);
}

TEST_F(GhostFigureInTheHouse, TheStingPlaysWhenAChaseBeginsAndTheCatchBringsTheFaceToTheCamera) {
  Run(3);
  Player().playerHidden = false;
  AudioSource& sting = Get<AudioSource>("Enemy/EnemySting");
  EXPECT_FALSE(sting.IsPlaying());
  const Vec3 room = Obj("Kambariai/Svetaine").GetTransform().Position();
  StartChase(room + Vec3{2.0f, 0, 0}, room + Vec3{0, 0.79f, 0});
  Frames(1);
  EXPECT_TRUE(sting.IsPlaying());
  EXPECT_TRUE(Figure().chasing);

  ASSERT_TRUE(RunUntil([&] { return Player().isGameOver; }, 20));
  Frames(1);
  EXPECT_TRUE(Figure().reaching);
  EXPECT_TRUE(Anim().GetBool("Reach"));
  EXPECT_FALSE(Presence().IsPlaying());
  Seconds(0.8f);
  EXPECT_EQ(Anim().CurrentState(), "Reach");
  // the face hangs right in front of the lens, in the middle of the view
  const Transform& cam = GetScene().FindWithTag("MainCamera")->GetTransform();
  const Vec3 face = Obj("Enemy/Figura/Kunas/Galva/Veidas").GetTransform().Position() - cam.Position();
  EXPECT_LT(face.Length(), 0.6f);
  EXPECT_GT(Dot(face.Normalized(), cam.Forward()), 0.85f);

  // the next run puts the figure back on the ghost
  Controls().OnClickQuitYesToMenu();
  Frames(2);
  Play();
  Frames(2);
  EXPECT_FALSE(Figure().reaching);
  EXPECT_EQ(Obj("Enemy/Figura").GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
  EXPECT_NE(Anim().CurrentState(), "Reach");
}

}  // namespace
}  // namespace nl::test
