// The house holds every object, tag, layer and widget the game looks up, shaped as the game uses it,
// and its navigation mesh joins the ghost's checkpoints, both floors and every room.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/support/GameFixture.h"

namespace nl {
namespace {

// Boots the real house level once per test and inspects the loaded scene directly: first names,
// tags, layers and components, then positions, ray casts and navigation paths. No test here steps
// frames itself, so what it reads is the state the level starts in. Named gives a pointer that may
// be null and suits presence checks, while Obj gives a reference for objects a test depends on.
// ASSERT guards pointers that later lines dereference, and EXPECT lets a run go on and report
// further mismatches. Several tests share conventions, such as the storey height below and the
// order of the objects under EnemySpots.
constexpr float kStorey = 0.5f;  // above it is the upper floor

class HouseContract : public test::GameFixture {
 protected:
  // gtest builds a new fixture for each test and calls this first, so the animator triggers and
  // bools that some tests set do not carry over into the next one.
  void SetUp() override { Boot(AssetsDir() + "/levels/house.json"); }

  // Gives null for a name the level lacks, which the callers compare against, so a missing object
  // is reported by name and not dereferenced.
  SceneObject* Named(const std::string& name) { return GetScene().Find(name); }

  // Flattens a hierarchy in depth-first order with the root itself at index 0. The tests rely on
  // both: the safe places are read from index 1 to leave the root out, and the checkpoints are
  // judged by their index.
  std::vector<SceneObject*> Subtree(SceneObject& root) {
    std::vector<SceneObject*> out;
    root.ForEachDepthFirst([&](SceneObject& o) { out.push_back(&o); });
    return out;
  }

