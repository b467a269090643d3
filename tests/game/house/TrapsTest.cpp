// Traps on the house: the carried copies of the template, aiming at the trap floor, arming by holding
// the trap button, the stored stock, the ghost springing a trap and the freeze's end, and a run start
// sweeping the laid traps away.
#include <set>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEffect.h"
#include "tests/game/run/EscapeFixture.h"

namespace nl::test {
namespace {

// Upstairs in the first bedroom, where a run starts: the floor is at y 2.4.
const Vec3 kBedroom{-5.6f, 2.4f, 3.6f};
constexpr float kFloorY = 2.4f;

class HouseTraps : public EscapeFixture {
 protected:
  void Start(int difficulty, int traps) {
    Launch(difficulty, traps);
    Play();
    Player().playerHidden = true;  // the ghost walked onto traps here must not catch the player first
  }
  Vec3 At(const std::string& name) { return Obj(name).GetTransform().Position(); }
  bool Armed(const std::string& name) { return Get<BoxCollider>(name).Enabled(); }
  ParticleEffect& Effect(const std::string& name) { return *Obj(name).Child(0)->GetComponent<ParticleEffect>(); }
  // Aims straight down from `feet` and holds the trap button until the trap is armed there.
  void LayAt(const Vec3& feet) {
    StandAt(feet, 0, 89);
    Tap("ButtonTrap");
    Hold("ButtonTraping", 2.6f);
  }
  void GhostTo(const Vec3& floorPoint) {
    Get<NavMeshAgent>("Enemy").Warp(floorPoint);
    Frames(3);
  }
  std::set<std::string> TrapNames() {
    std::set<std::string> out;
    for (SceneObject* t : GetScene().FindAllWithTag("trap")) out.insert(t->Name());
    return out;
  }
};

TEST_F(HouseTraps, ARunStartCarriesOneCopyPerStoredTrapFarAwayAndShowsTheCountTwice) {
  Start(1, 3);
  EXPECT_EQ(TrapNames(), (std::set<std::string>{"trap0", "trap1", "trap2"}));
  for (const char* name : {"trap0", "trap1", "trap2"}) {
    EXPECT_LT(Distance(At(name), {999, 999, 999}), 1e-3f) << name;
    EXPECT_FALSE(Armed(name)) << "a carried trap cannot spring";
  }
  EXPECT_EQ(Traps().traps.size(), 3u);
  EXPECT_EQ(TextOf("TextTrapCount"), "3");
  EXPECT_EQ(TextOf("TextTrapCountMenu"), "3");
  EXPECT_TRUE(Obj("TrapOriginal").CompareTag("trapOriginal")) << "the template stays";
}

TEST_F(HouseTraps, WithNoTrapTheButtonOnlySaysSo) {
  Start(1, 0);
  Tap("ButtonTrap");
  EXPECT_EQ(TextOf("TextInfo"), "No traps.");
  EXPECT_TRUE(TextShown("TextInfo"));
  EXPECT_FALSE(Player().setTrapActive);
  EXPECT_FALSE(ImageShown("TrapStatusImage"));
}

struct AimCase {
  const char* what;
  float yaw;            // degrees, 0 along +z
  float pitch;          // degrees down from level
  bool blocker;         // a layer-13 object that is not the trap floor under the view
  bool moves;
};

class TrapAim : public HouseTraps, public ::testing::WithParamInterface<AimCase> {};

TEST_P(TrapAim, OnlyTheTrapFloorWithinReachMovesTheTrap) {
  const AimCase c = GetParam();
  Start(1, 1);
  if (c.blocker) {
    SceneObject& mat = GetScene().CreateObject("Kilimelis");
    mat.SetLayer(13);
    mat.GetTransform().SetPosition(kBedroom + Vec3{0, 0.3f, 0});
    mat.AddComponent<BoxCollider>().size = {1, 0.05f, 1};
  }
  StandAt(kBedroom, c.yaw, c.pitch);
  Tap("ButtonTrap");
  ASSERT_TRUE(Player().setTrapActive);
  ASSERT_TRUE(ImageShown("TrapStatusImage"));
  Frames(2);
  const Vec3 trap = At("trap0");
  if (!c.moves) {
    EXPECT_LT(Distance(trap, {999, 999, 999}), 1e-3f) << c.what;
    return;
  }
  EXPECT_NEAR(trap.y, kFloorY + 0.285f, 1e-3f) << c.what << ": 0.285 above the aimed point";
  const Transform& eye = Obj("PlayerCamera").GetTransform();
  const Vec3 forward = eye.Forward();
  const float along = (kFloorY - eye.Position().y) / forward.y;
  const Vec3 hit = eye.Position() + forward * along;
  EXPECT_NEAR(trap.x, hit.x, 1e-2f) << c.what;
  EXPECT_NEAR(trap.z, hit.z, 1e-2f) << c.what;
}

// The eye stands 1.64 above the floor: at 35 degrees down the floor is 2.86 away, at 30 degrees 3.28.
INSTANTIATE_TEST_SUITE_P(Aim, TrapAim,
                         ::testing::Values(AimCase{"straight down", 0, 89, false, true},
                                           AimCase{"within reach", 90, 35, false, true},
                                           AimCase{"beyond reach", 90, 30, false, false},
                                           AimCase{"level", 90, 0, false, false},
                                           AimCase{"another layer-13 object first", 0, 89, true, false}));

TEST_F(HouseTraps, ArmingStoresTheStockMinusOneAtOnceAndKeepsATrapGrantedMeanwhile) {
  Start(1, 2);
  // A rewarded advert raises the stored stock without touching the manager's count.
  GetScene().GetPrefs().SetInt("orvik_trapCount", 3);
  LayAt(kBedroom);
  EXPECT_TRUE(Armed("trap0"));
  EXPECT_NEAR(At("trap0").y, kFloorY + 0.285f, 1e-3f);
  EXPECT_EQ(SavedPrefs(PrefsDir()).GetInt("orvik_trapCount"), 2) << "the advert's trap is kept";
  EXPECT_EQ(Traps().trapCount, 2);
  EXPECT_EQ(TextOf("TextTrapCount"), "2");
  EXPECT_EQ(Traps().traps.size(), 1u);
  EXPECT_FALSE(ImageShown("TrapStatusImage"));
  EXPECT_FALSE(Player().traping);
}

TEST_F(HouseTraps, ReleasingEarlyLeavesTheTrapUnarmedWhereItWasAimed) {
  Start(1, 1);
  StandAt(kBedroom, 0, 89);
  Tap("ButtonTrap");
  Hold("ButtonTraping", 1.0f);
  EXPECT_FALSE(Armed("trap0"));
  EXPECT_NEAR(At("trap0").y, kFloorY + 0.285f, 1e-3f);
  EXPECT_FLOAT_EQ(Fill("TrapProgessImage"), 0.0f);
  EXPECT_FALSE(Player().setTrapActive);
  EXPECT_TRUE(ImageShown("TrapStatusImage")) << "the widgets stay for another try";
  EXPECT_EQ(SavedPrefs(PrefsDir()).GetInt("orvik_trapCount"), 1);
}

TEST_F(HouseTraps, OnlyTheGhostSpringsATrapOnceWithItsJawsSoundAndEffect) {
  Start(1, 1);
  LayAt(kBedroom);
  ASSERT_TRUE(Armed("trap0"));
  Seconds(1);  // the player stands on it
  EXPECT_TRUE(Armed("trap0"));
  EXPECT_FALSE(Ghost().enemyFreezed);

  GhostTo(kBedroom);
  EXPECT_TRUE(Ghost().enemyFreezed);
  EXPECT_EQ(Ghost().trapTrigeredNo, 0);
  EXPECT_FALSE(Armed("trap0"));
  EXPECT_TRUE(Effect("trap0").IsPlaying());
  EXPECT_TRUE(Get<AudioSource>("trap0").IsPlaying()) << "the snap is heard";
  Seconds(0.3f);
  EXPECT_GT(std::abs(Obj("trap0/Nasrai1").GetTransform().LocalEulerAngles().x - 0), 60) << "the jaws are shut";
  const float frozenAt = Ghost().initEnemyFreezeTime;

  GhostTo(kBedroom + Vec3{2, 0, 0});
  GhostTo(kBedroom);
  EXPECT_EQ(Ghost().initEnemyFreezeTime, frozenAt) << "a sprung trap does not spring again";
  Seconds(31, 0.1f);
  EXPECT_FALSE(Ghost().enemyFreezed);
  EXPECT_FALSE(Effect("trap0").IsPlaying());
}

TEST_F(HouseTraps, ATrapArmedUnderAFrozenGhostRestartsTheFreeze) {
  Start(1, 2);
  LayAt(kBedroom);
  GhostTo(kBedroom);
  ASSERT_EQ(Ghost().trapTrigeredNo, 0);
  Seconds(10, 0.1f);
  LayAt(kBedroom);  // the aim ray sees the floor only, through the ghost
  EXPECT_EQ(Ghost().trapTrigeredNo, 1);
  EXPECT_NEAR(Ghost().initEnemyFreezeTime, GetScene().GetClock().Now(), 0.2f);
  Seconds(25, 0.1f);
  EXPECT_TRUE(Ghost().enemyFreezed) << "the second trap's 30 s run from its own spring";
  Seconds(6, 0.1f);
  EXPECT_FALSE(Ghost().enemyFreezed);
  EXPECT_FALSE(Effect("trap1").IsPlaying());
  EXPECT_TRUE(Effect("trap0").IsPlaying()) << "only the trap the freeze ended with is stopped";
}

// A trap found during the run is named apart from every trap already made, so the end of its freeze
// stops its own effect and not that of a spent trap of the same name.
TEST_F(HouseTraps, ATrapFoundAfterOneWasLaidHasANameOfItsOwn) {
  Start(1, 1);
  LayAt(kBedroom);
  GhostTo(kBedroom);
  Seconds(31, 0.1f);
  ASSERT_FALSE(Effect("trap0").IsPlaying());

  // Picking up the trap item.
  Prefs& prefs = GetScene().GetPrefs();
  prefs.SetInt("orvik_trapCount", prefs.GetInt("orvik_trapCount") + 1);
  Traps().SetTrapCount();
  Traps().AddTrap();
  EXPECT_EQ(TrapNames(), (std::set<std::string>{"trap0", "trap1"}));
  GhostTo(kBedroom + Vec3{0, 0, -1.5f});
  const Vec3 second = kBedroom + Vec3{1.5f, 0, 0};
  LayAt(second);
  GhostTo(second);
  ASSERT_EQ(Ghost().trapTrigeredNo, 1);
  Seconds(31, 0.1f);
  EXPECT_FALSE(Ghost().enemyFreezed);
  EXPECT_FALSE(Effect("trap1").IsPlaying()) << "the sprung trap's effect ends with its freeze";
}

TEST_F(HouseTraps, ARunStartSweepsAwayTheLaidTraps) {
  Start(1, 2);
  LayAt(kBedroom);
  Tap("ButtonQuitToMenu");
  Tap("ButtonQuitYesToMenu");
  Play();
  Frames(2);
  EXPECT_EQ(TrapNames(), (std::set<std::string>{"trap0"})) << "one left in stock, carried";
  EXPECT_LT(Distance(At("trap0"), {999, 999, 999}), 1e-3f);
}

}  // namespace
}  // namespace nl::test
