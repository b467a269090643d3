// The moon over the menu, rendered on a real GL context (SDL's offscreen driver) at every graphics
// quality: its disc is bright, also at the levels that switch the fog on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "game/GameModule.h"

namespace nl::test {
namespace {

constexpr int kWidth = 640, kHeight = 360;

class NightSkyTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir_ = (std::filesystem::temp_directory_path() /
            ("nl-night-sky-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam())))
               .string();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Prefs p;
    p.Open((std::filesystem::path(dir_) / "prefs.json").string());
    p.SetInt("orvik_QualityTested", 1);
    p.SetInt("orvik_firstTime", 1);
    p.SetInt("orvik_qsLevel", GetParam());
    p.Save();
    RuntimeOptions o;
    o.headless = false;
    o.offscreen = true;
    o.nullAudio = true;
    o.windowWidth = kWidth;
    o.windowHeight = kHeight;
    o.prefsDir = dir_;
    o.registerGame = nl::game::RegisterGameComponents;
    runtime_ = std::make_unique<Runtime>(o);
    auto err = runtime_->LoadLevel("assets/levels/house.json");
    ASSERT_FALSE(err) << *err;
    Renderer* r = runtime_->GetScene().Get<Renderer>();
    if (!r || !r->IsGpu()) GTEST_SKIP() << "no offscreen GL context here";
  }
  void TearDown() override {
    runtime_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
  std::unique_ptr<Runtime> runtime_;
};

TEST_P(NightSkyTest, TheMoonIsBrightOverTheMenu) {
  Scene& scene = runtime_->GetScene();
  runtime_->RunFrames(12, 0.2f);  // long frames, past the menu's fade from black
  SceneObject* moon = scene.Find("Menulis");
  SceneObject* cameraObject = scene.Find("CameraMenu");
  ASSERT_TRUE(moon && cameraObject);
  const Camera* camera = cameraObject->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(scene.Get<Renderer>()->ReadFrame(rgba, w, h));
  ASSERT_EQ(w, kWidth);
  const Vec3 at = camera->WorldToScreenPoint(moon->GetTransform().Position(), {float(w), float(h)});
  ASSERT_GT(at.z, 0) << "the menu camera looks towards the moon";
  ASSERT_TRUE(at.x > 4 && at.x < w - 4 && at.y > 4 && at.y < h - 4) << at.x << ", " << at.y;
  // The centre and four points around it, well inside the disc (a few pixels across at this size).
  const int cx = static_cast<int>(at.x), cy = h - 1 - static_cast<int>(at.y);
  for (auto [dx, dy] : {std::pair{0, 0}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
    const uint8_t* p = &rgba[(static_cast<size_t>(cy + dy) * w + (cx + dx)) * 4];
    const float luma = 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
    EXPECT_GT(luma, 110) << "quality " << GetParam() << " at (" << cx + dx << ", " << cy + dy << "): " << int(p[0])
                         << ", " << int(p[1]) << ", " << int(p[2]);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryQuality, NightSkyTest, ::testing::Range(0, 6));

}  // namespace
}  // namespace nl::test