  // Needs a complete path, not just a successful call: a path that ends short of the goal has
  // another status and counts as no path. A scene without a navigation mesh also gives false.
  bool PathExists(const Vec3& from, const Vec3& to) {
    NavMesh* nav = GetScene().Get<NavMesh>();
    NavMeshPath path;
    return nav && nav->CalculatePath(from, to, path) && path.status == NavMeshPath::Status::Complete;
  }
};

TEST_F(HouseContract, EveryNamedObjectIsThere) {
  // Names are matched exactly, so spellings such as "FadeImageSucess" and "UnlockProgessImage" are
  // part of the contract and have to change in the level and here together.
  std::vector<std::string> names = {
      "Internal", "Enemy", "EnemyParticles", "EnemySpots", "SkalbKambAukstas1_Door5", "SeifoDureles", "Seifas",
      "seifas", "SeifoSpots", "Directional Light", "CameraMenu", "Plane.040", "SkalbKambAukstas1",
      "Kambarys2Aukstas1", "Kambarys2Aukstas2", "KoridoriusAukstas2", "LiukoTrigeris", "LiukoTrigeris2",
      "LiukoTrigeris3", "SpintaLentynu3", "SpintaLentynu4", "SpintaLentynu5",
      // screens
      "Canvas", "CanvasMenu", "CanvasSuccess", "CanvasFail", "CanvasTask", "FadeImage", "FadeImageSucess",
      "FadeImageFail", "FadeImageMenu", "EndingImage", "TextOpenClose", "TextInfo", "TextResolution",
      "TextTrapCount", "ControlBorderLeft", "ControlLeft", "LoadingUzsklanda", "LoadingText", "ButtonCrouch",
      "ButtonSound", "PopierelisImage", "PopierelisText", "ButtonCancelPopierelis", "UnlockStatusImage",
      "UnlockProgessImage", "ButtonUnlock", "TextUnlock", "TrapStatusImage", "TrapProgessImage", "ButtonTraping",
      "TextTraping", "DialogQuitToMenu", "ButtonQuitNoToMenu", "ButtonQuitYesToMenu", "TextQuitToMenu",
      "TextTimeHeader", "TextTime", "TextBestTime", "ImageTimeCurrent", "ImageTimeBest",
      "DialogQuit", "ButtonQuitNo", "ButtonQuitYes", "TextQuit", "DialogSettings", "ButtonSettingsNo",
      "ButtonBatterySaver", "TextBatterySaver", "ButtonLanguage", "ButtonFb", "ButtonTwitter", "TextAppVersion",
      "TextQuality", "ButtonPrivacyPolicy", "TextPrivacyPolicy", "ToggleDarkMode", "BackgroundDarkMode",
      "CheckmarkDarkMode", "LabelDarkMode", "DialogMoreGames", "ButtonMoreGamesNo", "ScrollViewMoreGames",
      "ViewportMoreGames", "ButtonNimbrel", "TextNimbrel", "ButtonOstwick", "TextOstwick", "ButtonCalvane",
      "TextCalvane", "ButtonPeriwen", "TextPeriwen", "ButtonSolvary", "TextSolvary",
      "Scrollbar VerticalMoreGames", "HandleMoreGames", "DialogLanguage", "ButtonLanguageNo", "DialogQuality",
      "ButtonQualityNo", "DialogDifficulty", "ButtonDifficultyNo", "DifficultyDescriptionText",
      "DifficultyHeaderText", "DialogSensitivity", "ButtonCancelSensitivity", "SliderSensitivity",
      "BackgroundSensitivity", "HandleSensitivity", "SensitivityText", "ToggleDarkModeInGame",
      "BackgroundDarkModeInGame", "CheckmarkDarkModeInGame", "LabelDarkModeInGame", "DialogRate", "TextRate",
      "ButtonRateNo", "ButtonRateYes", "PrizeWheelFonasImage", "WheelImage", "WheelArrowImage", "WheelSpinText",
      "WheelSpinButton", "WheelText", "PrizeDialog", "PrizeCancelButton", "PrizeText", "PrizeImage", "TextGold",
      "ButtonTrapAd", "TextTrapTitleAd", "DialogWatchAd", "TextWatchAd", "ButtonWatchAdNo", "ButtonWatchAdYes",
      "AgeDialog", "InputFieldYear", "AgeQuestion", "BirthYearText", "PlaceholderYear", "ConfirmButton",
      "ConfirmText", "DialogInvalidYear", "TextInvalidYear", "ButtonInvalidYearCancel", "EuConsentDialog",
      "EuConsentImage", "EuConsentGameTitle", "EuConsentQuestion1", "EuConsentQuestion2", "EuConsentQuestion3",
      "EuConsentYesButton", "EuConsentNoButton", "EuConsentYesText", "EuConsentNoText",
  };
  // Adds Stalcius1 to Stalcius8. The numbered families are built in loops, so a longer family in
  // the level needs its bound raised here to be covered.
  for (const char* prefix : {"Stalcius"})
    for (int i = 1; i <= 8; ++i) names.push_back(prefix + std::to_string(i));
  for (int i = 1; i <= 5; ++i) names.push_back("TextTask" + std::to_string(i));
  // Each prize needs a picture and a caption, for example Prize3Image and Prize3Text.
  for (int i = 1; i <= 8; ++i) {
    names.push_back("Prize" + std::to_string(i) + "Image");
    names.push_back("Prize" + std::to_string(i) + "Text");
  }
  // Each word stands for a pair of widgets: "Easy" requires both ButtonEasy and TextEasy.
  for (std::string b : {"Easy", "Medium", "Hard", "Impossible", "Fastest", "Fast", "Simple", "Good",
                               "Beautiful", "Fantastic", "English", "Russian", "Spanish", "Brasil", "Germany",
                               "French", "Italy", "Japan", "Korea"}) {
    names.push_back("Button" + b);
    names.push_back("Text" + b);
  }
  // The twelve keypad keys need only the button, for example Button7 or Button#, with no matching
  // Text name.
  for (std::string k : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "#"})
    names.push_back("Button" + k);
  // EXPECT keeps the loop going, so one run lists all the missing names instead of stopping at the
  // first.
  for (const std::string& n : names) EXPECT_NE(Named(n), nullptr) << n;
}

TEST_F(HouseContract, EveryTaggedObjectIsThereOnItsLayer) {
  const int interactive = 8;
  // The mesh flag says whether the tag's objects must also be drawn. It is true in all the rows
  // below, and a tag for an invisible object would set it to false.
  struct Case { const char* tag; int layer; bool mesh; };
  const Case cases[] = {
      {"door", interactive, true}, {"seifas", interactive, true}, {"stalcius", interactive, true},
      {"raktas", interactive, true}, {"popierelis", interactive, true}, {"liukas", interactive, true},
      {"liukas2", interactive, true}, {"ziedas", interactive, true}, {"lockpick", interactive, true},
      {"mygtukas", interactive, true}, {"trapItem", interactive, true},
  };
  for (const Case& c : cases) {
    std::vector<SceneObject*> all = GetScene().FindAllWithTag(c.tag);
    // Without this check a tag that nobody carries would pass, since the loop below would have
    // nothing to look at.
    ASSERT_FALSE(all.empty()) << c.tag;
    for (SceneObject* o : all) {
      EXPECT_EQ(o->Layer(), c.layer) << c.tag << " " << o->Name();
      const BoxCollider* box = o->GetComponent<BoxCollider>();
      // Stops the test here because the next check dereferences the box.
      ASSERT_NE(box, nullptr) << c.tag << " " << o->Name();
      EXPECT_FALSE(box->isTrigger) << "the look ray does not see triggers: " << o->Name();
      if (c.mesh) {
        EXPECT_NE(o->GetComponent<MeshRenderer>(), nullptr) << c.tag << " " << o->Name();
      }
    }
  }
  // These tags need only one bearer, on whatever layer. Other tests dereference the results for
  // Player, MainCamera, canvSeifas and trapOriginal without a null check of their own.
  for (const char* tag : {"Player", "MainCamera", "Internal", "canvSeifas", "trapOriginal", "lova", "stalas",
                          "vonia", "spinta"})
    EXPECT_NE(GetScene().FindWithTag(tag), nullptr) << tag;
  // The lookup by tag and the lookup by name must land on the same object, so a second object
  // tagged or named Internal that is found first by one of them would fail here.
  EXPECT_EQ(GetScene().FindWithTag("Internal"), Named("Internal"));
  EXPECT_GE(GetScene().FindAllWithTag("stalcius").size(), 8u);
}

TEST_F(HouseContract, LayersHaveTheirNames) {
  EXPECT_EQ(GetScene().LayerName(0), "Default");
  // Only asks that these layers have some name. The wording is free, unlike that of layer 0 above
  // and of the layer looked up below.
  for (int layer : {8, 9, 13}) EXPECT_FALSE(GetScene().LayerName(layer).empty()) << layer;
  int hiding = GetScene().NameToLayer("NotInteractWithPlayer");
  // Zero is the Default layer, so the hiding layer has to be a separate one. The sight test also
  // shifts a bit by this number to build its ray mask, which needs it not to be negative.
  ASSERT_GT(hiding, 0);
  // The floor that takes traps: the aiming ray in the geometry test is masked to layer 13 alone
  // and expects to hit this very object, which needs both the layer and the collider.
  SceneObject& floor = Obj("Plane.040");
  EXPECT_EQ(floor.Layer(), 13);
  EXPECT_NE(floor.GetComponent<BoxCollider>(), nullptr);
}

TEST_F(HouseContract, DoorsOneToThirtyHaveParentVolumeAndAnimatedLeaf) {
  for (int n = 1; n <= 30; ++n) {
    std::string name = "DurysParent" + std::to_string(n);
    SceneObject* parent = Named(name);
    ASSERT_NE(parent, nullptr) << name;
    const BoxCollider* volume = parent->GetComponent<BoxCollider>();
    ASSERT_NE(volume, nullptr) << name;
    // The parent's volume is a trigger while the leaf's own box, checked below, is solid. Swapping
    // the two would hide the leaf from the look ray, which does not see triggers.
    EXPECT_TRUE(volume->isTrigger) << name;
    ASSERT_FALSE(parent->Children().empty()) << name;
    // The leaf is taken as the first child, so child order matters: a handle or frame placed
    // before it in the level would be tested in its place and fail on the tag.
    SceneObject* leaf = parent->Children().front();
    EXPECT_EQ(leaf->Tag(), "door") << name;
    EXPECT_EQ(leaf->Layer(), 8) << name;
    const BoxCollider* box = leaf->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr) << name;
    EXPECT_FALSE(box->isTrigger) << name;
    Animator* anim = leaf->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr) << name;
    // Setting the trigger and reading it straight back shows that the animator knows the
    // parameter. No frame runs in between that could consume it.
    anim->SetTrigger("OpenDoor");
    EXPECT_TRUE(anim->GetTrigger("OpenDoor")) << name << " has no OpenDoor trigger";
  }
  // every drawer, hatch, the safe door and the wardrobe doors open the same way
  std::vector<SceneObject*> openers = GetScene().FindAllWithTag("stalcius");
  // SeifoDureles carries the seifas tag too, as the last check of this test confirms, so it is
  // among the objects that need an animator here.
  for (const char* tag : {"liukas", "liukas2", "seifas", "spinta"}) {
    for (SceneObject* o : GetScene().FindAllWithTag(tag)) openers.push_back(o);
  }
  for (SceneObject* o : openers) {
    Animator* anim = o->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr) << o->Name();
    anim->SetTrigger("OpenDoor");
    EXPECT_TRUE(anim->GetTrigger("OpenDoor")) << o->Name();
  }
  EXPECT_EQ(Obj("SeifoDureles").Tag(), "seifas");
}

