#include "engine/input/scripted/InputScript.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/EventList.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInput.h"

namespace nl {

namespace {

std::optional<Key> KeyNamed(const std::string& n) {
  if (n == "back" || n == "escape") return Key::Back;
  if (n == "home") return Key::Home;
  if (n == "enter" || n == "return") return Key::Enter;
  if (n == "backspace") return Key::Backspace;
  if (n == "w" || n == "up") return Key::Up;
  if (n == "s" || n == "down") return Key::Down;
  if (n == "a" || n == "left") return Key::Left;
  if (n == "d" || n == "right") return Key::Right;
  if (n == "e" || n == "action") return Key::Action;
  if (n == "c" || n == "ctrl" || n == "crouch") return Key::Crouch;
  return std::nullopt;
}

bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == 0;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

}  // namespace

std::optional<std::string> ParseInputScript(const std::string& text, const std::string& name, InputScript& out) {
  using C = InputScriptEntry::Command;
  out.name = name;
  out.entries.clear();
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = raw;
    // Comments start at '#'. The rest-of-line argument of type takes the raw line; that of click ends
    // at a '#' after white space, so a widget name may hold one ("Button#").
    auto fail = [&](const std::string& what) { return name + ":" + std::to_string(lineNo) + ": " + what; };
    std::istringstream words(line);
    std::string timeWord, command;
    if (!(words >> timeWord) || timeWord[0] == '#') continue;
    InputScriptEntry e;
    e.line = lineNo;
    if (!ParseNumber(timeWord, e.time) || e.time < 0)
      return fail("expected a time in seconds, got \"" + timeWord + "\"");
    if (!(words >> command)) return fail("expected a command after the time");

    auto rest = [&]() {
      std::string r;
      std::getline(words, r);
      return Trim(r);
    };
    auto restNoComment = [&]() {
      std::string r = rest();
      size_t hash = r.find('#');
      return Trim(hash == std::string::npos ? r : r.substr(0, hash));
    };
    auto restNoSpacedComment = [&]() {
      std::string r = rest();
      for (size_t i = 1; i < r.size(); ++i)
        if (r[i] == '#' && (r[i - 1] == ' ' || r[i - 1] == '\t')) return Trim(r.substr(0, i));
      return r.empty() || r[0] == '#' ? std::string() : r;
    };
    auto numbers = [&](int count, std::vector<double>& v, const char* usage) -> std::optional<std::string> {
      std::istringstream args(restNoComment());
      std::string w;
      while (args >> w) {
        double d;
        if (!ParseNumber(w, d)) return fail(std::string(usage) + ", got \"" + w + "\"");
        v.push_back(d);
      }
      if (static_cast<int>(v.size()) != count) return fail(usage);
      return std::nullopt;
    };

    std::vector<double> v;
    if (command == "down" || command == "move") {
      e.command = command == "down" ? C::Down : C::Move;
      if (auto err = numbers(3, v, (command + " expects a finger number and x y in pixels").c_str())) return err;
      e.finger = static_cast<int>(v[0]);
      e.position = {static_cast<float>(v[1]), static_cast<float>(v[2])};
    } else if (command == "up" || command == "cancel") {
      e.command = command == "up" ? C::Up : C::Cancel;
      if (auto err = numbers(1, v, (command + " expects a finger number").c_str())) return err;
      e.finger = static_cast<int>(v[0]);
    } else if (command == "tap") {
      e.command = C::Tap;
      if (auto err = numbers(2, v, "tap expects x y in pixels")) return err;
      e.position = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    } else if (command == "stick" || command == "look") {
      e.command = command == "stick" ? C::Stick : C::Look;
      if (auto err = numbers(2, v, (command + " expects x y between -1 and 1").c_str())) return err;
      e.position = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    } else if (command == "key" || command == "keydown" || command == "keyup") {
      e.command = command == "key" ? C::Key : command == "keydown" ? C::KeyDown : C::KeyUp;
      std::string k = restNoComment();
      std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
      auto key = KeyNamed(k);
      if (!key)
        return fail("expected a key (back, home, enter, backspace, w, a, s, d, up, down, left, right, e, c, ctrl), got \"" + k +
                    "\"");
      e.key = *key;
    } else if (command == "click") {
      e.command = C::Click;
      e.text = restNoSpacedComment();
      if (e.text.empty()) return fail("click expects the name of a widget");
    } else if (command == "call") {
      // call <Object> <Class.Operation> [argument]: a developer's shortcut to a bound operation, for
      // replaying a state that no widget reaches yet (an integer or a word as the argument).
      e.command = C::Call;
      std::istringstream words(restNoComment());
      std::string target, call, arg;
      words >> target >> call >> arg;
      if (target.empty() || call.find('.') == std::string::npos)
        return fail("call expects an object name and Class.Operation");
      e.text = target;
      e.call = call;
      e.arg = arg;
    } else if (command == "type") {
      e.command = C::Type;
      e.text = rest();
      if (e.text.empty()) return fail("type expects the text to type");
    } else {
      return fail("unknown command \"" + command + "\"");
    }
    out.entries.push_back(std::move(e));
  }
  std::stable_sort(out.entries.begin(), out.entries.end(),
                   [](const InputScriptEntry& a, const InputScriptEntry& b) { return a.time < b.time; });
  return std::nullopt;
}

void InputScriptPlayer::Emit(double now, Input& input, Scene* scene) {
  using C = InputScriptEntry::Command;
  ScriptedInput& s = input.Scripted();
  // A small tolerance: a frame clock summing 1/60 s steps lands a hair below round times.
  while (next_ < script_.entries.size() && script_.entries[next_].time <= now + 1e-4) {
    const InputScriptEntry& e = script_.entries[next_++];
    switch (e.command) {
      case C::Down: s.Down(e.finger, e.position); break;
      case C::Move: s.Move(e.finger, e.position); break;
      case C::Up: s.Up(e.finger); break;
      case C::Cancel: s.Cancel(e.finger); break;
      case C::Tap: s.Tap(e.position); break;
      case C::Key: s.PressKey(e.key); break;
      case C::KeyDown: s.KeyDown(e.key); break;
      case C::KeyUp: s.KeyUp(e.key); break;
      case C::Type: s.Type(e.text); break;
      case C::Stick: s.PadStick(e.position); break;
      case C::Look: s.LookStick(e.position); break;
      case C::Call: {
        if (!scene) break;
        EventList list;
        Value arg;
        if (!e.arg.empty()) {
          char* end = nullptr;
          long n = std::strtol(e.arg.c_str(), &end, 10);
          if (end && *end == 0) arg = static_cast<int>(n);
          else arg = e.arg;
        }
        list.Add({e.text, e.call, arg});
        list.Invoke(*scene, nullptr);
        break;
      }
      case C::Click: {
        WidgetLocation where = input.LocateWidget(e.text);
        if (!where.error.empty()) {
          std::string msg = script_.name + ":" + std::to_string(e.line) + ": click " + e.text + ": " + where.error;
          std::cerr << "input script: " << msg << "\n";
          errors_.push_back(msg);
        }
        if (where.position) s.Tap(*where.position);
        break;
      }
    }
  }
}

}  // namespace nl
