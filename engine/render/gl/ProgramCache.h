// Linked GL programs kept between launches: each program's binary (glGetProgramBinary) is stored in one
// file per program under a folder (the preferences folder's "shader-cache"), keyed by the driver
// (GL_VENDOR, GL_RENDERER, GL_VERSION) and by a hash of the program's sources. A file that does not fit
// (another driver, other sources, damaged, refused by the driver) is ignored: the program is compiled
// from source and its file rewritten (temp file + rename), so there is at most one file per program.
// Nothing here is ever fatal. Off when the folder is empty, when the context offers no binary formats,
// and in the browser (WebGL has no program binaries). A GL context must be current.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/gl/GlObjects.h"
#include "engine/render/gl/ProgramCacheStats.h"

namespace nl {

class ProgramCache {
 public:
  // Reads the driver's strings and checks that program binaries are offered; stays off otherwise.
  void Open(const std::string& dir);
  bool Enabled() const { return enabled_; }
  const std::string& Folder() const { return dir_; }

  // Links `p` from its cached binary when it fits, else from source (then stores the binary).
  bool Link(Program& p, const char* vs, const char* fs, bool gles, const char* name, std::string& error);

  // The file the program `name` is kept in.
  std::string FileFor(const char* name) const;

  const ProgramCacheStats& Stats() const { return stats_; }

 private:
  bool TryLoad(Program& p, const char* name, uint64_t sourceHash);
  void Store(const Program& p, const char* name, uint64_t sourceHash);

  bool enabled_ = false;
  std::string dir_;
  uint64_t driverHash_ = 0;
  ProgramCacheStats stats_;
};

}  // namespace nl
