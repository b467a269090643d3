// A player for the end-to-end tests that acts only through the input layer: it holds the walking key,
// drags a finger in the look area to turn, and taps widgets, exactly as the lines of an input script
// do. Each action is written as one such line, timed for the frame it lands in, and fed through the
// script player at once, so what it did can be replayed from the file alone. To find its way it reads
// the scene as a player reads the screen (where things are, what the Open button would act on) and
// asks the navigation mesh for a way around the furniture.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/InputScript.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/house/Door.h"
#include "game/movement/MouseLook.h"
#include "game/run/PlayerManager.h"

namespace nl::test {

class EscapePilot {
 public:
  static constexpr float kDt = 1.0f / 64;  // exact in binary, so the script's times are exact

  EscapePilot(Scene& scene, std::function<void(int)> frames) : scene_(scene), frames_(std::move(frames)) {}

  const std::string& Script() const { return script_; }
  float Now() const { return scene_.GetClock().Now(); }

  void Frame(int n = 1) { frames_(n); }
  void Wait(float seconds) { Frame(static_cast<int>(seconds / kDt + 0.5f)); }

  // One script line, delivered at the next frame.
  void Emit(const std::string& command) {
    char at[32];
    std::snprintf(at, sizeof at, "%.6f ", static_cast<double>(Now() + kDt));
    const std::string line = at + command;
    script_ += line + "\n";
    InputScript one;
    auto err = ParseInputScript(line + "\n", "pilot", one);
    ASSERT_FALSE(err) << *err;
    InputScriptPlayer player(std::move(one));
    player.Emit(1e9, *scene_.Get<Input>(), &scene_);
    for (const std::string& e : player.Errors()) ADD_FAILURE() << e;
  }

  void Click(const std::string& widget) {
    LiftFinger();
    Walk(false);
    if (widget.find('#') == std::string::npos) {
      Emit("click " + widget);
    } else {
      // The script's click takes "#" for the start of a comment: tap the key where it is instead.
      WidgetLocation at = scene_.Get<Input>()->LocateWidget(widget);
      ASSERT_TRUE(at.position) << widget << ": " << at.error;
      Emit("tap " + std::to_string(static_cast<int>(at.position->x)) + " " +
           std::to_string(static_cast<int>(at.position->y)));
    }
    Frame(3);
  }
  void Press(const std::string& widget, float seconds) {
    LiftFinger();
    Walk(false);
    Input* input = scene_.Get<Input>();
    WidgetLocation at = input->LocateWidget(widget);
    ASSERT_TRUE(at.position) << widget << ": " << at.error;
    Emit("down 0 " + std::to_string(static_cast<int>(at.position->x)) + " " +
         std::to_string(static_cast<int>(at.position->y)));
    Wait(seconds);
    Emit("up 0");
    Frame(2);
  }

  void Walk(bool on) {
    if (on == walking_) return;
    walking_ = on;
    Emit(on ? "keydown w" : "keyup w");
  }

  // The look area starts right of one and a half pad widths. Turns by up to the given angles (degrees; positive pitch looks down) in this frame with the look
  // finger, which is lifted and put down again near the middle when it nears the edge of the area.
  void Turn(float yaw, float pitch) {
    const float perYawPixel = kDt * game::MouseLook::kDefaultSensitivity * game::MouseLook::kYawDegrees;
    const float perPitchPixel = kDt * game::MouseLook::kDefaultSensitivity * game::MouseLook::kPitchDegrees;
    int dx = static_cast<int>(std::lround(yaw / perYawPixel));
    int dy = static_cast<int>(std::lround(-pitch / perPitchPixel));
    dx = std::max(-250, std::min(250, dx));
    dy = std::max(-120, std::min(120, dy));
    if (dx == 0 && dy == 0) return;
    if (fingerDown_ && (fx_ + dx < 500 || fx_ + dx > 1010 || fy_ + dy < 250 || fy_ + dy > 570)) {
      LiftFinger();  // lifted in this frame, down again in the next: one finger cannot do both at once
      return;
    }
    if (!fingerDown_) {
      fx_ = 755;
      fy_ = 410;
      Emit("down 3 " + std::to_string(fx_) + " " + std::to_string(fy_));
      fingerDown_ = true;
      return;  // a finger that goes down does not turn
    }
    fx_ += dx;
    fy_ += dy;
    Emit("move 3 " + std::to_string(fx_) + " " + std::to_string(fy_));
  }
  void LiftFinger() {
    if (!fingerDown_) return;
    Emit("up 3");
    fingerDown_ = false;
  }

