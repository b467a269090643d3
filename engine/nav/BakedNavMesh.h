// A navigation mesh baked beside its level (house.json -> house.navmesh), so a launch loads the mesh
// instead of building it. The file is the backend's saved mesh behind a header of our own:
//   bytes  0-7   "NLNAVMSH"
//          8-11  format version (kBakedNavFormat)                 all numbers little-endian
//         12-15  payload size in bytes
//         16-23  hash of what the mesh was built from (NavInputHash)
//         24-31  hash of the payload
//         32-    the payload (for Detour: its tile data, in this machine's byte order)
// The input hash covers the geometry, the settings and the backend's fixed build parameters, so a mesh
// baked from an older level, other settings or an older build recipe is noticed and built afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nl {

struct NavGeometry;
struct NavBuildSettings;

inline constexpr char kBakedNavMagic[8] = {'N', 'L', 'N', 'A', 'V', 'M', 'S', 'H'};
inline constexpr uint32_t kBakedNavFormat = 1;
inline constexpr size_t kBakedNavHeaderSize = 32;

// A 64-bit hash fed in pieces; not cryptographic, but any change of a single 8-byte word (a bit flip, a
// moved vertex) always changes it.
class NavHash {
 public:
  void Add(const void* data, size_t bytes);
  template <class T>
  void AddValue(const T& v) {
    Add(&v, sizeof v);
  }
  uint64_t Value() const;

 private:
  void Word(uint64_t w);
  uint64_t h_ = 0x6a09e667f3bcc909ull;
  uint64_t length_ = 0;
  unsigned char tail_[8] = {};
  size_t tailSize_ = 0;
};

uint64_t HashBytes(const void* data, size_t bytes);

// What the mesh is made from: every vertex, triangle and walkable flag, every setting, and `recipe`,
// the backend's description of its fixed build parameters (NavBackend::BuildRecipe).
uint64_t NavInputHash(const NavGeometry& geometry, const NavBuildSettings& settings, std::string_view recipe);

// The baked mesh of a level file: beside it, with the extension .navmesh.
std::string BakedNavFileFor(const std::string& levelFile);

std::string EncodeBakedNav(uint64_t inputHash, const std::vector<unsigned char>& payload);
// Why `bytes` cannot be used for a mesh built from `inputHash` ("too short ...", "stale ...", ...), or
// nothing, with `payload` holding the saved mesh.
std::optional<std::string> DecodeBakedNav(std::string_view bytes, uint64_t inputHash,
                                          std::vector<unsigned char>& payload);

}  // namespace nl
