/*
 * Packs a backend's saved mesh behind a checked header and decides whether such a file may still
 * be used. EncodeBakedNav stores the hash of the mesh's inputs next to a hash of the payload, and
 * DecodeBakedNav compares both before it hands the payload out. NavHash serves both, mixing its
 * input eight bytes at a time.
 */
#include "engine/nav/BakedNavMesh.h"

#include <cstring>
#include <filesystem>

#include "engine/nav/NavBackend.h"

namespace nl {

namespace {

// `r` must lie between 1 and 63, since shifting a 64-bit value by 64 is undefined.
uint64_t Rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

// A final mix so that nearby inputs give unrelated values.
uint64_t Finish(uint64_t h) {
  // Each xor-shift and odd multiplication can be undone, so two different inputs never finish as
  // the same value.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// `bytes` must reach at least to `at + size`, so the caller tests the length first. The cast to
// unsigned char stops bytes from 0x80 up from sign-extending over the higher ones.
uint64_t GetLE(std::string_view bytes, size_t at, int size) {
  uint64_t v = 0;
  for (int i = 0; i < size; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return v;
}

}  // namespace

void NavHash::Word(uint64_t w) {
  // Each step is a bijection of the running value for a given word, and the word enters through an odd
  // multiplier: two inputs that differ in one word end in different values.
  h_ ^= w * 0x9e3779b97f4a7c15ull;
  h_ = Rotl(h_, 31) * 0xbf58476d1ce4e5b9ull;
}

void NavHash::Add(const void* data, size_t bytes) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  length_ += bytes;
  // Leftover bytes wait in tail_ until eight are together, so the result does not depend on how
  // the input is cut: 3 bytes and then 7 make one word and a tail of 2, just as 10 at once do.
  while (bytes > 0 && tailSize_ > 0 && tailSize_ < 8) {
    tail_[tailSize_++] = *p++;
    --bytes;
    if (tailSize_ == 8) {
      uint64_t w;
      std::memcpy(&w, tail_, 8);
      Word(w);
      tailSize_ = 0;
    }
  }
  for (; bytes >= 8; p += 8, bytes -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    Word(w);
  }
  for (; bytes > 0; --bytes) tail_[tailSize_++] = *p++;
}

uint64_t NavHash::Value() const {
  uint64_t h = h_;
  if (tailSize_ > 0) {
    // Padding a copy leaves the running state alone, so Add can go on after Value.
    unsigned char last[8] = {};
    std::memcpy(last, tail_, tailSize_);
    uint64_t w;
    std::memcpy(&w, last, 8);
    h ^= w * 0x9e3779b97f4a7c15ull;
    h = Rotl(h, 31) * 0xbf58476d1ce4e5b9ull;
  }
  // The length tells apart inputs that the zero padding makes alike, such as a single byte and the
  // same byte followed by a zero.
  return Finish(h ^ length_);
}

uint64_t HashBytes(const void* data, size_t bytes) {
  NavHash h;
  h.Add(data, bytes);
  return h.Value();
}

uint64_t NavInputHash(const NavGeometry& g, const NavBuildSettings& s, std::string_view recipe) {
  NavHash h;
  // Counts first, so that moving data between the arrays cannot give the same stream.
  h.AddValue(static_cast<uint64_t>(g.vertices.size()));
  h.AddValue(static_cast<uint64_t>(g.triangles.size()));
  h.AddValue(static_cast<uint64_t>(g.walkable.size()));
  h.AddValue(static_cast<uint64_t>(recipe.size()));
  for (const Vec3& v : g.vertices) {
    const float xyz[3] = {v.x, v.y, v.z};
    h.Add(xyz, sizeof xyz);
  }
  h.Add(g.triangles.data(), g.triangles.size() * sizeof(int));
  h.Add(g.walkable.data(), g.walkable.size());
  // A setting that shapes the mesh has to be listed here, or a change to it leaves older baked
  // files looking current.
  const float settings[] = {s.agentRadius, s.agentHeight,    s.agentMaxClimb,  s.agentMaxSlope, s.cellSize,
                            s.cellHeight,  s.queryExtents.x, s.queryExtents.y, s.queryExtents.z};
  h.Add(settings, sizeof settings);
  h.Add(recipe.data(), recipe.size());
  return h.Value();
}

std::string BakedNavFileFor(const std::string& levelFile) {
  return std::filesystem::path(levelFile).replace_extension(".navmesh").string();
}

std::string EncodeBakedNav(uint64_t inputHash, const std::vector<unsigned char>& payload) {
  std::string out(kBakedNavMagic, sizeof kBakedNavMagic);
  PutU32(out, kBakedNavFormat);
  PutU32(out, static_cast<uint32_t>(payload.size()));
  PutU64(out, inputHash);
  PutU64(out, HashBytes(payload.data(), payload.size()));
  out.append(reinterpret_cast<const char*>(payload.data()), payload.size());
  return out;
}

std::optional<std::string> DecodeBakedNav(std::string_view bytes, uint64_t inputHash,
                                          std::vector<unsigned char>& payload) {
  payload.clear();
  // The length comes first because the reads below need a full header; it also keeps the
  // subtraction in the payload size check from wrapping.
  if (bytes.size() < kBakedNavHeaderSize)
    return "too short (" + std::to_string(bytes.size()) + " bytes, the header alone is " +
           std::to_string(kBakedNavHeaderSize) + ")";
  if (std::memcmp(bytes.data(), kBakedNavMagic, sizeof kBakedNavMagic) != 0)
    return "not a baked navigation mesh (its first bytes are not \"NLNAVMSH\")";
  const uint64_t format = GetLE(bytes, 8, 4);
  if (format != kBakedNavFormat)
    return "format version " + std::to_string(format) + ", expected " + std::to_string(kBakedNavFormat);
  const uint64_t size = GetLE(bytes, 12, 4);
  if (bytes.size() - kBakedNavHeaderSize != size)
    return "damaged (the header promises " + std::to_string(size) + " bytes of mesh, the file holds " +
           std::to_string(bytes.size() - kBakedNavHeaderSize) + ")";
  // Tested before the checksum, so an outdated file is refused without hashing its whole payload.
  if (GetLE(bytes, 16, 8) != inputHash) return "stale (baked from other geometry or navigation settings)";
  const std::string_view body = bytes.substr(kBakedNavHeaderSize);
  if (GetLE(bytes, 24, 8) != HashBytes(body.data(), body.size()))
    return "damaged (its mesh does not match the checksum in its header)";
  payload.assign(body.begin(), body.end());
  return std::nullopt;
}

}  // namespace nl
