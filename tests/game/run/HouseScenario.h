// The house as a player meets it, for the looking, acting, hiding and zone scenarios: a launch on stored
// preferences, Play tapped through the menu, and short ways to stand the player in front of a target,
// tap the gameplay buttons and press the desktop keys through the scripted input backend.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/house/Door.h"
#include "game/house/EnemyManager.h"
#include "game/movement/FirstPersonController.h"
#include "game/run/InfoTextManager.h"
#include "game/run/PlayerManager.h"
#include "game/ui/GameplayControls.h"
#include "tests/game/run/RunTestSupport.h"

namespace nl::test {

class HouseScenario : public GameFixture {
 protected:
  static constexpr const char* kHouse = "assets/levels/house.json";

  // Launches the house calibrated at `difficulty` and starts a run with the menu's buttons.
  void Launch(int difficulty = 1, uint32_t seed = 1) {
    SeedPrefs(PrefsDir(), [&](Prefs& p) {
      p.SetInt("orvik_QualityTested", 1);
      p.SetInt("orvik_difficulty", difficulty);
    });
    Boot(kHouse, seed);
    Frames(3);
    Tap("ButtonPlay");
    Tap("ButtonTaskPlay");
    ASSERT_TRUE(Get<Canvas>("Canvas").Draws());
    Frames(2);
  }

  void Tap(const std::string& widget) {
    TapWidget(GetScene(), [this](int n) { Frames(n); }, widget);
  }
  // A key press as the desktop keyboard or a gamepad gives it.
  void Press(Key k) {
    GetScene().Get<Input>()->Scripted().PressKey(k);
    Frames(2);
  }

  game::PlayerManager& Player() { return GetTagged<game::PlayerManager>("Player"); }
  game::EnemyManager& Ghost() { return Get<game::EnemyManager>("Enemy"); }
  game::FirstPersonController& Fps() { return GetTagged<game::FirstPersonController>("Player"); }
  Transform& Eye() { return GetTagged<Camera>("MainCamera").GetTransform(); }

  bool Shown(const std::string& button) {
    const Button* b = Obj(button).GetComponent<Button>();
    return b && b->IsInteractable();
  }
  bool TextShown(const std::string& name) { return Get<Text>(name).Enabled(); }
  const std::string& TextOf(const std::string& name) { return Get<Text>(name).GetText(); }

  // Puts the player on the open floor of the upper landing, looking level along +x, at rest.
  void StandInTheOpen(float yaw = 90) {
    Obj("Player").GetTransform().SetPosition({-4.6f, 2.4f + 0.84f, 0.5f});
    Fps().SetRotation(Quat::FromEuler(0, yaw, 0));
    Frames(3);
  }

  // The world centre of an object's box collider.
  static Vec3 BoxCentre(SceneObject& o) {
    const BoxCollider* box = o.GetComponent<BoxCollider>();
    const Transform& t = o.GetTransform();
    return t.Position() + t.Rotation() * Scale(box ? box->center : Vec3{}, t.LossyScale());
  }

  // Moves `mover` (the target or one of its ancestors) so the target's box is `distance` metres ahead
  // of the eye, then lets the physics take the new pose.
  void Present(SceneObject& target, float distance, SceneObject* mover = nullptr) {
    const Vec3 wanted = Eye().Position() + Eye().Forward() * distance;
    Transform& m = (mover ? *mover : target).GetTransform();
    m.SetPosition(m.Position() + (wanted - BoxCentre(target)));
    Frames(3);
  }

  // A free standing spot inside a zone's volume, clear of the furniture in it: the player's position
  // (capsule centre) there.
  std::optional<Vec3> FreeSpotIn(SceneObject& zone) {
    const BoxCollider& box = *zone.GetComponent<BoxCollider>();
    const Transform& t = zone.GetTransform();
    PhysicsWorld& physics = *GetScene().Get<PhysicsWorld>();
    const float bottom = BoxCentre(zone).y - box.size.y / 2;
    for (float fu = 0.5f; fu >= 0.05f; fu -= 0.15f)
      for (float su : {-1.0f, 1.0f})
        for (float v = -0.45f; v <= 0.45f; v += 0.15f)
          for (bool swap : {false, true}) {
            float a = su * fu, b = v;
            if (swap) std::swap(a, b);
            const Vec3 local{box.center.x + a * box.size.x * 0.9f, 0, box.center.z + b * box.size.z * 0.9f};
            Vec3 p = t.Position() + t.Rotation() * local;
            p.y = bottom + 0.86f;
            bool clear = true;
            for (float dy : {-0.55f, 0.0f, 0.55f}) clear = clear && physics.OverlapSphere(p + Vec3{0, dy, 0}, 0.26f).empty();
            if (clear) return p;
          }
    return std::nullopt;
  }
  // Walks the player into a zone: placed at a free spot in it, then the physics reports the entry.
  void StepInto(SceneObject& zone) {
    std::optional<Vec3> spot = FreeSpotIn(zone);
    ASSERT_TRUE(spot) << "no room to stand in " << zone.Name();
    Obj("Player").GetTransform().SetPosition(*spot);
    Frames(4);
  }
  void StepOutTo(const Vec3& open) {
    Obj("Player").GetTransform().SetPosition(open);
    Frames(4);
  }

  // How far ahead the look ray meets layer 8 now, or -1.
  float LookDistance() {
    auto hit = GetScene().Get<PhysicsWorld>()->Raycast(Eye().Position(), Eye().Forward(), 5.0f, 256);
    return hit ? hit->distance : -1.0f;
  }
};

}  // namespace nl::test