TEST_F(HouseContract, PlayerGhostCamerasAndLightAreEquipped) {
  SceneObject& player = *GetScene().FindWithTag("Player");
  EXPECT_EQ(player.Layer(), 9);
  const CharacterController* capsule = player.GetComponent<CharacterController>();
  ASSERT_NE(capsule, nullptr);
  // The geometry test gives the capsule this same height when it puts a standing player into a
  // bath or wardrobe, so the two numbers belong together.
  EXPECT_FLOAT_EQ(capsule->height, 1.6f);
  EXPECT_NE(player.GetComponent<AudioSource>(), nullptr);
  // the start stands on the upper floor by the game's storey rule, and a standing player on the
  // ground floor counts as the ground floor
  EXPECT_GT(player.GetTransform().Position().y, kStorey);
  // With 0.82 added the sum has to stay under 0.5, so this object itself must lie below -0.32.
  EXPECT_LT(Obj("SkalbKambAukstas1").GetTransform().Position().y + 0.82f, kStorey);

  SceneObject& camera = *GetScene().FindWithTag("MainCamera");
  // As a direct child the camera follows the player, and its local height is measured from the
  // player's origin. A player at 0.24, where the geometry test's ground floor walks begin, has the
  // camera at 0.24 + 0.8 = 1.04, the eye height of its ground floor aiming rays.
  EXPECT_EQ(camera.Parent(), &player);
  EXPECT_NEAR(camera.GetTransform().LocalPosition().y, 0.8f, 1e-4f);
  EXPECT_NE(camera.GetComponent<Camera>(), nullptr);
  EXPECT_NE(camera.GetComponent<BloomEffect>(), nullptr);
  EXPECT_NE(camera.GetComponent<AudioListener>(), nullptr);
  Animator* capture = camera.GetComponent<Animator>();
  ASSERT_NE(capture, nullptr);
  // The same set-and-read-back check as for the doors, here for a bool parameter.
  capture->SetBool("EndAnim", true);
  EXPECT_TRUE(capture->GetBool("EndAnim"));

  SceneObject& menu = Obj("CameraMenu");
  EXPECT_NE(menu.GetComponent<Camera>(), nullptr);
  EXPECT_NE(menu.GetComponent<AudioListener>(), nullptr);
  EXPECT_NE(menu.GetComponent<BloomEffect>(), nullptr);
  // The menu camera stands beyond the house on the +x side, since inside checkpoints stay within 8
  // of the centre, and the next check makes it look back towards -x.
  EXPECT_GT(menu.GetTransform().Position().x, 8.7f);
  EXPECT_LT(menu.GetTransform().Forward().x, 0.0f);

  SceneObject& ghost = Obj("Enemy");
  EXPECT_NE(ghost.GetComponent<NavMeshAgent>(), nullptr);
  EXPECT_NE(ghost.GetComponent<MeshRenderer>(), nullptr);
  EXPECT_NE(ghost.GetComponent<Rigidbody>(), nullptr);
  EXPECT_NE(ghost.GetComponent<BoxCollider>(), nullptr);
  // By the storey rule the ghost starts below the upper floor, while the player's start above is
  // on it, so the two begin on different storeys.
  EXPECT_LT(ghost.GetTransform().Position().y, kStorey);
  EXPECT_NE(Obj("EnemyParticles").GetComponent<ParticleEffect>(), nullptr);

  const Light* moon = Obj("Directional Light").GetComponent<Light>();
  ASSERT_NE(moon, nullptr);
  EXPECT_EQ(moon->type, LightType::Directional);
}

