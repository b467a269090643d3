/*
 * Restores linked GL programs from disk and falls back to compiling them. Open must run first for
 * caching to happen; it decides whether the cache is on and computes the driver hash that loading
 * and storing share. Link is the way in: it hashes the sources, tries the stored binary, and
 * otherwise builds the program and writes a new file. A failed load or store costs only time,
 * since just a failed source build makes Link return false.
 */
#include "engine/render/gl/ProgramCache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/render/gl/GlShaders.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace nl {
namespace fs = std::filesystem;

namespace {

// Passing an earlier result as h continues that hash over more data. Unsigned overflow wraps,
// which the method relies on.
uint64_t Fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
  const auto* b = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}
// Counting the NUL makes "ab" then "c" hash differently from "a" then "bc".
uint64_t Fnv(const char* s, uint64_t h) { return Fnv(s, std::strlen(s) + 1, h); }  // the NUL separates parts

}  // namespace

#ifndef __EMSCRIPTEN__

namespace {

constexpr char kMagic[8] = {'N', 'L', 'P', 'R', 'O', 'G', '0', '1'};
// 67,108,864 bytes. TryLoad checks this before resizing its buffer, so a damaged length cannot
// cause a huge allocation.
constexpr uint32_t kMaxBinary = 64u << 20;  // no driver's program comes near this; a larger length is damage

// The file's fixed header, then `length` bytes of binary.
struct Header {
  // The struct is written to disk as raw memory, so changing a field or its order changes the file
  // format and calls for a new kMagic.
  char magic[8];
  uint64_t driverHash;
  uint64_t sourceHash;
  uint64_t binaryHash;
  uint32_t format;
  uint32_t length;
};

// glGetString returns null on an error, and Fnv would pass that to strlen.
const char* GlString(GLenum e) {
  const char* s = reinterpret_cast<const char*>(glGetString(e));
  return s ? s : "?";
}

}  // namespace

void ProgramCache::Open(const std::string& dir) {
  // Starts from off, so each early return below leaves the cache disabled.
  enabled_ = false;
  dir_.clear();
  if (dir.empty()) return;
  bool offered = epoxy_is_desktop_gl() ? (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary"))
                                       : epoxy_gl_version() >= 30;
  if (!offered) return;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  // A driver may support the calls and still offer no format to store.
  if (formats <= 0) return;
  std::error_code ec;
  fs::path folder = fs::path(dir) / "shader-cache";
  fs::create_directories(folder, ec);
  if (ec) return;  // a read-only preferences folder: compile every launch
  dir_ = folder.string();
  uint64_t h = Fnv(GlString(GL_VENDOR), 1469598103934665603ull);
  h = Fnv(GlString(GL_RENDERER), h);
  driverHash_ = Fnv(GlString(GL_VERSION), h);
  enabled_ = true;
}

// Leaves p untouched on failure, so Link can go on to compile into it. A missing file is not
// counted as rejected.
bool ProgramCache::TryLoad(Program& p, const char* name, uint64_t sourceHash) {
  std::ifstream in(FileFor(name), std::ios::binary);
  if (!in) return false;  // not cached yet
  Header h{};
  std::vector<char> binary;
  // The order matters: the header has to be read in full before its fields are compared or its
  // length is used.
  bool fits = static_cast<bool>(in.read(reinterpret_cast<char*>(&h), sizeof h)) &&
              std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.driverHash == driverHash_ &&
              h.sourceHash == sourceHash && h.length > 0 && h.length <= kMaxBinary;
  if (fits) {
    binary.resize(h.length);
    // Peeking for the end rejects a file with extra bytes after the binary.
    fits = static_cast<bool>(in.read(binary.data(), static_cast<std::streamsize>(h.length))) &&
           in.peek() == std::char_traits<char>::eof() && Fnv(binary.data(), binary.size()) == h.binaryHash;
  }
  if (!fits) {
    ++stats_.rejected;
    return false;
  }
  GLuint id = glCreateProgram();
  glProgramBinary(id, h.format, binary.data(), static_cast<GLsizei>(binary.size()));
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  while (glGetError() != GL_NO_ERROR) {
    ok = 0;  // an unknown format raises GL_INVALID_ENUM; nothing of it may reach the setup's error check
  }
  if (!ok) {
    glDeleteProgram(id);
    ++stats_.rejected;
    return false;
  }
  p.id = id;
  // Uniform locations belong to one linked program, so those remembered for another id must go.
  p.locations.clear();
  return true;
}

void ProgramCache::Store(const Program& p, const char* name, uint64_t sourceHash) {
  GLint length = 0;
  glGetProgramiv(p.id, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || static_cast<uint32_t>(length) > kMaxBinary) return;
  std::vector<char> binary(static_cast<size_t>(length));
  GLsizei got = 0;
  GLenum format = 0;
  glGetProgramBinary(p.id, length, &got, &format, binary.data());
  if (glGetError() != GL_NO_ERROR || got <= 0) return;
  // The driver may write fewer bytes than it announced; the hash and length must cover only the
  // real ones.
  binary.resize(static_cast<size_t>(got));

  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.driverHash = driverHash_;
  h.sourceHash = sourceHash;
  h.binaryHash = Fnv(binary.data(), binary.size());
  h.format = format;
  h.length = static_cast<uint32_t>(binary.size());

  // Written beside the file and renamed over it, so a crash or a second instance never leaves half a file.
  std::string path = FileFor(name);
  std::string temp = path + ".tmp";
#if defined(__unix__) || defined(__APPLE__)
  // The process id keeps two running instances from writing the same temporary file.
  temp += std::to_string(static_cast<long>(getpid()));
#endif
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
    // Closing flushes the buffer, so a full disk shows up in the check that follows.
    out.close();
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      return;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return;
  }
  ++stats_.written;
}

#else  // WebGL has no program binaries: the cache stays off

void ProgramCache::Open(const std::string&) {
  enabled_ = false;
  dir_.clear();
  driverHash_ = 0;
}
bool ProgramCache::TryLoad(Program&, const char*, uint64_t) { return false; }
void ProgramCache::Store(const Program&, const char*, uint64_t) {}

#endif

// The name alone picks the file, so two programs must not share one.
std::string ProgramCache::FileFor(const char* name) const {
  return (fs::path(dir_) / (std::string(name) + ".bin")).string();
}

bool ProgramCache::Link(Program& p, const char* vs, const char* fs, bool gles, const char* name, std::string& error) {
  uint64_t sourceHash = 0;
  if (enabled_) {
    // The prefix is part of the hash, so GLES and desktop builds of the same sources never match
    // each other's files.
    sourceHash = Fnv(fs, Fnv(vs, Fnv(glsl::ShaderPrefix(gles), 1469598103934665603ull)));
    if (TryLoad(p, name, sourceHash)) {
      ++stats_.loaded;
      return true;
    }
  }
  ++stats_.compiled;
  if (!nl::Link(p, vs, fs, gles, name, error, enabled_)) return false;
  if (enabled_) Store(p, name, sourceHash);
  return true;
}

}  // namespace nl
