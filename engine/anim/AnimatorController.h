// An animation state machine as data: parameters (triggers and bools), clips, states that play a
// clip, and transitions between states on a trigger, on bools and on the end of the state's clip.
// Parsed from JSON (a file in assets/anim/ or inline in the level; the format is in
// engine/anim/README.md), immutable afterwards, and shared by every Animator that uses it.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace nl {

enum class AnimParamType { Trigger, Bool };

struct AnimParam {
  std::string name;
  AnimParamType type = AnimParamType::Trigger;
  bool defaultValue = false;  // bools
};

struct AnimTransition {
  int to = 0;                               // state index
  int trigger = -1;                         // parameter index, -1 for none
  std::vector<std::pair<int, bool>> bools;  // parameter index, value it must have
  bool onEnd = false;                       // after the clip has played through (a loop: one pass)
};

struct AnimState {
  std::string name;
  int clip = -1;  // -1: no clip, the pose holds
  float speed = 1;
  std::vector<AnimTransition> transitions;  // the first that holds is taken
};

struct AnimatorController {
  std::vector<AnimParam> params;
  std::vector<AnimationClip> clips;
  std::vector<AnimState> states;
  int defaultState = 0;

  int FindParam(std::string_view name) const;
  int FindState(std::string_view name) const;
};

// Throws FieldError (engine/core/FieldTraits.h) with the JSON pointer inside `j` of the mistake.
std::shared_ptr<const AnimatorController> ParseAnimatorController(const nlohmann::json& j);

}  // namespace nl
