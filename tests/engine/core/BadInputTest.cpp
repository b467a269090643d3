// Outside data that once crashed the game or lost a player's data: numbers beyond range, deep nesting,
// bad preference entries, interrupted saves, and a clock run for days.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Prefs.h"
#include "game/common/StoredKeys.h"

namespace nl::test {
namespace {

namespace fs = std::filesystem;

TEST(JsonRead, NumbersBeyondRangeAndDeepNestingAreMessagesNotCrashes) {
  nlohmann::json j;
  auto err = ParseJson("{\"a\": [1e999]}", "level.json", j);
  ASSERT_TRUE(err);
  EXPECT_EQ(err->rfind("level.json: not valid JSON", 0), 0u) << *err;
  // 30,000 levels deep: parsing, describing and destroying this overflowed the stack.
  std::string deep = "{\"a\":\n" + std::string(30000, '[') + std::string(30000, ']') + "}";
  err = ParseJson(deep, "level.json", j);
  ASSERT_TRUE(err);
  EXPECT_EQ(*err, "level.json: line 2: expected nesting at most 128 deep, got deeper nesting");
  // Brackets in strings are text, not nesting.
  EXPECT_FALSE(ParseJson("[\"" + std::string(500, '[') + "\"]", "f.json", j));
  // A message shows a deep value only as far as it needs.
  nlohmann::json v = 1;
  for (int i = 0; i < 100000; ++i) v = nlohmann::json::array({std::move(v)});
  EXPECT_LE(DescribeJson(v).size(), 60u);
}

TEST(JsonRead, FieldsRefuseNumbersTheyCannotHold) {
  struct Case {
    const char* json;
    const char* expected;
  };
  for (const Case& c : {Case{"1e39", "a finite number within float range"}, Case{"\"x\"", "a number"}}) {
    float f = 0;
    try {
      FieldTraits<float>::Read(nlohmann::json::parse(c.json), f);
      ADD_FAILURE() << c.json;
    } catch (const FieldError& e) {
      EXPECT_EQ(e.expected, c.expected) << c.json;
    }
  }
  for (const char* json : {"4294967296", "-3000000000", "1e10", "2.5"}) {
    int i = 0;
    EXPECT_THROW(FieldTraits<int>::Read(nlohmann::json::parse(json), i), FieldError) << json;
  }
  Vec3 p;
  try {
    FieldTraits<Vec3>::Read(nlohmann::json::parse("[0, 1e300, 0]"), p);
    ADD_FAILURE();
  } catch (const FieldError& e) {
    EXPECT_EQ(e.subPath, "/1");
  }
}

// 10^7 frames of 1/60 s, 46 game-hours: a float sum ran 3 % slow and then stopped.
TEST(ClockTest, TenMillionFramesKeepTimeToAMicrosecond) {
  Clock clock;
  const int frames = 10'000'000;
  for (int i = 0; i <= frames; ++i) clock.BeginFrame(1.0 / 60.0);
  EXPECT_NEAR(clock.Now(), frames / 60.0, 1e-6);
  clock.BeginFrame(std::nan(""));  // a broken timer adds nothing
  EXPECT_NEAR(clock.Now(), frames / 60.0, 1e-6);
}

class PrefsRepairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nl-prefs-repair-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "prefs.json").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& text) { std::ofstream(file) << text; }
  nlohmann::json OnDisk() {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
  }
  fs::path dir;
  std::string file;
};

// Every other key, as a player's store holds them.
const char* kGood = R"("int": {"orvik_bestTime": 169, "zent2_goldAll": 40, "orvik_trapCount": 2},
                      "string": {"orvik_language": "de"})";

TEST_F(PrefsRepairTest, AKnownKeyOfTheWrongTypeOrOutOfRangeFallsBackAloneAndIsWrittenBack) {
  // Each known key in turn, with each wrong type and, for numbers, each side of its range.
  for (const PrefsKey& k : game::StoredPrefsKeys()) {
    std::vector<std::pair<std::string, std::string>> bad;  // section, JSON value
    if (k.type != PrefsKey::Type::String) bad.push_back({"string", "\"3\""});
    if (k.type != PrefsKey::Type::Int) bad.push_back({"int", "1"});
    if (k.type != PrefsKey::Type::Float) bad.push_back({"float", "0.5"});
    if (k.type == PrefsKey::Type::Int) bad.push_back({"int", "4294967296"});
    if (k.type == PrefsKey::Type::Float) bad.push_back({"float", "1e39"});
    if (k.type != PrefsKey::Type::String && std::isfinite(k.min) && k.min > -1e9)
      bad.push_back({k.type == PrefsKey::Type::Int ? "int" : "float", k.type == PrefsKey::Type::Int
                                                                          ? std::to_string(static_cast<long long>(k.min) - 1)
                                                                          : std::to_string(k.min / 2)});
    if (k.type != PrefsKey::Type::String && k.max < 2e9)
      bad.push_back({k.type == PrefsKey::Type::Int ? "int" : "float", std::to_string(static_cast<long long>(k.max) + 1)});
    for (auto& [section, value] : bad) {
      if (k.key == "orvik_bestTime" || k.key == "zent2_goldAll" || k.key == "orvik_trapCount" || k.key == "orvik_language")
        continue;  // those are the witnesses below
      SCOPED_TRACE(k.key + " = " + value + " under " + section);
      // One document with the bad entry in its section, next to the good ones.
      nlohmann::json doc = nlohmann::json::parse("{" + std::string(kGood) + "}");
      doc[section][k.key] = nlohmann::json::parse(value);
      Write(doc.dump());
      Prefs p;
      p.Declare(game::StoredPrefsKeys());
      testing::internal::CaptureStderr();
      EXPECT_FALSE(p.Open(file));
      std::string err = testing::internal::GetCapturedStderr();
      EXPECT_NE(err.find("/" + section + "/" + k.key + ": expected "), std::string::npos) << err;
      EXPECT_FALSE(p.HasKey(k.key));  // reads as absent: the key's default
      EXPECT_EQ(p.GetInt("orvik_bestTime"), 169);
      EXPECT_EQ(p.GetInt("zent2_goldAll"), 40);
      EXPECT_EQ(p.GetInt("orvik_trapCount"), 2);
      EXPECT_EQ(p.GetString("orvik_language"), "de");
      nlohmann::json disk = OnDisk();  // written back without the bad entry
      EXPECT_FALSE(disk[section].contains(k.key)) << disk.dump();
      EXPECT_EQ(disk["int"]["orvik_bestTime"], 169);
      EXPECT_FALSE(fs::exists(file + ".corrupt-x"));
    }
  }
}