TEST_F(HouseContract, MechanismsAreShapedForTheGame) {
  // the trap template: a spring volume that is off, and its effect on the first child
  SceneObject& trap = *GetScene().FindWithTag("trapOriginal");
  const BoxCollider* spring = trap.GetComponent<BoxCollider>();
  ASSERT_NE(spring, nullptr);
  EXPECT_TRUE(spring->isTrigger);
  // The template has to carry its collider switched off, so that the original does not act as a
  // live trap where it is stored.
  EXPECT_FALSE(spring->Enabled());
  ASSERT_FALSE(trap.Children().empty());
  EXPECT_NE(trap.Children().front()->GetComponent<ParticleEffect>(), nullptr);

  // the safe's places: at least four, below the root, all at the safe's height, in different rooms
  float safeY = Obj("seifas").GetTransform().Position().y;
  std::vector<SceneObject*> spots = Subtree(Obj("SeifoSpots"));
  // Five entries are the root plus four places.
  ASSERT_GE(spots.size(), 5u);
  std::set<std::pair<int, int>> cells;
  for (size_t i = 1; i < spots.size(); ++i) {
    Vec3 p = spots[i]->GetTransform().Position();
    EXPECT_NEAR(p.y, safeY, 1e-4f) << spots[i]->Name();
    // Maps a place to a square of 3 by 3 on the floor, which stands in for its room. The floor
    // call matters for negative coordinates: x = -1 gives cell -1 and x = 1 gives cell 0, while a
    // plain cast would put both in cell 0. The set drops repeats, so two places in one square
    // leave fewer cells than places.
    cells.insert({static_cast<int>(std::floor(p.x / 3)), static_cast<int>(std::floor(p.z / 3))});
  }
  EXPECT_EQ(cells.size(), spots.size() - 1) << "two safe places share a room";
  // the key lies inside the safe and travels with it
  bool inSafe = false;
  // Climbs from the key through its parents to the top, so the key may sit at any depth below the
  // safe. If no object has the tag the loop does not run and the check below fails.
  for (SceneObject* o = GetScene().FindWithTag("raktas"); o; o = o->Parent()) inSafe |= o == &Obj("seifas");
  EXPECT_TRUE(inSafe);

  // ten falling objects held in place until the corridor's volume lets them go
  int held = 0;
  // Counts bodies at any depth below Spastai. The geometry test reads its direct children and
  // expects ten there as well, so the crates have to stay immediate children.
  for (SceneObject* o : Subtree(Obj("Spastai"))) {
    if (const Rigidbody* rb = o->GetComponent<Rigidbody>()) {
      EXPECT_TRUE(rb->isKinematic) << o->Name();
      ++held;
    }
  }
  EXPECT_EQ(held, 10);
  for (const char* volume : {"SpastaiTrigeris", "SpastaiMirtis", "LaukoRiba", "LiukoTrigeris"})
    EXPECT_TRUE(Obj(volume).GetComponent<BoxCollider>()->isTrigger) << volume;

  // the secret button and the shelf that slides to z = -3.9 off the hidden doorway
  EXPECT_NE(GetScene().FindWithTag("mygtukas"), nullptr);
  Vec3 shelf = Obj("SlaptaLentyna").GetTransform().Position();
  // The shelf must start more than 1.1 away from where it ends up, so its z is above -2.8 or below
  // -5.0. Nearer than that, the slide would be too short to clear the doorway.
  EXPECT_GT(std::fabs(shelf.z - (-3.9f)), 1.1f);

  // the hiding places a volume offers
  for (const char* tag : {"lova", "stalas", "vonia"})
    for (SceneObject* zone : GetScene().FindAllWithTag(tag)) {
      // A tag with no bearers would pass this loop unnoticed. The tag test above is what requires
      // at least one of each.
      EXPECT_TRUE(zone->GetComponent<BoxCollider>()->isTrigger) << zone->Name();
    }
}

