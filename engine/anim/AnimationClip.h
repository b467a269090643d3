// A clip of keyframed local transforms: tracks of position, rotation (Euler degrees or quaternions)
// and scale on the animated object or on objects below it, and events at clip times that call an
// operation of a component on the animated object. Clips are immutable once parsed and shared by
// every Animator that uses their controller.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/EventList.h"
#include "engine/core/Math.h"

namespace nl {

enum class AnimChannel { Position, Euler, Quaternion, Scale };
enum class AnimInterp { Linear, Smooth, Step };  // Smooth eases in and out of every key

struct AnimTrack {
  std::string target;         // "" the animated object, else a path below it: "Leaf", "Leaf/Handle"
  AnimChannel channel = AnimChannel::Position;
  AnimInterp interp = AnimInterp::Linear;
  bool relative = false;      // keys are offsets from the pose the object had when bound
  std::vector<float> times;   // seconds, ascending
  std::vector<std::array<float, 4>> values;  // xyz (w for quaternions)
  int source = 0;             // index in the clip's "tracks", for messages

  Vec3 SampleVec3(float t) const;  // position, Euler degrees or scale
  Quat SampleQuat(float t) const;  // quaternion keys, or Euler keys as a rotation
};

struct AnimEvent {
  float time = 0;  // seconds into the clip
  EventList call;  // one binding on the animated object: "Door.PauseDoorAnimation"
  int source = 0;  // index in the clip's "events", for messages
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;  // ascending time, written order among equal times
};

}  // namespace nl
