/*
 * Logs a few events to a temporary file and checks them both in memory and as parsed JSON lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"

namespace nl {
namespace {

TEST(AnalyticsTest, EachEventIsOneJsonLineAndStaysReadableInMemory) {
  // The process id keeps parallel test runs apart. The folder is removed first, so the log has to
  // create it.
  auto file = std::filesystem::temp_directory_path() / ("nl-analytics-" + std::to_string(::getpid())) / "events.jsonl";
  std::filesystem::remove_all(file.parent_path());
  Scene scene;
  Analytics analytics(file.string());
  analytics.LogEvent(scene, "level_start", {{"level", "1"}});
  analytics.LogEvent(scene, "level_complete", {{"level", "1"}});
  analytics.LogEvent(scene, "level_start", {{"level", "1"}});
  EXPECT_EQ(analytics.CountOf("level_start"), 2u);
  // The log is still open here, so every event must reach the file when it is logged, not when the
  // object is destroyed.
  std::ifstream in(file);
  std::string line;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]["event"], "level_complete");
  EXPECT_EQ(lines[1]["params"]["level"], "1");
  std::filesystem::remove_all(file.parent_path());
}

}  // namespace
}  // namespace nl
