/*
 * Writes a patterned binary file and an empty one into a scratch folder named after the process
 * id, then reads them back to show that failure (nullopt) stays distinct from an empty file (an
 * empty string).
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FileBytes.h"

namespace nl::test {
namespace {

namespace fs = std::filesystem;

TEST(FileBytesTest, ReadsEveryByteOrSaysItCouldNot) {
  const fs::path dir = fs::temp_directory_path() / ("nl-filebytes-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string bytes;
  // Since 7 is odd, the bytes run through all 256 values before repeating at i = 256, so a reader
  // that stops at a NUL or loses a byte cannot pass.
  for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>(i * 7));  // NULs, over one read chunk
  std::ofstream(dir / "data.bin", std::ios::binary) << bytes;
  std::ofstream(dir / "empty.json", std::ios::binary).flush();

  EXPECT_EQ(ReadFileBytes((dir / "data.bin").string()), bytes);
  EXPECT_EQ(ReadFileBytes((dir / "empty.json").string()), std::string());
  EXPECT_EQ(ReadFileBytes((dir / "missing.json").string()), std::nullopt);
  EXPECT_EQ(ReadFileBytes(dir.string()), std::nullopt) << "a folder is not a file to read";
  // A file that does not tell its size is read to its end.
  std::optional<std::string> status = ReadFileBytes("/proc/self/status");
  ASSERT_TRUE(status);
  EXPECT_NE(status->find("VmRSS"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace nl::test
