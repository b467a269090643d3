// How the level writes the two settings objects of FirstPersonController: "m_MouseLook" and
// "m_HeadBob", each a JSON object of the helper's public settings. Only the settings are read and
// written; the helpers' run-time state is theirs. Included by the movement registration only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "game/movement/HeadBob.h"
#include "game/movement/MouseLook.h"

namespace nl::game::detail {

// One named setting of a settings object: reads it from JSON (throwing FieldError) and writes it back.
template <class T>
struct Setting {
  std::string name;
  std::function<void(const nlohmann::json&, T&)> read;
  std::function<nlohmann::json(const T&)> write;
};

// M is deduced from the member pointer and picks the FieldTraits that convert the value. The
// lambdas capture that pointer by value, so the setting can outlive this call.
template <class T, class M>
Setting<T> MakeSetting(std::string name, M T::*member) {
  return {std::move(name), [member](const nlohmann::json& j, T& t) { FieldTraits<M>::Read(j, t.*member); },
          [member](const T& t) { return FieldTraits<M>::Write(t.*member); }};
}

// Builds the expectation text for errors: "look" with the names smooth and smoothTime gives: an
// object of look settings ("smooth", "smoothTime").
inline std::string SettingNames(const char* what, const std::vector<std::string>& names) {
  std::string s = std::string("an object of ") + what + " settings (";
  for (size_t i = 0; i < names.size(); ++i) s += (i ? ", \"" : "\"") + names[i] + "\"";
  return s + ")";
}

// Settings missing from the object keep their current values, so an empty object changes nothing.
// An unknown key or an unreadable value throws FieldError and leaves out as it was.
template <class T>
void ReadSettings(const nlohmann::json& j, T& out, const std::vector<Setting<T>>& settings, const char* what) {
  std::vector<std::string> names;
  for (auto& s : settings) names.push_back(s.name);
  if (!j.is_object()) throw FieldError{"", SettingNames(what, names)};
  // The copy also carries the helper's run-time state, which therefore survives the move back at
  // the end.
  T value = out;  // nothing changes unless every setting reads
  for (auto& [key, v] : j.items()) {
    const Setting<T>* found = nullptr;
    for (auto& s : settings)
      if (s.name == key) found = &s;
    if (!found) throw FieldError{"/" + key, SettingNames(what, names), "an unknown setting \"" + key + "\""};
    try {
      found->read(v, value);
    } catch (FieldError& e) {
      // Puts the key in front of the path the inner reader reported: a refused curve has an empty
      // path, which becomes /bobCurve. The error is caught by reference, so the plain throw passes
      // on the changed object.
      e.subPath = "/" + key + e.subPath;
      throw;
    }
  }
  out = std::move(value);
}

// Writes the complete table, including values still at their defaults.
template <class T>
nlohmann::json WriteSettings(const T& t, const std::vector<Setting<T>>& settings) {
  nlohmann::json j = nlohmann::json::object();
  for (auto& s : settings) j[s.name] = s.write(t);
  return j;
}

const std::vector<Setting<MouseLook>>& MouseLookSettings();
const std::vector<Setting<HeadBob>>& HeadBobSettings();

}  // namespace nl::game::detail

namespace nl {

// Must be visible wherever a BobCurve field is read or written, as must the two specialisations
// below for their types.
template <>
struct FieldTraits<game::BobCurve> {
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "an array of [time, value] keys in increasing time"; }
  static void Read(const nlohmann::json& j, game::BobCurve& c) {
    std::vector<Vec2> keys;
    FieldTraits<std::vector<Vec2>>::Read(j, keys);
    // A refused key list gets an empty path because the fault lies in the list as a whole;
    // ReadSettings adds the setting's name.
    if (!c.SetKeys(std::move(keys))) throw FieldError{"", Expected()};
  }
  static nlohmann::json Write(const game::BobCurve& c) { return FieldTraits<std::vector<Vec2>>::Write(c.Keys()); }
};

template <>
struct FieldTraits<game::MouseLook> {
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "an object of look settings"; }
  static void Read(const nlohmann::json& j, game::MouseLook& m) {
    // The last argument is just the label used in error messages.
    game::detail::ReadSettings(j, m, game::detail::MouseLookSettings(), "look");
  }
  static nlohmann::json Write(const game::MouseLook& m) {
    return game::detail::WriteSettings(m, game::detail::MouseLookSettings());
  }
};

template <>
struct FieldTraits<game::HeadBob> {
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "an object of head-bob settings"; }
  static void Read(const nlohmann::json& j, game::HeadBob& h) {
    game::detail::ReadSettings(j, h, game::detail::HeadBobSettings(), "head-bob");
  }
  static nlohmann::json Write(const game::HeadBob& h) {
    return game::detail::WriteSettings(h, game::detail::HeadBobSettings());
  }
};

}  // namespace nl
