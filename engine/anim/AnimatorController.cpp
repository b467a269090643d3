/*
 * Turns an animator controller in JSON into the immutable graph that Animators play. Parsing
 * resolves names to indices as it goes, so parameters and clips are read first, then all states,
 * then the transitions between them. The first problem found throws a FieldError with the JSON
 * pointer of the offending value, and no partly built controller gets out. The checks also set up
 * what playback relies on: key and event times in order, valid indices, and looping clips longer
 * than zero.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/JsonRead.h"

#include "engine/core/JsonPointer.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "engine/core/FieldTraits.h"

namespace nl {

using Json = nlohmann::json;

// Returns the index used by transitions and by Animator's per-parameter arrays, or -1 for an
// unknown name.
int AnimatorController::FindParam(std::string_view name) const {
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

// Being noreturn, it lets callers use a value right after the check that guards it.
[[noreturn]] void Fail(const std::string& path, const std::string& expected, std::string got = "") {
  throw FieldError{path, expected, std::move(got)};
}

// Refuses unknown keys, so a misspelt "trigers" is reported instead of being silently ignored. The
// key is escaped because a "/" inside it would read as another level of the pointer.
void CheckKeys(const Json& j, const std::string& path, const std::set<std::string>& allowed, const std::string& what) {
  for (auto& [k, v] : j.items())
    if (!allowed.count(k)) Fail(path + "/" + EscapeJsonPointer(k), "a key of " + what, "\"" + k + "\"");
}

// The lower bound is inclusive, so a lo of 0 accepts 0.
float Number(const Json& j, const std::string& path, float lo, const char* expected) {
  auto f = FiniteFloat(j);
  if (!f || *f < lo) Fail(path, expected);
  return *f;
}

std::string String(const Json& j, const std::string& path, const char* expected) {
  if (!j.is_string() || j.get<std::string>().empty()) Fail(path, expected);
  return j.get<std::string>();
}

// Appends each key to times and values together, so the two stay the same length. A key is the
// time followed by three numbers, or four for a quaternion; for the other channels the fourth
// value is stored as 0.
void ReadKeys(const Json& keys, const std::string& path, AnimTrack& tr) {
  size_t n = tr.channel == AnimChannel::Quaternion ? 5 : 4;
  const char* expected = n == 5 ? "keys [[time, x, y, z, w], ...]" : "keys [[time, x, y, z], ...]";
  if (!keys.is_array() || keys.empty()) Fail(path, expected);
  // Below every time allowed, so the first key passes the order check. Equal times are accepted
  // and make a jump: with keys at 0, 1, 1 and 2, the value switches at 1 from the second key to
  // the third.
  float last = -1;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string at = path + "/" + std::to_string(i);
    const Json& k = keys[i];
    if (!k.is_array() || k.size() != n) Fail(at, n == 5 ? "a key [time, x, y, z, w]" : "a key [time, x, y, z]");
    // All numbers are checked before one is read, so the conversions below work on finite values.
    for (size_t c = 0; c < n; ++c)
      if (!FiniteFloat(k[c])) Fail(at + "/" + std::to_string(c), "a finite number");
    float t = k[0].get<float>();
    if (t < 0) Fail(at + "/0", "a time of at least 0");
    if (t < last) Fail(at + "/0", "a time not before the previous key's");
    last = t;
    std::array<float, 4> v{k[1].get<float>(), k[2].get<float>(), k[3].get<float>(), n == 5 ? k[4].get<float>() : 0.0f};
    if (n == 5) {
      Quat q = Quat{v[0], v[1], v[2], v[3]}.Normalized();
      // Tests the numbers as written and not q, since a zero quaternion has no direction to
      // normalise.
      if (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0) Fail(at, "a non-zero quaternion");
      v = {q.x, q.y, q.z, q.w};
    }
    tr.times.push_back(t);
    tr.values.push_back(v);
  }
}

AnimationClip ReadClip(const std::string& name, const Json& j, const std::string& path) {
  AnimationClip c;
  c.name = name;
  if (!j.is_object()) Fail(path, "a clip {\"tracks\", \"events\", \"length\", \"loop\"}");
  CheckKeys(j, path, {"length", "loop", "tracks", "events"}, "a clip");
  // The latest key or event time so far; it becomes the clip's length when none is given.
  float end = 0;
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) Fail(path + "/loop", "a bool");
    c.loop = j["loop"].get<bool>();
  }
  if (j.contains("tracks")) {
    const Json& ts = j["tracks"];
    if (!ts.is_array()) Fail(path + "/tracks", "an array of tracks");
    for (size_t i = 0; i < ts.size(); ++i) {
      std::string at = path + "/tracks/" + std::to_string(i);
      const Json& t = ts[i];
      if (!t.is_object()) Fail(at, "a track {\"target\", \"position\" | \"rotation\" | \"quaternion\" | \"scale\"}");
      CheckKeys(t, at, {"target", "position", "rotation", "quaternion", "scale", "interp", "relative"}, "a track");
      // Holds the settings that the entry's channels share. An entry with both "position" and
      // "scale" becomes two tracks with the same target, interpolation and source index.
      AnimTrack base;
      if (t.contains("target")) {
        if (!t["target"].is_string()) Fail(at + "/target", "a path below the animated object, or \"\"");
        base.target = t["target"].get<std::string>();
      }
      if (t.contains("interp")) {
        const Json& ip = t["interp"];
        std::string s = ip.is_string() ? ip.get<std::string>() : "";
        if (s == "linear") base.interp = AnimInterp::Linear;
        else if (s == "smooth") base.interp = AnimInterp::Smooth;
        else if (s == "step") base.interp = AnimInterp::Step;
        else Fail(at + "/interp", "one of \"linear\", \"smooth\", \"step\"");
      }
      if (t.contains("relative")) {
        if (!t["relative"].is_boolean()) Fail(at + "/relative", "a bool");
        base.relative = t["relative"].get<bool>();
      }
      // Both would drive the same rotation, and the one written last would win.
      if (t.contains("rotation") && t.contains("quaternion"))
        Fail(at + "/quaternion", "either \"rotation\" or \"quaternion\" in one track", "both");
      int channels = 0;
      const std::pair<const char*, AnimChannel> kinds[] = {{"position", AnimChannel::Position},
                                                           {"rotation", AnimChannel::Euler},
                                                           {"quaternion", AnimChannel::Quaternion},
                                                           {"scale", AnimChannel::Scale}};
      for (auto& [key, ch] : kinds) {
        if (!t.contains(key)) continue;
        ++channels;
        AnimTrack tr = base;
        tr.channel = ch;
        tr.source = static_cast<int>(i);
        ReadKeys(t[key], at + "/" + key, tr);
        // Key times ascend, so the last one is the latest.
        end = std::max(end, tr.times.back());
        c.tracks.push_back(std::move(tr));
      }
      if (!channels) Fail(at, "keys under \"position\", \"rotation\", \"quaternion\" or \"scale\"", "none");
    }
  }
  if (j.contains("events")) {
    const Json& es = j["events"];
    if (!es.is_array()) Fail(path + "/events", "an array of events {\"time\", \"call\", \"arg\"}");
    for (size_t i = 0; i < es.size(); ++i) {
      std::string at = path + "/events/" + std::to_string(i);
      const Json& e = es[i];
      if (!e.is_object()) Fail(at, "an event {\"time\", \"call\", \"arg\"}");
      CheckKeys(e, at, {"time", "call", "arg"}, "an event");
      if (!e.contains("time")) Fail(at + "/time", "seconds into the clip", "nothing");
      if (!e.contains("call")) Fail(at + "/call", "\"Class.Operation\"", "nothing");
      AnimEvent ev;
      ev.source = static_cast<int>(i);
      ev.time = Number(e["time"], at + "/time", 0, "seconds into the clip, at least 0");
      EventBinding b;
      b.call = String(e["call"], at + "/call", "\"Class.Operation\"");
      // There must be text on both sides of a dot: "Door.Open" passes, while "Door", ".Open" and
      // "Door." fail. Whether the class and operation exist is not checked here.
      if (b.call.find('.') == std::string::npos || b.call.front() == '.' || b.call.back() == '.')
        Fail(at + "/call", "\"Class.Operation\"");
      if (e.contains("arg")) {
        const Json& a = e["arg"];
        // The JSON type decides the argument's type: 3 is an int and 3.0 a float. An integer that
        // FitInt refuses is an error and is not turned into a float.
        if (a.is_boolean()) b.arg = a.get<bool>();
        else if (a.is_number_integer() && FitInt(a)) b.arg = *FitInt(a);
        else if (a.is_number() && !a.is_number_integer() && FiniteFloat(a)) b.arg = *FiniteFloat(a);
        else if (a.is_string()) b.arg = a.get<std::string>();
        else Fail(at + "/arg", "a bool, number or string");
      }
      ev.call.Add(std::move(b));
      end = std::max(end, ev.time);
      c.events.push_back(std::move(ev));
    }
    // Animator walks the events with an index that moves forward, so an early event placed after a
    // late one would fire late. The stable sort keeps the written order among equal times.
    std::stable_sort(c.events.begin(), c.events.end(), [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  }
  c.length = end;
  if (j.contains("length")) {
    c.length = Number(j["length"], path + "/length", 0, "the clip's length in seconds");
    // A longer length is fine and holds the last pose; a shorter one would cut off keys or events.
    // With a last key at 1.5 and an event at 2, a length of 1.8 is refused and 3 adds a second of
    // hold.
    if (c.length < end) Fail(path + "/length", "a length that covers every key and event (at least " + std::to_string(end) + ")");
  }
  // Animator subtracts the length until the time fits inside the clip, which would never end with
  // a length of 0.
  if (c.loop && c.length <= 0) Fail(path + "/loop", "a looping clip longer than 0 seconds");
  return c;
}

}  // namespace

// Throws FieldError on bad input and otherwise returns a complete controller. Objects are iterated
// in nlohmann::json's sorted key order, so parameter and clip indices follow their names and not
// the order in the file; states are an array and keep theirs.
std::shared_ptr<const AnimatorController> ParseAnimatorController(const Json& j) {
  auto ctl = std::make_shared<AnimatorController>();
  if (!j.is_object()) Fail("", "an animator controller {\"parameters\", \"clips\", \"states\", \"default\"}");
  CheckKeys(j, "", {"parameters", "clips", "states", "default"}, "an animator controller");

  if (j.contains("parameters")) {
    const Json& ps = j["parameters"];
    if (!ps.is_object()) Fail("/parameters", "an object of parameters: \"name\": \"trigger\" | \"bool\" | true | false");
    for (auto& [name, v] : ps.items()) {
      std::string at = "/parameters/" + EscapeJsonPointer(name);
      AnimParam p;
      p.name = name;
      if (v.is_boolean()) {
        p.type = AnimParamType::Bool;
        p.defaultValue = v.get<bool>();
      } else if (v == "bool") {
        p.type = AnimParamType::Bool;
      } else if (v == "trigger") {
        p.type = AnimParamType::Trigger;
      } else {
        Fail(at, "\"trigger\", \"bool\", true or false");
      }
      ctl->params.push_back(p);
    }
  }

  // Gives states their clip by name. Indices stay valid while ctl->clips grows, as pointers to its
  // elements would not.
  std::map<std::string, int> clipIndex;
  if (j.contains("clips")) {
    const Json& cs = j["clips"];
    if (!cs.is_object()) Fail("/clips", "an object of clips by name");
    for (auto& [name, v] : cs.items()) {
      // Taken before the push, when the size is the position the new clip will get.
      clipIndex[name] = static_cast<int>(ctl->clips.size());
      ctl->clips.push_back(ReadClip(name, v, "/clips/" + EscapeJsonPointer(name)));
    }
  }

  if (!j.contains("states")) Fail("/states", "an array of states", "nothing");
  const Json& ss = j["states"];
  if (!ss.is_array() || ss.empty()) Fail("/states", "a non-empty array of states");
  for (size_t i = 0; i < ss.size(); ++i) {
    std::string at = "/states/" + std::to_string(i);
    const Json& s = ss[i];
    if (!s.is_object()) Fail(at, "a state {\"name\", \"clip\", \"speed\", \"transitions\"}");
    CheckKeys(s, at, {"name", "clip", "speed", "transitions"}, "a state");
    AnimState st;
    if (!s.contains("name")) Fail(at + "/name", "the state's name", "nothing");
    st.name = String(s["name"], at + "/name", "a non-empty state name");
    // Checked before the state is added, so it is not compared with itself. Since FindState
    // returns the first match, a second state of the same name could not be reached.
    if (ctl->FindState(st.name) >= 0) Fail(at + "/name", "a state name not used twice", "\"" + st.name + "\"");
    // A null clip counts the same as no "clip" key, which gives a state that moves nothing.
    if (s.contains("clip") && !s["clip"].is_null()) {
      std::string c = String(s["clip"], at + "/clip", "the name of a clip under \"clips\", or null");
      auto it = clipIndex.find(c);
      if (it == clipIndex.end()) Fail(at + "/clip", "the name of a clip under \"clips\"", "\"" + c + "\" (no such clip)");
      st.clip = it->second;
    }
    // A speed of 0 is allowed and holds the clip at its start, so an onEnd transition out of it
    // would wait for as long as the clip has length.
    if (s.contains("speed")) st.speed = Number(s["speed"], at + "/speed", 0, "a speed of at least 0");
    ctl->states.push_back(std::move(st));
  }
  // Transitions once every state is known, so they may point forwards.
  for (size_t i = 0; i < ss.size(); ++i) {
    // Same index as in ctl->states, since the first loop added exactly one state for each entry.
    const Json& s = ss[i];
    if (!s.contains("transitions")) continue;
    std::string at = "/states/" + std::to_string(i) + "/transitions";
    const Json& ts = s["transitions"];
    if (!ts.is_array()) Fail(at, "an array of transitions");
    for (size_t k = 0; k < ts.size(); ++k) {
      std::string tat = at + "/" + std::to_string(k);
      const Json& t = ts[k];
      if (!t.is_object()) Fail(tat, "a transition {\"to\", \"trigger\", \"bools\", \"onEnd\"}");
      CheckKeys(t, tat, {"to", "trigger", "bools", "onEnd"}, "a transition");
      AnimTransition tr;
      if (!t.contains("to")) Fail(tat + "/to", "the name of a state", "nothing");
      std::string to = String(t["to"], tat + "/to", "the name of a state");
      tr.to = ctl->FindState(to);
      if (tr.to < 0) Fail(tat + "/to", "the name of a state", "\"" + to + "\" (no such state)");
      // Set by each real condition. A transition without one would be taken whenever its state is
      // looked at, and "onEnd": false does not count.
      bool any = false;
      if (t.contains("trigger")) {
        std::string p = String(t["trigger"], tat + "/trigger", "the name of a trigger parameter");
        tr.trigger = ctl->FindParam(p);
        // The type matters as well as the name: a bool used here would be cleared by Animator when
        // the transition is taken.
        if (tr.trigger < 0 || ctl->params[static_cast<size_t>(tr.trigger)].type != AnimParamType::Trigger)
          Fail(tat + "/trigger", "the name of a trigger under \"parameters\"", "\"" + p + "\"");
        any = true;
      }
      if (t.contains("bools")) {
        const Json& bs = t["bools"];
        if (!bs.is_object() || bs.empty()) Fail(tat + "/bools", "an object of bool conditions {\"name\": true}");
        for (auto& [name, v] : bs.items()) {
          int p = ctl->FindParam(name);
          if (p < 0 || ctl->params[static_cast<size_t>(p)].type != AnimParamType::Bool)
            Fail(tat + "/bools/" + EscapeJsonPointer(name), "the name of a bool under \"parameters\"", "\"" + name + "\"");
          if (!v.is_boolean()) Fail(tat + "/bools/" + EscapeJsonPointer(name), "a bool");
          // All pairs must match for the transition to be taken, so {"open": true, "locked":
          // false} needs both.
          tr.bools.emplace_back(p, v.get<bool>());
        }
        any = true;
      }
      if (t.contains("onEnd")) {
        if (!t["onEnd"].is_boolean()) Fail(tat + "/onEnd", "a bool");
        tr.onEnd = t["onEnd"].get<bool>();
        any = any || tr.onEnd;
      }
      if (!any) Fail(tat, "a condition: \"trigger\", \"bools\" or \"onEnd\": true", "none");
      // The written order is kept and is the priority, because the first transition that fits is
      // taken.
      ctl->states[i].transitions.push_back(std::move(tr));
    }
  }

  if (j.contains("default")) {
    std::string d = String(j["default"], "/default", "the name of a state");
    ctl->defaultState = ctl->FindState(d);
    if (ctl->defaultState < 0) Fail("/default", "the name of a state", "\"" + d + "\" (no such state)");
  }
  // Handed out as const, so animators can share one controller while each keeps its own parameter
  // values and play position.
  return ctl;
}

}  // namespace nl
