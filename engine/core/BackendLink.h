// How a component holds its place in a backend: the backend's record of it and the subsystem that owns
// that record, both null while the component is not registered. A copied component starts unlinked
// (it registers on its own when enabled), so copying and assigning leave the link as it was.
// Kept by the subsystem that registers the component; not for game code.
#pragma once

namespace nl {

template <class State, class Owner>
struct BackendLink {
  State* state = nullptr;
  Owner* owner = nullptr;

  BackendLink() = default;
  BackendLink(const BackendLink&) {}
  BackendLink& operator=(const BackendLink&) { return *this; }
  void Reset() {
    state = nullptr;
    owner = nullptr;
  }
};

}  // namespace nl
