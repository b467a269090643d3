// Animator controllers stored as files, by name: "door_swing" is <dir>/door_swing.json. Each file is
// parsed once and shared. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"

namespace nl {

class ControllerLibrary {
 public:
  explicit ControllerLibrary(std::string dir) : dir_(std::move(dir)) {}

  // The controller, or null with `error` set to "door_swing.json: /states/1/clip: expected ..., got ...".
  std::shared_ptr<const AnimatorController> Load(const std::string& name, std::string* error = nullptr);
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
  std::map<std::string, std::shared_ptr<const AnimatorController>> cache_;
};

// $NIGHTLATCH_ASSETS/anim, else ./assets/anim, else the source tree's.
std::string DefaultControllerDir();

}  // namespace nl
