// The program cache on a real context (SDL's offscreen driver on Mesa): the first start compiles and
// writes every program, the next one loads them all, and every kind of unusable file falls back to
// compiling that one program and rewrites its file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "RenderTestScene.h"
#include "engine/render/gl/GlRenderBackend.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<char>;

// Header layout of a cache file: magic[8], driver hash, source hash, binary hash (u64 each), format, length.
constexpr size_t kDriverHashAt = 8, kSourceHashAt = 16, kBinaryHashAt = 24, kHeaderSize = 40;

uint64_t Fnv(const char* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
  return h;
}

Bytes ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

struct Start {
  ProgramCacheStats stats;
  bool drew = false;  // a frame showed the background and the box
};

class GlProgramCacheTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // Per process and per test: other builds may run these tests at the same time.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = std::string(info->name());
    for (char& c : test)
      if (c == '/') c = '_';
    dir = fs::path(::testing::TempDir()) / ("nl_program_cache_" + std::to_string(getpid()) + "_" + test);
    fs::remove_all(dir);
    first = Launch();
    if (skip) GTEST_SKIP() << skip;
    if (first.stats.written == 0) GTEST_SKIP() << "this driver offers no program binaries";
  }
  void TearDown() override { fs::remove_all(dir); }

  // One start of the renderer with the cache in `dir`, and one frame drawn with what it linked.
  Start Launch() {
    test::RenderTestScene t(PlatformMode::Offscreen, 64, 36, RenderBackendKind::Auto, GetParam(), dir.string());
    Start s;
    auto* gl = dynamic_cast<GlRenderBackend*>(&t.renderer->Backend());
    if (!gl) {
      skip = "no offscreen GL context here";
      return s;
    }
    if (t.platform->IsGles() != GetParam()) {
      skip = "this machine offers no such context";
      return s;
    }
    Camera& cam = t.AddCamera({0, 1.6f, -4}, {15, 0, 0});
    cam.backgroundColor = {0, 0, 1, 1};
    t.AddSun();
    t.AddBox({0, 1, 0});
    t.Frame();
    s.stats = gl->ShaderCacheStats();  // the 3D picture's programs are linked at its first frame
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // The corner shows the camera's blue background, the centre the lit grey box.
    if (t.renderer->ReadFrame(rgba, w, h) && w > 0 && h > 0) {
      const uint8_t* centre = rgba.data() + (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
      s.drew = rgba[0] < 40 && rgba[2] > 200 && centre[0] > 60 && centre[2] < 200;
    }
    return s;
  }
  fs::path File(const char* name) const { return dir / "shader-cache" / (std::string(name) + ".bin"); }

  fs::path dir;
  Start first;
  const char* skip = nullptr;
};

TEST_P(GlProgramCacheTest, FirstStartWritesEveryProgramAndTheNextLoadsThemAll) {
  EXPECT_GT(first.stats.compiled, 0);
  EXPECT_EQ(first.stats.loaded, 0);
  EXPECT_EQ(first.stats.written, first.stats.compiled);
  EXPECT_TRUE(first.drew);
  EXPECT_TRUE(fs::exists(File("lit")));
  for (const auto& e : fs::directory_iterator(dir / "shader-cache"))
    EXPECT_EQ(e.path().extension(), ".bin") << "a temp file was left: " << e.path();

  Start second = Launch();
  EXPECT_EQ(second.stats.compiled, 0);
  EXPECT_EQ(second.stats.loaded, first.stats.compiled);
  EXPECT_EQ(second.stats.written, 0);
  EXPECT_EQ(second.stats.rejected, 0);
  EXPECT_TRUE(second.drew) << "the loaded programs draw as the compiled ones do";
}

TEST_P(GlProgramCacheTest, AnUnusableFileIsCompiledFromSourceAndRewritten) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  auto flip = [](size_t at) { return [at](Bytes& b) { b[at] ^= 0x5a; }; };
  const Case cases[] = {
      {"empty file", [](Bytes& b) { b.clear(); }},
      {"cut short", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"bad magic", flip(0)},
      {"another driver", flip(kDriverHashAt)},
      {"other sources", flip(kSourceHashAt)},
      {"a byte of the binary changed", flip(kHeaderSize + 3)},
      {"bytes after the binary", [](Bytes& b) { b.push_back('x'); }},
      {"a binary the driver refuses",  // well formed on our side, garbage to the driver
       [](Bytes& b) {
         for (size_t i = kHeaderSize; i < b.size(); ++i) b[i] = static_cast<char>(i * 7);
         uint64_t h = Fnv(b.data() + kHeaderSize, b.size() - kHeaderSize);
         std::memcpy(b.data() + kBinaryHashAt, &h, sizeof h);
       }},
  };
  const Bytes good = ReadFile(File("lit"));
  ASSERT_GT(good.size(), kHeaderSize);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    c.damage(bad);
    WriteFile(File("lit"), bad);
    Start s = Launch();
    EXPECT_EQ(s.stats.compiled, 1);
    EXPECT_EQ(s.stats.loaded, first.stats.compiled - 1);
    EXPECT_EQ(s.stats.rejected, 1);
    EXPECT_EQ(s.stats.written, 1);
    EXPECT_TRUE(s.drew);
    EXPECT_EQ(ReadFile(File("lit")).size(), good.size()) << "the entry is rewritten whole";
  }
  Start mended = Launch();
  EXPECT_EQ(mended.stats.compiled, 0);
  EXPECT_EQ(mended.stats.loaded, first.stats.compiled);
}

TEST_P(GlProgramCacheTest, AFolderThatCannotBeWrittenCompilesEveryStartAndStillDraws) {
  fs::remove_all(dir);
  WriteFile(dir, Bytes{'x'});  // a file where the folder should be
  Start s = Launch();
  EXPECT_EQ(s.stats.loaded, 0);
  EXPECT_EQ(s.stats.written, 0);
  EXPECT_EQ(s.stats.compiled, first.stats.compiled);
  EXPECT_TRUE(s.drew);
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlProgramCacheTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles" : "Desktop"; });

}  // namespace
}  // namespace nl
