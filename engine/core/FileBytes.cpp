#include "engine/core/FileBytes.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace nl {

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  struct stat st {};
  if (fstat(fileno(f.get()), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  std::string bytes;
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    bytes.resize(static_cast<size_t>(st.st_size));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f.get()));
  }
  // Files that do not tell their size (/proc) or grew since: read on to the end.
  char chunk[16384];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0;) bytes.append(chunk, n);
  if (std::ferror(f.get())) return std::nullopt;
  return bytes;
}

}  // namespace nl