TEST_F(HouseContract, CheckpointsListInsideThenOutside) {
  std::vector<SceneObject*> spots = Subtree(Obj("EnemySpots"));
  // Indices 0 to 13 are inside and the rest outside, so fifteen entries are the fewest that leave
  // one place outdoors.
  ASSERT_GE(spots.size(), 15u);
  EXPECT_EQ(spots[1]->Name(), "SkalbKambAukstas1_Door5");
  for (size_t i = 0; i < spots.size(); ++i) {
    const std::string& name = spots[i]->Name();
    // A checkpoint named after a door ends in "_Door" and the door's number. In
    // "SkalbKambAukstas1_Door5" the underscore is at 17 and "Door" at 18, so the text from 22 on
    // is "5" and DurysParent5 must exist. The first underscore is the one compared, so the part
    // before it may not contain another.
    size_t door = name.find("Door");
    if (door != std::string::npos) {
      size_t under = name.find('_');
      ASSERT_NE(under, std::string::npos) << name;
      EXPECT_EQ(under + 1, door) << name;
      std::string number = name.substr(door + 4);
      EXPECT_NE(Named("DurysParent" + number), nullptr) << name;
    }
    // The root counts as index 0, so adding or removing an inside checkpoint shifts this boundary.
    // The volume test at the end of the file picks its places by the same indices.
    bool outside = i >= 14;
    Vec3 p = spots[i]->GetTransform().Position();
    bool inHouse = std::fabs(p.x) < 8.0f && std::fabs(p.z) < 6.0f;
    // Works both ways: an early checkpoint outside the 16 by 12 footprint fails, and so does a
    // late one within it.
    EXPECT_EQ(inHouse, !outside) << name;
  }
}