  Vec3 Eye() { return Camera().Position(); }
  Vec3 Feet() { return PlayerObject().GetTransform().Position() - Vec3{0, 0.84f, 0}; }
  float Yaw() { return PlayerObject().GetTransform().EulerAngles().y; }
  float Pitch() {
    float x = Camera().LocalEulerAngles().x;
    return x > 180 ? x - 360 : x;
  }

  // Looks at a point until the view is within `tolerance` degrees of it.
  bool LookAt(const Vec3& target, float tolerance = 0.6f, float seconds = 4) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      const Vec3 d = target - Eye();
      const float yaw = std::atan2(d.x, d.z) * 57.29578f;
      const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
      const float ey = Wrap(yaw - Yaw());
      const float ep = pitch - Pitch();
      if (std::fabs(ey) < tolerance && std::fabs(ep) < tolerance) {
        LiftFinger();
        Frame(2);
        return true;
      }
      Turn(ey * 0.6f, ep * 0.6f);
      Frame();
    }
    LiftFinger();
    return false;
  }

  // Walks to a point on the floor, opening the closed doors on the way. `direct` walks straight there
  // instead of along the navigation mesh (where the mesh is closed to the ghost, at the key door).
  bool GoTo(const Vec3& goal, float arrive = 0.3f, bool direct = false, float seconds = 90) {
    NavMesh* nav = scene_.Get<NavMesh>();
    NavMeshPath path;
    int replan = 0;
    Vec3 lastAt = Feet();
    float stuckSince = Now();
    int unsticks = 0;
    const float deadline = Now() + seconds;  // game time: doorways crossed on the way count too
    while (Now() < deadline) {
      const Vec3 feet = Feet();
      if (Flat(goal - feet) < arrive && std::fabs(goal.y - feet.y) < 1.2f) {
        Walk(false);
        LiftFinger();
        Frame(2);
        return true;
      }
      if (!direct && (replan-- <= 0 || path.corners.empty())) {
        replan = 16;
        if (!nav || !nav->CalculatePath(feet, goal, path)) path.corners.clear();
      }
      Vec3 next = goal;
      std::vector<Vec3> ahead{feet};
      for (const Vec3& c : path.corners)
        if (Flat(c - feet) > 0.25f && ahead.size() < 4) ahead.push_back(c);
      if (ahead.size() > 1) next = ahead[1];
      if (direct || ahead.size() == 1) ahead = {feet, goal};
      if (OpenDoorAhead(ahead)) continue;
      const Vec3 d = next - feet;
      const float ey = Wrap(std::atan2(d.x, d.z) * 57.29578f - Yaw());
      const float ep = 8 - Pitch();  // a walker looks a little down
      if (std::fabs(ey) > 35) {
        Walk(false);
        Turn(ey * 0.5f, ep * 0.3f);
      } else {
        Walk(true);
        Turn(ey * 0.25f, ep * 0.3f);
      }
      Frame();
      if (Flat(Feet() - lastAt) > 0.3f) {
        lastAt = Feet();
        stuckSince = Now();
      } else if (Now() - stuckSince > 1.2f && unsticks < 10) {
        // Caught on something the mesh does not know (a gravestone, a bed's corner): turn aside, step.
        ++unsticks;
        Walk(false);
        Emit("keydown s");  // a step back first
        Wait(0.4f);
        Emit("keyup s");
        const float aside = (unsticks % 2 ? 60.0f : -60.0f);
        for (int k = 0; k < 12; ++k) {
          Turn(aside / 12, 0);
          Frame();
        }
        Walk(true);
        Wait(0.5f);
        Walk(false);
        replan = 0;
        lastAt = Feet();
        stuckSince = Now();
      } else if (Now() - stuckSince > 3) {
        if (seconds < 8) {  // a short approach that gets as close as it can
          Walk(false);
          return false;
        }
        ADD_FAILURE() << "stuck at " << Str(Feet()) << " on the way to " << Str(goal) << " next " << Str(next)
                      << (PlayerObject().GetComponent<game::PlayerManager>()->isGameOver ? ": caught" : "");
        if (std::getenv("NL_PILOT_DEBUG")) {
          std::fprintf(stderr, "walking %d yaw %.1f pitch %.1f finger %d %d,%d\n", walking_, Yaw(), Pitch(), fingerDown_,
                       fx_, fy_);
          for (const Vec3& c : path.corners) std::fprintf(stderr, "corner %s\n", Str(c).c_str());
          if (PhysicsWorld* physics = scene_.Get<PhysicsWorld>())
            for (Collider* c : physics->OverlapSphere(Feet() + Vec3{0, 0.6f, 0}, 0.6f))
              std::fprintf(stderr, "touching %s layer %d\n", c->Object().Path().c_str(), c->Object().Layer());
        }
        Walk(false);
        return false;
      }
    }
    Walk(false);
    if (seconds < 8) return false;
    ADD_FAILURE() << "did not reach " << Str(goal) << " from " << Str(Feet());
    return false;
  }

  static float Flat(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
  static float Wrap(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
  }
  static std::string Str(const Vec3& v) {
    char b[64];
    std::snprintf(b, sizeof b, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return b;
  }
  // The middle of a door leaf's box, world.
  static Vec3 LeafCentre(SceneObject& leaf) {
    BoxCollider* box = leaf.GetComponent<BoxCollider>();
    return leaf.GetTransform().TransformPoint(box ? box->center : Vec3{});
  }

 private:
  // A closed door within reach on the way to `next`: stop, look at it, and press Open.
  // The distance from `p` to the segment a-b, on the floor plan.
  static float ToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const float vx = b.x - a.x, vz = b.z - a.z;
    const float len2 = vx * vx + vz * vz;
    float t = len2 > 0 ? ((p.x - a.x) * vx + (p.z - a.z) * vz) / len2 : 0;
    t = std::max(0.0f, std::min(1.0f, t));
    return Flat(Vec3{a.x + vx * t - p.x, 0, a.z + vz * t - p.z});
  }
  // A doorway that the way ahead runs through, close by: walk up to it square, open it when it is
  // closed, and go through the middle, clear of the leaf whichever way it swung.
  bool OpenDoorAhead(const std::vector<Vec3>& way) {
    const Vec3 feet = Feet();
    for (SceneObject* leaf : scene_.FindAllWithTag("door")) {
      game::Door* door = leaf->GetComponent<game::Door>();
      if (!door || door->closed) continue;
      if (auto t = tried_.find(leaf); t != tried_.end() && Now() - t->second < 5) continue;
      const Vec3 c = LeafCentre(*leaf);
      const Vec3 doorway = leaf->Parent()->GetTransform().Position();
      if (std::fabs(doorway.y - feet.y) > 1.0f || Flat(doorway - feet) > 2.2f) continue;
      bool crossed = false;
      for (size_t i = 0; i + 1 < way.size() && !crossed; ++i) crossed = ToSegment(doorway, way[i], way[i + 1]) < 0.5f;
      if (!crossed) continue;
      tried_[leaf] = Now();
      // Through the middle of the doorway, square to the wall: stop a metre short, open, walk through,
      // so the swinging leaf never catches the walker.
      Transform& frame = leaf->Parent()->GetTransform();
      const Vec3 centre = frame.Position();
      Vec3 n = frame.Forward();
      n.y = 0;
      n = n / std::max(Flat(n), 1e-3f);
      const float side = ((feet.x - centre.x) * n.x + (feet.z - centre.z) * n.z) >= 0 ? 1.0f : -1.0f;
      GoTo(centre + n * (side * 1.0f), 0.15f, true, 10);
      Walk(false);
      Frame(8);  // come to a stop
      game::PlayerManager* player = PlayerObject().GetComponent<game::PlayerManager>();
      if (!door->doorState) LookAt(c, 1.0f);
      if (door->doorState) {
        // already open: only walk through
      } else if (player->doorRef.Get() == door) {
        Click("ButtonOpen");
        Wait(1.4f);
      } else if (std::getenv("NL_PILOT_DEBUG")) {
        std::fprintf(stderr, "door %s at %s not in view: doorRef %p item %d yaw %.1f pitch %.1f\n",
                     leaf->Path().c_str(), Str(c).c_str(), static_cast<void*>(player->doorRef.Get()),
                     player->actualItem, Yaw(), Pitch());
      }
      GoTo(centre - n * (side * 0.8f), 0.2f, true, 10);
      return true;
    }
    return false;
  }
  SceneObject& PlayerObject() { return *scene_.FindWithTag("Player"); }
  Transform& Camera() { return scene_.FindWithTag("MainCamera")->GetTransform(); }

  Scene& scene_;
  std::function<void(int)> frames_;
  std::string script_;
  bool walking_ = false;
  bool fingerDown_ = false;
  int fx_ = 755, fy_ = 410;
  std::map<SceneObject*, float> tried_;  // doorways crossed, and when
};

}  // namespace nl::test
