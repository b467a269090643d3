/*
 * Reads a script into entries sorted by time, then plays them against an Input frame by frame.
 * Parsing stops at the first mistake and returns its message. During play most commands are queued
 * on the scripted backend, while a click first looks up its widget and a call runs on the scene at
 * once. Mistakes that show only then, such as an object that does not exist, go to stderr and to
 * errors_, and play goes on with the next entry.
 */
#include "engine/input/scripted/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EventList.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInput.h"

namespace nl {

namespace {

// Matches whole lower-case names, so the parser lowers the word before asking.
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
  if (n == "f3" || n == "stats") return Key::Stats;
  return std::nullopt;
}

// A finite number: "nan", "inf" and 1e999 are mistakes, not numbers.
bool ParseNumber(const std::string& s, double& out) {
  // strtod reads nothing from an empty string and leaves end on its terminator, which the test
  // below would take for a valid 0.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole word has to be used up, so "1.5s" is refused. An overflow such as 1e999 comes back
  // as infinity and fails isfinite.
  return end && *end == 0 && std::isfinite(out);
}

// Screen pixels a script may name: far beyond any screen, small enough that a drag cannot make the
// look code spin (its steps grow with the drag).
constexpr double kMaxPixels = 16384;
constexpr int kMaxFinger = 9;
// Ten years of seconds: later times are a mistake, and a double holds them exactly enough.
constexpr double kMaxTime = 3.2e8;

// Short form for messages: 16384 prints as "16384", where std::to_string of a double would add six
// decimals.
std::string Word(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

// Removing '\r' lets files with Windows line ends parse, because getline strips just the '\n'.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Why a call line cannot run on `scene` now, or "".
std::string CallProblem(Scene& scene, const InputScriptEntry& e, Value& arg) {
  const ComponentRegistry* reg = scene.Registry();
  // Without a registry there is nothing to check against, so the call is let through.
  if (!reg) return "";
  SceneObject* target = scene.Find(e.text);
  if (!target) return "no object \"" + e.text + "\"";
  // Splits at the last dot: "A.B.C" is class "A.B" and operation "C". The parser has already
  // refused a call without a dot, so dot is a valid index here.
  size_t dot = e.call.rfind('.');
  const ClassInfo* cls = reg->Find(std::string_view(e.call).substr(0, dot));
  if (!cls) return "no component class \"" + e.call.substr(0, dot) + "\"";
  const OperationInfo* op = cls->FindOperation(e.call.substr(dot + 1));
  if (!op) return "no operation \"" + e.call.substr(dot + 1) + "\" of " + cls->name;
  if (!cls->findOn(*target)) return "the object has no " + cls->name;
  // Emit produces an int for anything that reads as one, so it is fitted here to what the
  // operation takes: 3 becomes 3.0f for a Float, and for a Bool 0 is false and other values are
  // true. The change is made in the caller's arg, which is then passed to the operation.
  if (op->argument == ValueKind::Float && KindOf(arg) == ValueKind::Int) arg = static_cast<float>(std::get<int>(arg));
  if (op->argument == ValueKind::Bool && KindOf(arg) == ValueKind::Int) arg = std::get<int>(arg) != 0;
  // This also covers a call written without an argument: arg is then a default Value, whose kind
  // has to match as well.
  if (KindOf(arg) != op->argument)
    return std::string("expected ") + ValueKindName(op->argument) + ", got " + ValueKindName(KindOf(arg));
  return "";
}

}  // namespace

// Returns nullopt on success. After a mistake, out holds the entries read before it, not yet
// sorted, so it must not be played.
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
    // Skips blank lines and lines whose first word starts with '#'.
    if (!(words >> timeWord) || timeWord[0] == '#') continue;
    InputScriptEntry e;
    e.line = lineNo;
    if (!ParseNumber(timeWord, e.time) || e.time < 0 || e.time > kMaxTime)
      return fail("expected a time in seconds from 0 to " + std::to_string(static_cast<long long>(kMaxTime)) + ", got \"" +
                  timeWord + "\"");
    if (!(words >> command)) return fail("expected a command after the time");

    // Takes what is left in the words stream, so it works once per line and only after the time
    // and command have been read from it.
    auto rest = [&]() {
      std::string r;
      std::getline(words, r);
      return Trim(r);
    };
    // Cuts at the first '#', spaced or not: "0 200 150 # start" gives "0 200 150".
    auto restNoComment = [&]() {
      std::string r = rest();
      size_t hash = r.find('#');
      return Trim(hash == std::string::npos ? r : r.substr(0, hash));
    };
    // Cuts at a '#' that follows a space or tab: "Button# # go" gives "Button#". The loop starts
    // at 1 because it looks at the character before.
    auto restNoSpacedComment = [&]() {
      std::string r = rest();
      for (size_t i = 1; i < r.size(); ++i)
        if (r[i] == '#' && (r[i - 1] == ' ' || r[i - 1] == '\t')) return Trim(r.substr(0, i));
      return r.empty() || r[0] == '#' ? std::string() : r;
    };
    // Reads all the words before comparing the count, so too many numbers are refused like too
    // few. Success is nullopt, as in the helpers below, and callers can return the error directly.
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