TEST_F(HouseContract, ScreensAreLayersWithHiddenDialogsAndPhoneSizedButtons) {
  for (const char* layer : {"CanvasMenu", "Canvas", "CanvasSuccess", "CanvasFail", "CanvasTask"})
    EXPECT_NE(Obj(layer).GetComponent<Canvas>(), nullptr) << layer;
  SceneObject& keypad = *GetScene().FindWithTag("canvSeifas");
  EXPECT_NE(keypad.GetComponent<Canvas>(), nullptr);
  for (std::string k : {"0", "5", "*", "#"}) EXPECT_NE(Obj("Button" + k).GetComponent<Button>(), nullptr);

  // a sample of every kind of dialog: hidden until its show operation enables it
  for (const char* hidden : {"DialogQuit", "DialogSettings", "ButtonSound", "DialogQuality", "ButtonGood",
                             "DialogLanguage", "ButtonKorea", "DialogDifficulty", "ButtonEasy", "DialogRate",
                             "WheelImage", "WheelSpinButton", "DialogWatchAd", "ButtonTrapAd",
                             "AgeDialog", "ConfirmButton", "DialogInvalidYear", "EuConsentDialog",
                             "DialogQuitToMenu", "DialogSensitivity", "PopierelisImage", "ButtonUnlock",
                             "ButtonTraping", "ButtonOpen", "ButtonHide", "LoadingUzsklanda", "EndingImage",
                             "TextInfo", "TextOpenClose"}) {
    SceneObject& o = Obj(hidden);
    // Looks only at the object's own drawing and input components. Its children are not visited,
    // and other components may stay enabled.
    for (auto& c : o.Components()) {
      if (dynamic_cast<Graphic*>(c.get()) || dynamic_cast<Selectable*>(c.get())) {
        EXPECT_FALSE(c->Enabled()) << hidden << " shows at start";
      }
    }
  }
  // a finger can hit every button at the reference size
  for (Button* b : [&] {
         std::vector<Button*> all;
         GetScene().ForEachDepthFirst([&](SceneObject& o) {
           if (Button* btn = o.GetComponent<Button>()) all.push_back(btn);
         });
         return all;
       }()) {
    const RectTransform* r = b->Object().GetComponent<RectTransform>();
    ASSERT_NE(r, nullptr) << b->Object().Name();
    // Skipped only after the rectangle check, so the backdrop still needs a RectTransform.
    if (b->Object().Name() == "PrizeWheelFonasImage") continue;  // the backdrop: as big as the screen
    // The shorter side decides: a button of 300 by 90 fails although it is wide.
    EXPECT_GE(std::min(r->Width(), r->Height()), 96.0f) << b->Object().Name();
  }
}

