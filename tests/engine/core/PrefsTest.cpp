/*
 * Exercises a Prefs store through real files: values are set in memory, Save puts them on disk,
 * and a second Prefs object opens the same path to show what was really written. The failure cases
 * cover a file that cannot be understood and a save that stops halfway. Open returns true when
 * there is no file yet and false when it finds a damaged one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Prefs.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests running in parallel out of each other's folder;
    // the removal below clears what an earlier run with the same id may have left.
    dir = fs::temp_directory_path() / ("nl-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "prefs.json").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string file;
};

TEST_F(PrefsTest, AbsentKeysReadAsTheTypeDefaultAndKeysAreCaseSensitive) {
  Prefs p;
  ASSERT_TRUE(p.Open(file));
  EXPECT_EQ(p.GetInt("orvik_difficulty"), 0);
  EXPECT_EQ(p.GetFloat("orvik_sensitivity"), 0.0f);
  EXPECT_EQ(p.GetString("orvik_language"), "");
  EXPECT_FALSE(p.HasKey("orvik_difficulty"));
  p.SetInt("orvik_difficulty", 2);
  EXPECT_EQ(p.GetInt("orvik_difficulty"), 2);  // visible at once, before any save
  EXPECT_TRUE(p.HasKey("orvik_difficulty"));
  EXPECT_FALSE(p.HasKey("ORVIK_difficulty"));
  EXPECT_EQ(p.GetString("orvik_difficulty"), "");  // another type reads as absent
}

TEST_F(PrefsTest, ValuesSurviveASaveAndAReload) {
  {
    Prefs p;
    p.Open(file);
    p.SetInt("orvik_trapCount", 3);
    p.SetFloat("orvik_sensitivity", 0.75f);
    p.SetString("orvik_language", "jp");
    // GetString gives "" for an absent key too, so only HasKey can show that the empty value was
    // stored.
    p.SetString("orvik_max_ad_content_rating", "");  // present but empty
    ASSERT_TRUE(p.Save());
  }
  Prefs q;
  ASSERT_TRUE(q.Open(file));
  EXPECT_EQ(q.GetInt("orvik_trapCount"), 3);
  EXPECT_FLOAT_EQ(q.GetFloat("orvik_sensitivity"), 0.75f);
  EXPECT_EQ(q.GetString("orvik_language"), "jp");
  EXPECT_TRUE(q.HasKey("orvik_max_ad_content_rating"));
}

TEST_F(PrefsTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  // Three kinds of damage: JSON cut off midway, valid JSON whose top level is not an object, and a
  // file with nothing in it. The last differs from a missing file, which opens without complaint.
  for (const char* damaged : {"{\"int\": {\"orvik_bestTime\": 12", "[1, 2]", ""}) {
    // Each round starts from an empty folder, so exactly one file set aside can be expected.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(file) << damaged;
    Prefs p;
    testing::internal::CaptureStderr();
    bool ok = p.Open(file);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok) << damaged;
    EXPECT_NE(err.find("damaged"), std::string::npos);
    EXPECT_EQ(p.GetInt("orvik_bestTime"), 0);
    // The damaged file has been moved and not copied, which leaves its name free for the Save at
    // the end of the round.
    EXPECT_FALSE(fs::exists(file));
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().starts_with("prefs.json.corrupt-")) {
        ++aside;
        std::ifstream in(e.path());
        std::string kept((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(kept, damaged);
      }
    EXPECT_EQ(aside, 1);
    p.SetInt("orvik_bestTime", 5);
    EXPECT_TRUE(p.Save());
  }
}

TEST_F(PrefsTest, ASaveInterruptedBeforeTheRenameLeavesThePreviousStore) {
  {
    Prefs p;
    p.Open(file);
    p.SetInt("orvik_bestTime", 90);
    ASSERT_TRUE(p.Save());
    p.SetInt("orvik_bestTime", 80);
    // Writes the new values beside the store without the final rename, so 80 exists only in the
    // temporary and the reopened store must still give 90.
    ASSERT_TRUE(p.WriteTemporary());  // the process dies here
  }
  Prefs q;
  ASSERT_TRUE(q.Open(file));
  EXPECT_EQ(q.GetInt("orvik_bestTime"), 90);
  q.SetInt("orvik_playClicked", 1);
  ASSERT_TRUE(q.Save());  // the stale temporary is simply replaced
  Prefs r;
  r.Open(file);
  EXPECT_EQ(r.GetInt("orvik_playClicked"), 1);
  EXPECT_FALSE(fs::exists(file + ".tmp"));
}

}  // namespace
}  // namespace nl
