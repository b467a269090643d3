// Plays an animation state machine on its object: the current state's clip moves the object and the
// objects below it, parameters (triggers, bools) choose transitions, and clip events call operations
// of components on the object. Driven once per frame by the AnimationSystem, after LateUpdate, with
// the clock's frame time.
//
// Disabled (or on an inactive object) it does nothing: the pose holds, and once enabled again it
// plays on from where it stopped. An event that disables the animator stops it right at the event's
// time and pose. A trigger stays set until a transition uses it or until the end of the next update
// in which no transition took it, so a trigger fired while a movement is under way does not linger
// and restart the movement later. Rebind() puts the animated objects back in the pose they had when
// the animator was bound (its first awake) and the machine in its default state.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ControllerRef.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectHandle.h"

namespace nl {

class AnimationSystem;

class Animator : public ComponentOf<Animator> {
 public:
  ControllerRef controller;  // level: "door_swing" or an inline controller
  float speed = 1;           // multiplies the frame time

  Animator() = default;
  Animator(const Animator& o);  // settings only; the copy binds to its own objects when it awakes
  ~Animator() override;

  void SetTrigger(const std::string& name);  // unknown names are ignored
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  bool GetTrigger(const std::string& name) const;

  void Rebind();  // default pose, default state, parameters at their defaults
  void Play(const std::string& state, float seconds = 0);  // jumps to a state

  const std::string& CurrentState() const;  // "" with no controller
  float StateTime() const { return stateTime_; }  // seconds into the current state's clip
  bool HasController() const { return graph_ != nullptr; }
  // Uses a controller made in code; binds to the object at once.
  void SetController(std::shared_ptr<const AnimatorController> ctl);

  // AnimationSystem: one frame of `dt` seconds.
  void Advance(float dt);
  void Detach() { system_ = nullptr; }

  void Awake() override;

 private:
  struct Target {
    ObjectHandle handle;
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    bool position_ = false, rotation_ = false, scale_ = false;  // which channels are animated
  };

  void Bind();
  void Reset();
  void Enter(int state);
  const AnimTransition* PickTransition() const;
  bool StateFinished() const;
  bool PlayFor(float step, float& left, uint32_t epoch);
  bool FireEvents(float upTo, uint32_t epoch);
  void WritePose(float t);
  const AnimationClip* CurrentClip() const;

  AnimationSystem* system_ = nullptr;
  std::shared_ptr<const AnimatorController> graph_;
  bool bound_ = false;
  std::vector<Target> targets_;
  std::vector<std::vector<int>> trackTargets_;  // per clip, per track: index into targets_ or -1
  std::vector<bool> values_;                    // per parameter: bool value or trigger set
  std::vector<uint64_t> setAt_;                 // per trigger: when it was set
  uint64_t setCounter_ = 0;
  int state_ = 0;
  float stateTime_ = 0;
  size_t nextEvent_ = 0;
  int passes_ = 0;
  uint32_t epoch_ = 0;  // bumped by Rebind and Play, so an event that calls them ends the update
};

}  // namespace nl