TEST_F(HouseContract, WallsAndFurnitureHideThePlayerFromTheGhost) {
  PhysicsWorld* physics = GetScene().Get<PhysicsWorld>();
  ASSERT_NE(physics, nullptr);
  // A bit mask of two layers: bit 0 for Default and one bit for the hiding layer. Colliders on
  // other layers, such as the doors on layer 8, do not block these rays.
  int hiding = 1 | (1 << GetScene().NameToLayer("NotInteractWithPlayer"));
  struct Sight { Vec3 from, to; bool blocked; const char* what; };
  // The corridor row is the only one that expects a clear view. It keeps the test from passing
  // with a ray that hits something wherever it is cast.
  const Sight cases[] = {
      {{-3.0f, 1.2f, 0.5f}, {-4.8f, 1.2f, 3.8f}, true, "corridor to living room through the wall"},
      {{-7.0f, 1.2f, 0.5f}, {6.5f, 1.2f, 0.0f}, false, "along the ground floor corridor"},
      {{0.0f, 1.2f, 0.5f}, {0.0f, 4.2f, 0.5f}, true, "through the upper floor"},
      {{-4.8f, 0.2f, 2.2f}, {-4.8f, 0.2f, 4.2f}, true, "a crouching player behind the sofa"},
      {{0.0f, 1.2f, 0.0f}, {0.0f, -2.0f, 3.6f}, true, "down into the cellar"},
  };
  for (const Sight& s : cases) {
    Vec3 d = s.to - s.from;
    // The distance between the two points limits the ray, so a wall beyond the target does not
    // count as cover. Along the corridor that is about 13.5.
    bool hit = physics->Raycast(s.from, d, d.Length(), hiding).has_value();
    EXPECT_EQ(hit, s.blocked) << s.what;
  }
}

