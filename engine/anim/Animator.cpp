/*
 * Runs a state machine that poses an object and its descendants. Binding stores each target's
 * starting pose and maps every clip's tracks to targets; from then on Advance takes transitions,
 * plays the current clip, fires the events it passes and writes the pose. Event handlers may call
 * back into the same animator, so the playing code passes an epoch number along and gives up as
 * soon as it has changed. States, parameters and clips are referred to by index into the shared
 * controller, which is not modified here.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace nl {

namespace {
constexpr int kMaxHops = 32;  // transitions and clip ends handled in one update, against cycles
}

// The copy has no graph_, system_ or targets yet, so Awake registers and binds it. If the copied
// controller already carries its parsed graph, Awake uses that and loads nothing.
Animator::Animator(const Animator& o) : ComponentOf<Animator>(o), controller(o.controller), speed(o.speed) {}

// Takes the pointer out of the system's list, which would otherwise dangle. If the system dies
// first, its destructor calls Detach and there is nothing left to remove.
Animator::~Animator() {
  if (system_) system_->Remove(this);
}

// Each step is guarded, so a second call does not register or bind again, and a controller given
// earlier through SetController is kept.
void Animator::Awake() {
  if (!system_) {
    system_ = GetScene().Get<AnimationSystem>();
    if (system_) system_->Add(this);
  }
  if (!graph_ && !controller.graph && !controller.name.empty() && system_)
    controller.graph = system_->Controllers().Load(controller.name);
  if (!graph_ && controller.graph) {
    graph_ = controller.graph;
    Bind();
  }
}

// A null controller leaves the animator without a graph, and the other public calls then return
// early.
void Animator::SetController(std::shared_ptr<const AnimatorController> ctl) {
  graph_ = std::move(ctl);
  controller.graph = graph_;
  controller.name.clear();
  bound_ = false;
  if (graph_) Bind();
}

// Records the present local pose of every object the clips name. It has to run before a pose is
// written, because Rebind and relative keys both start from these values.
void Animator::Bind() {
  targets_.clear();
  trackTargets_.clear();
  SceneObject& owner = Object();
  auto targetFor = [&](const std::string& path) -> int {
    SceneObject* o = path.empty() ? &owner : owner.FindChild(path);
    if (!o) return -1;
    // Tracks and clips that move the same object share one Target, so its starting pose is stored
    // once and its channel flags add up.
    for (size_t i = 0; i < targets_.size(); ++i)
      if (targets_[i].handle == o->Handle()) return static_cast<int>(i);
    const Transform& tr = o->GetTransform();
    Target t;
    t.handle = o->Handle();
    t.position = tr.LocalPosition();
    t.rotation = tr.LocalRotation();
    t.scale = tr.LocalScale();
    targets_.push_back(t);
    return static_cast<int>(targets_.size() - 1);
  };
  for (const AnimationClip& clip : graph_->clips) {
    std::vector<int> idx;
    for (const AnimTrack& track : clip.tracks) {
      int i = targetFor(track.target);
      if (i >= 0) {
        Target& t = targets_[static_cast<size_t>(i)];
        if (track.channel == AnimChannel::Position) t.position_ = true;
        else if (track.channel == AnimChannel::Scale) t.scale_ = true;
        else t.rotation_ = true;
      }
      // Pushed even when it is -1, so that the list stays parallel to clip.tracks and WritePose
      // can use the track's index.
      idx.push_back(i);
    }
    trackTargets_.push_back(std::move(idx));
  }
  bound_ = true;
  Reset();
}

// Triggers start unset and bools take their defaults. The new epoch makes an Advance that is under
// way stop when a handler caused the reset.
void Animator::Reset() {
  values_.assign(graph_->params.size(), false);
  setAt_.assign(graph_->params.size(), 0);
  for (size_t i = 0; i < graph_->params.size(); ++i)
    if (graph_->params[i].type == AnimParamType::Bool) values_[i] = graph_->params[i].defaultValue;
  Enter(graph_->defaultState);
  ++epoch_;
}

// Restores just the channels that some clip animates, so a scale set by other code survives if no
// track touches scale. Targets that no longer resolve are skipped.
void Animator::Rebind() {
  if (!graph_) return;
  if (!bound_) Bind();
  Reset();
  Scene& scene = GetScene();
  for (const Target& t : targets_) {
    SceneObject* o = scene.Resolve(t.handle);
    if (!o) continue;
    Transform& tr = o->GetTransform();
    if (t.position_) tr.SetLocalPosition(t.position);
    if (t.rotation_) tr.SetLocalRotation(t.rotation);
    if (t.scale_) tr.SetLocalScale(t.scale);
  }
}

void Animator::Play(const std::string& state, float seconds) {
  if (!graph_) return;
  if (!bound_) Bind();
  int s = graph_->FindState(state);
  if (s < 0) return;
  ++epoch_;
  Enter(s);
  if (const AnimationClip* c = CurrentClip()) {
    stateTime_ = std::clamp(seconds, 0.0f, c->length);
    while (nextEvent_ < c->events.size() && c->events[nextEvent_].time < stateTime_) ++nextEvent_;
  }
}

void Animator::SetTrigger(const std::string& name) {
  if (!graph_) return;
  int p = graph_->FindParam(name);
  if (p < 0 || graph_->params[static_cast<size_t>(p)].type != AnimParamType::Trigger) return;
  // Binds on first use, so a trigger can be set before Awake has bound the controller. Bind resets
  // the parameters, so it must come before the value is stored.
  if (values_.size() != graph_->params.size()) Bind();
  values_[static_cast<size_t>(p)] = true;
  setAt_[static_cast<size_t>(p)] = ++setCounter_;
}

void Animator::ResetTrigger(const std::string& name) {
  if (!graph_) return;
  int p = graph_->FindParam(name);
  if (p < 0 || graph_->params[static_cast<size_t>(p)].type != AnimParamType::Trigger) return;
  if (static_cast<size_t>(p) < values_.size()) values_[static_cast<size_t>(p)] = false;
}

bool Animator::GetTrigger(const std::string& name) const {
  if (!graph_) return false;
  int p = graph_->FindParam(name);
  return p >= 0 && static_cast<size_t>(p) < values_.size() &&
         graph_->params[static_cast<size_t>(p)].type == AnimParamType::Trigger && values_[static_cast<size_t>(p)];
}

void Animator::SetBool(const std::string& name, bool value) {
  if (!graph_) return;
  int p = graph_->FindParam(name);
  if (p < 0 || graph_->params[static_cast<size_t>(p)].type != AnimParamType::Bool) return;
  if (values_.size() != graph_->params.size()) Bind();
  values_[static_cast<size_t>(p)] = value;
}

bool Animator::GetBool(const std::string& name) const {
  if (!graph_) return false;
  int p = graph_->FindParam(name);
  return p >= 0 && static_cast<size_t>(p) < values_.size() &&
         graph_->params[static_cast<size_t>(p)].type == AnimParamType::Bool && values_[static_cast<size_t>(p)];
}

const std::string& Animator::CurrentState() const {
  static const std::string none;
  return graph_ ? graph_->states[static_cast<size_t>(state_)].name : none;
}

const AnimationClip* Animator::CurrentClip() const {
  int c = graph_->states[static_cast<size_t>(state_)].clip;
  return c < 0 ? nullptr : &graph_->clips[static_cast<size_t>(c)];
}

// Leaves epoch_ alone, since Advance itself enters states in the middle of an update and must
// carry on.
void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0;
  nextEvent_ = 0;
  passes_ = 0;
}

// A state without a clip is finished at once, and a looping one after its first full pass.
bool Animator::StateFinished() const {
  const AnimationClip* c = CurrentClip();
  if (!c) return true;
  return c->loop ? passes_ > 0 : stateTime_ >= c->length;
}

// The first transition in written order whose conditions all hold wins. The trigger is not used up
// here; Advance clears it when it takes the transition.
const AnimTransition* Animator::PickTransition() const {
  for (const AnimTransition& t : graph_->states[static_cast<size_t>(state_)].transitions) {
    if (t.trigger >= 0 && !values_[static_cast<size_t>(t.trigger)]) continue;
    bool ok = true;
    for (auto [p, v] : t.bools)
      if (values_[static_cast<size_t>(p)] != v) ok = false;
    if (!ok || (t.onEnd && !StateFinished())) continue;
    return &t;
  }
  return nullptr;
}

// Spends one frame's time, across several states if need be. With 0.5 s to spend, 0.3 s left in
// the clip and an onEnd transition, it plays 0.3 s, enters the next state and plays the remaining
// 0.2 s there.
void Animator::Advance(float dt) {
  if (!graph_) return;
  if (!bound_) Bind();
  const uint32_t epoch = epoch_;
  const uint64_t stamp = setCounter_;
  float remaining = std::max(0.0f, dt * speed);
  bool played = false;
  bool fresh = false;  // entered in this update and not played yet: its first moment comes first
  for (int hop = 0; hop < kMaxHops; ++hop) {
    // A state just entered is played before its transitions are looked at, even with no time left,
    // so its events at time 0 fire.
    if (!fresh) {
      if (const AnimTransition* t = PickTransition()) {
        if (t->trigger >= 0) values_[static_cast<size_t>(t->trigger)] = false;
        Enter(t->to);
        fresh = true;
        continue;
      }
      if (played && (remaining <= 0 || StateFinished())) break;
    }
    float left = 0;
    // False means a handler reset, moved or disabled the animator. Returning at once keeps the
    // pose that was left and the triggers just set.
    if (!PlayFor(remaining, left, epoch)) return;
    played = true;
    fresh = false;
    remaining = left;
  }
  WritePose(stateTime_);
  // Drops triggers that were already set when this update began. With stamp 4, a trigger set by an
  // event in this update gets 5 and lives on to the next one.
  for (size_t i = 0; i < values_.size(); ++i)
    if (graph_->params[i].type == AnimParamType::Trigger && values_[i] && setAt_[i] <= stamp) values_[i] = false;
}

// Plays the current clip for step seconds and returns in left what a clip that ended did not use.
// At 0.9 of a 1 s clip with step 0.3 and rate 2, the target is 1.5, and the extra 0.5 of clip time
// is 0.25 s of left.
bool Animator::PlayFor(float step, float& left, uint32_t epoch) {
  left = 0;
  const AnimationClip* clip = CurrentClip();
  if (!clip) return true;
  const float rate = graph_->states[static_cast<size_t>(state_)].speed;
  const float advance = step * rate;
  if (!clip->loop) {
    float target = stateTime_ + advance;
    float end = std::min(target, clip->length);
    if (!FireEvents(end, epoch)) return false;
    stateTime_ = end;
    if (target > clip->length && rate > 0) left = (target - clip->length) / rate;
    return true;
  }
  float t = stateTime_ + advance;
  // Each pass fires its events up to the end before the count restarts: t = 2.3 in a 1 s clip
  // makes two passes and ends at 0.3. The length must be above 0 for this loop to end.
  while (t >= clip->length) {
    if (!FireEvents(clip->length, epoch)) return false;
    t -= clip->length;
    stateTime_ = 0;
    nextEvent_ = 0;
    ++passes_;
  }
  if (!FireEvents(t, epoch)) return false;
  stateTime_ = t;
  return true;
}

bool Animator::FireEvents(float upTo, uint32_t epoch) {
  const AnimationClip* clip = CurrentClip();
  const auto& events = clip->events;
  while (nextEvent_ < events.size() && events[nextEvent_].time <= upTo) {
    // The index moves on before the call, so an event whose handler disables the animator does not
    // fire again when it resumes.
    const AnimEvent& e = events[nextEvent_++];
    stateTime_ = e.time;
    WritePose(e.time);  // handlers see the pose of their moment, and hold it if they stop us
    e.call.Invoke(GetScene(), &Object());
    if (epoch_ != epoch || !IsActiveAndEnabled()) return false;
  }
  return true;
}

// Relative keys build on the pose stored by Bind and not on the present one, so repeated writes do
// not add up: bound at x = 2, a key of 0.5 gives 2.5 each time.
void Animator::WritePose(float t) {
  const AnimationClip* clip = CurrentClip();
  if (!clip) return;
  Scene& scene = GetScene();
  const std::vector<int>& idx = trackTargets_[static_cast<size_t>(graph_->states[static_cast<size_t>(state_)].clip)];
  for (size_t k = 0; k < clip->tracks.size(); ++k) {
    if (idx[k] < 0) continue;
    const AnimTrack& tr = clip->tracks[k];
    const Target& tg = targets_[static_cast<size_t>(idx[k])];
    SceneObject* o = scene.Resolve(tg.handle);
    if (!o) continue;
    Transform& x = o->GetTransform();
    switch (tr.channel) {
      case AnimChannel::Position: {
        Vec3 v = tr.SampleVec3(t);
        x.SetLocalPosition(tr.relative ? tg.position + v : v);
        break;
      }
      case AnimChannel::Euler:
      case AnimChannel::Quaternion: {
        Quat q = tr.SampleQuat(t);
        x.SetLocalRotation(tr.relative ? tg.rotation * q : q);
        break;
      }
      case AnimChannel::Scale: {
        Vec3 v = tr.SampleVec3(t);
        x.SetLocalScale(tr.relative ? Scale(tg.scale, v) : v);
        break;
      }
    }
  }
}

}  // namespace nl
