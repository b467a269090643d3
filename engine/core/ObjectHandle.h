// A handle to a scene object that cannot dangle: a slot index plus the slot's generation. Destroying an
// object bumps its slot's generation, so an old handle then resolves to nothing. index 0 means "none".
#pragma once

#include <cstdint>
#include <functional>

namespace nl {

struct ObjectHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool IsNone() const { return index == 0; }
  explicit operator bool() const { return index != 0; }
  bool operator==(const ObjectHandle&) const = default;
};

}  // namespace nl

template <>
struct std::hash<nl::ObjectHandle> {
  size_t operator()(const nl::ObjectHandle& h) const noexcept {
    return std::hash<uint64_t>{}((uint64_t(h.generation) << 32) | h.index);
  }
};