TEST_F(PrefsRepairTest, ValuesThatCannotBeStoredFaithfullyAreRefusedAtWriteTime) {
  Prefs p;
  p.Declare(game::StoredPrefsKeys());
  p.Open(file);
  p.SetFloat("orvik_sensitivity", 0.8f);
  p.SetInt("orvik_bestTime", 120);
  testing::internal::CaptureStderr();
  p.SetFloat("orvik_sensitivity", INFINITY);  // JSON has no infinity: it was saved as null
  p.SetFloat("someFloat", NAN);
  p.SetString("orvik_difficulty", "hard");
  p.SetInt("orvik_difficulty", 7);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("refused to store inf under \"orvik_sensitivity\": expected a finite number"), std::string::npos) << err;
  EXPECT_NE(err.find("under \"orvik_difficulty\": expected an integer from 0 to 3"), std::string::npos) << err;
  EXPECT_FLOAT_EQ(p.GetFloat("orvik_sensitivity"), 0.8f);
  EXPECT_FALSE(p.HasKey("someFloat"));
  EXPECT_FALSE(p.HasKey("orvik_difficulty"));
  ASSERT_TRUE(p.Save());
  Prefs q;
  q.Declare(game::StoredPrefsKeys());
  EXPECT_TRUE(q.Open(file));  // the next launch finds nothing damaged
  EXPECT_FLOAT_EQ(q.GetFloat("orvik_sensitivity"), 0.8f);
  EXPECT_EQ(q.GetInt("orvik_bestTime"), 120);
}

TEST_F(PrefsRepairTest, EntriesNoTypeCanHoldAreDroppedAndTheRestKept) {
  // A float beyond float range, an integer beyond int range, a null, a list: once each of these
  // made the whole store count as damaged and reset every key.
  Write(R"({"float": {"orvik_sensitivity": 1e300, "gamma": 1.5}, "int": {"orvik_bestTime": 90,
            "zent2_goldAll": 99999999999, "traps": null}, "string": {"name": ["x"], "orvik_language": "fr"},
            "extra": 1})");
  Prefs p;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(p.Open(file));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("/float/orvik_sensitivity: expected a finite number within float range, got 1e+300"), std::string::npos)
      << err;
  EXPECT_NE(err.find("/int/zent2_goldAll: expected an integer within int range, got 99999999999"), std::string::npos);
  EXPECT_EQ(p.Problems().size(), 5u);
  EXPECT_FLOAT_EQ(p.GetFloat("gamma"), 1.5f);
  EXPECT_EQ(p.GetInt("orvik_bestTime"), 90);
  EXPECT_EQ(p.GetString("orvik_language"), "fr");
  EXPECT_FALSE(p.HasKey("zent2_goldAll"));
  EXPECT_EQ(OnDisk()["int"]["orvik_bestTime"], 90);
}

TEST_F(PrefsRepairTest, AFolderThatCannotBeWrittenSaysWhy) {
  Prefs p;
  p.Open((dir / "file-not-folder" / "prefs.json").string());
  std::ofstream(dir / "file-not-folder") << "x";
  p.SetInt("orvik_bestTime", 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(p.Save());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Not a directory"), std::string::npos) << err;
}

// A save killed at any moment leaves the old values or the new ones, never neither.
TEST_F(PrefsRepairTest, ASaveKilledAtRandomPointsLeavesOldOrNewValues) {
  auto store = [&](int generation) {
    Prefs p;
    p.Open(file);
    for (int k = 0; k < 200; ++k) p.SetInt("key" + std::to_string(k), generation);
    p.SetString("padding", std::string(4000, static_cast<char>('a' + generation % 26)));
    return p;
  };
  {
    Prefs first = store(0);
    ASSERT_TRUE(first.Save());
  }
  std::mt19937 rng(19);
  int killedMidway = 0, prev = 0;
  for (int round = 1; round <= 200; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Prefs p = store(round);
      for (;;) p.Save();  // saves the same new values again and again until killed
    }
    ::usleep(std::uniform_int_distribution<int>(0, 3000)(rng));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    Prefs seen;
    testing::internal::CaptureStderr();
    bool clean = seen.Open(file);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(clean) << "round " << round << ": " << err;
    const int gen = seen.GetInt("key0");
    for (int k = 0; k < 200; ++k) ASSERT_EQ(seen.GetInt("key" + std::to_string(k)), gen) << "round " << round;
    ASSERT_EQ(seen.GetString("padding"), std::string(4000, static_cast<char>('a' + gen % 26)));
    ASSERT_TRUE(gen == prev || gen == round) << "round " << round << " found generation " << gen;
    killedMidway += gen == prev;
    prev = gen;
  }
  // Most kills land inside a save (the child does nothing else), some after its first commit.
  EXPECT_GT(killedMidway, 0);
}

}  // namespace
}  // namespace nl::test
