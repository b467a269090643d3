/*
 * Turns a controller name into a parsed, shared state machine: a cache lookup first, then reading
 * the file, parsing the JSON and building the controller. Each failure becomes one message that
 * starts with the file name, and nothing is cached for it, so the next call reads the file again.
 */
#include "engine/core/AssetPath.h"
#include "engine/core/FileBytes.h"

#include "engine/core/JsonRead.h"
#include "engine/anim/ControllerLibrary.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/FieldTraits.h"

namespace nl {

namespace fs = std::filesystem;

std::string DefaultControllerDir() {
  return AssetPath("anim");
}

std::shared_ptr<const AnimatorController> ControllerLibrary::Load(const std::string& name, std::string* error) {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  std::string file = name.ends_with(".json") ? name : name + ".json";
  fs::path path = fs::path(dir_) / file;
  auto fail = [&](const std::string& msg) -> std::shared_ptr<const AnimatorController> {
    if (error) *error = msg;
    return nullptr;
  };
  std::optional<std::string> text = ReadFileBytes(path.string());
  if (!text) return fail(file + ": cannot open \"" + path.string() + "\"");
  nlohmann::json doc;
  if (auto err = ParseJson(*text, file, doc)) return fail(*err);
  try {
    auto ctl = ParseAnimatorController(doc);
    cache_[name] = ctl;
    return ctl;
  } catch (const FieldError& e) {
    std::string got = e.got;
    // An error that does not describe the offending value gets a description from the document,
    // looked up by its path. at() throws when the path leads nowhere, as for a missing field, and
    // the message then says "nothing".
    if (got.empty()) {
      try {
        got = DescribeJson(e.subPath.empty() ? doc : doc.at(nlohmann::json::json_pointer(e.subPath)));
      } catch (...) {
        got = "nothing";
      }
    }
    return fail(file + ": " + (e.subPath.empty() ? "/" : e.subPath) + ": expected " + e.expected + ", got " + got);
  } catch (const std::exception& e) {
    return fail(file + ": cannot read: " + e.what());
  }
}

}  // namespace nl