TEST_F(HouseContract, NavigationJoinsCheckpointsFloorsAndRooms) {
  NavMesh* nav = GetScene().Get<NavMesh>();
  ASSERT_NE(nav, nullptr);
  ASSERT_TRUE(nav->IsBuilt()) << nav->LastError();
  std::vector<SceneObject*> spots = Subtree(Obj("EnemySpots"));
  // Testing neighbours is enough to link the whole list as a chain. Writing the bound as i + 1 <
  // size avoids size() - 1, which would wrap round to a huge number for an empty list.
  for (size_t i = 0; i + 1 < spots.size(); ++i)
    EXPECT_TRUE(PathExists(spots[i]->GetTransform().Position(), spots[i + 1]->GetTransform().Position()))
        << spots[i]->Name() << " -> " << spots[i + 1]->Name();
  Vec3 start = GetScene().FindWithTag("Player")->GetTransform().Position();
  // Set by the rooms met in the loop. Both must end up true, so a list of rooms that is empty or
  // covers a single storey fails even when each path in it is complete.
  bool upper = false, ground = false;
  for (SceneObject* room : Obj("Kambariai").Children()) {
    Vec3 p = room->GetTransform().Position();
    EXPECT_TRUE(PathExists(start, p)) << "from the player's start to " << room->Name();
    (p.y > kStorey ? upper : ground) = true;
  }
  EXPECT_TRUE(upper && ground);
  for (const char* n : {"SkalbKambAukstas1", "Kambarys2Aukstas1", "Kambarys2Aukstas2", "KoridoriusAukstas2"})
    EXPECT_TRUE(PathExists(start, Obj(n).GetTransform().Position())) << n;
  // Ties the ghost's own start to the checkpoint at index 1, and through the chain above to the
  // others.
  EXPECT_TRUE(PathExists(Obj("Enemy").GetTransform().Position(), Obj("SkalbKambAukstas1_Door5").GetTransform().Position()));
}

TEST_F(HouseContract, TheGhostCrossesBetweenInsideAndOutsideThroughItsVolume) {
  // the ghost's way out and back in runs through the volume that tells it where it is, whichever
  // inside and outside places it walks between (the key door stays off its map)
  NavMesh* nav = GetScene().Get<NavMesh>();
  SceneObject& border = Obj("LaukoRiba");
  Vec3 c = border.GetTransform().Position();
  Vec3 half = border.GetComponent<BoxCollider>()->size * 0.5f;
  // Compares x and z only, so the height of the path does not matter. It takes the box as centred
  // on the object and lined up with the axes, so a rotated or scaled volume would need a different
  // test.
  auto inside = [&](const Vec3& p) {
    return std::fabs(p.x - c.x) <= half.x && std::fabs(p.z - c.z) <= half.z;
  };
  std::vector<SceneObject*> spots = Subtree(Obj("EnemySpots"));
  // Indices 0, 1 and 12 lie inside, 14 and the last one outside, which makes six routes. With
  // exactly fifteen checkpoints the two outside ones would be the same place.
  for (size_t in : {size_t{0}, size_t{1}, size_t{12}}) {
    for (size_t out : {size_t{14}, spots.size() - 1}) {
      NavMeshPath path;
      ASSERT_TRUE(nav->CalculatePath(spots[in]->GetTransform().Position(), spots[out]->GetTransform().Position(), path));
      bool crossed = false;
      // Corners may lie far to either side of the volume, so each segment is sampled in steps of
      // 0.02 of its length: a segment of 5 is checked at every 0.1. The volume has to be thicker
      // than that spacing to be noticed. A path with fewer than two corners has no segment and
      // counts as not crossing.
      for (size_t i = 0; i + 1 < path.corners.size() && !crossed; ++i)
        for (float t = 0; t <= 1.0f && !crossed; t += 0.02f) crossed = inside(Lerp(path.corners[i], path.corners[i + 1], t));
      EXPECT_TRUE(crossed) << spots[in]->Name() << " -> " << spots[out]->Name();
    }
  }
}

}  // namespace
}  // namespace nl