    auto finger = [&](double d, int& out) -> std::optional<std::string> {
      // The floor test refuses fractions such as 1.5, so the cast below loses nothing.
      if (d != std::floor(d) || d < 0 || d > kMaxFinger)
        return fail(command + " expects a finger number from 0 to " + std::to_string(kMaxFinger) + ", got " + Word(d));
      out = static_cast<int>(d);
      return std::nullopt;
    };
    auto pixels = [&](double x, double y, Vec2& out) -> std::optional<std::string> {
      for (double d : {x, y})
        if (std::fabs(d) > kMaxPixels)
          return fail(command + " expects pixels from -" + Word(kMaxPixels) + " to " + Word(kMaxPixels) + ", got " + Word(d));
      out = {static_cast<float>(x), static_cast<float>(y)};
      return std::nullopt;
    };
    // Each axis is checked by itself, so "1 1" passes although that vector is longer than 1. The
    // result goes in the entry's position field, which serves as stick axes for these commands.
    auto axes = [&](double x, double y, Vec2& out) -> std::optional<std::string> {
      for (double d : {x, y})
        if (d < -1 || d > 1) return fail(command + " expects x y between -1 and 1, got " + Word(d));
      out = {static_cast<float>(x), static_cast<float>(y)};
      return std::nullopt;
    };

    std::vector<double> v;
    if (command == "down" || command == "move") {
      e.command = command == "down" ? C::Down : C::Move;
      if (auto err = numbers(3, v, (command + " expects a finger number and x y in pixels").c_str())) return err;
      if (auto err = finger(v[0], e.finger)) return err;
      if (auto err = pixels(v[1], v[2], e.position)) return err;
    } else if (command == "up" || command == "cancel") {
      e.command = command == "up" ? C::Up : C::Cancel;
      if (auto err = numbers(1, v, (command + " expects a finger number").c_str())) return err;
      if (auto err = finger(v[0], e.finger)) return err;
    } else if (command == "tap") {
      e.command = C::Tap;
      if (auto err = numbers(2, v, "tap expects x y in pixels")) return err;
      if (auto err = pixels(v[0], v[1], e.position)) return err;
    } else if (command == "stick" || command == "look") {
      e.command = command == "stick" ? C::Stick : C::Look;
      if (auto err = numbers(2, v, (command + " expects x y between -1 and 1").c_str())) return err;
      if (auto err = axes(v[0], v[1], e.position)) return err;
    } else if (command == "key" || command == "keydown" || command == "keyup") {
      e.command = command == "key" ? C::Key : command == "keydown" ? C::KeyDown : C::KeyUp;
      std::string k = restNoComment();
      // The unsigned char parameter matters: tolower is undefined for negative values, which a
      // plain char can hold for non-ASCII bytes.
      std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
      auto key = KeyNamed(k);
      if (!key)
        return fail("expected a key (back, home, enter, backspace, w, a, s, d, up, down, left, right, e, c, ctrl, f3), got \"" + k +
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
      // The object's name shares the text field with widget names and typed text; the command
      // tells which it is.
      e.text = target;
      e.call = call;
      e.arg = arg;
    } else if (command == "type") {
      e.command = C::Type;
      // A '#' is kept here, so "type a # b" types "a # b". Blanks at both ends are still trimmed.
      e.text = rest();
      if (e.text.empty()) return fail("type expects the text to type");
    } else {
      return fail("unknown command \"" + command + "\"");
    }
    out.entries.push_back(std::move(e));
  }
  // Emit stops at the first entry that is not due, so the order must be by time. A stable sort
  // also keeps a down ahead of a move written after it with the same time.
  std::stable_sort(out.entries.begin(), out.entries.end(),
                   [](const InputScriptEntry& a, const InputScriptEntry& b) { return a.time < b.time; });
  return std::nullopt;
}

// Resumes at next_ and delivers all entries that are due, so one long frame may hand over several
// at once. next_ never goes back, so now is expected to grow from call to call.
void InputScriptPlayer::Emit(double now, Input& input, Scene* scene) {
  using C = InputScriptEntry::Command;
  ScriptedInput& s = input.Scripted();
  // A small tolerance: a frame clock summing 1/60 s steps lands a hair below round times.
  while (next_ < script_.entries.size() && script_.entries[next_].time <= now + 1e-4) {
    // next_ advances before the entry runs, so a call or click that fails is reported once and not
    // tried again in the next frame.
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
        // With no scene, call lines are skipped without an error.
        if (!scene) break;
        Value arg;
        if (!e.arg.empty()) {
          char* end = nullptr;
          // strtol sets errno on overflow but never clears it, so an old value would spoil the
          // test below.
          errno = 0;
          long n = std::strtol(e.arg.c_str(), &end, 10);
          // "42" becomes an int, while "42x" and "99999999999" stay text. The INT_MIN and INT_MAX
          // tests matter where long is wider than int; errno covers values that overflow long
          // itself.
          if (end && *end == 0 && errno == 0 && n >= INT_MIN && n <= INT_MAX) arg = static_cast<int>(n);
          else arg = e.arg;
        }
        // A call that cannot run is a mistake in the script: say which, as a click on a missing widget does.
        if (std::string why = CallProblem(*scene, e, arg); !why.empty()) {
          std::string msg = script_.name + ":" + std::to_string(e.line) + ": call " + e.text + " " + e.call + ": " + why;
          std::cerr << "input script: " << msg << "\n";
          errors_.push_back(msg);
          break;
        }
        EventList list;
        list.Add({e.text, e.call, arg});
        // Takes effect here, while touches and keys wait in the backend for its next Poll. A call
        // therefore runs ahead of a touch from an earlier line delivered in the same Emit.
        list.Invoke(*scene, nullptr);
        break;
      }
      case C::Click: {
        // Looked up when the click is due, not when the script is parsed, so the tap goes where
        // the widget is now.
        WidgetLocation where = input.LocateWidget(e.text);
        if (!where.error.empty()) {
          std::string msg = script_.name + ":" + std::to_string(e.line) + ": click " + e.text + ": " + where.error;
          std::cerr << "input script: " << msg << "\n";
          errors_.push_back(msg);
        }
        // Tested apart from the error: a location that has both is reported and still tapped.
        if (where.position) s.Tap(*where.position);
        break;
      }
    }
  }
}

}  // namespace nl
