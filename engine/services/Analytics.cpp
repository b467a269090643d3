/*
 * Stamps each event with the game clock, passes it to Send, then keeps it in the list that CountOf
 * scans; Send here appends one JSON line per event to a file.
 */
#include "engine/services/Analytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"

namespace nl {

void Analytics::LogEvent(Scene& scene, std::string name, std::vector<std::pair<std::string, std::string>> params) {
  AnalyticsEvent e{std::move(name), std::move(params), static_cast<float>(scene.GetClock().Now())};
  // Send reads the event by reference, so it has to run before the move below empties it.
  Send(e);
  events_.push_back(std::move(e));
}

size_t Analytics::CountOf(std::string_view name) const {
  size_t n = 0;
  for (auto& e : events_) n += e.name == name;
  return n;
}

void Analytics::Send(const AnalyticsEvent& e) {
  if (file_.empty()) return;
  nlohmann::json line = {{"event", e.name}, {"time", e.time}};
  for (auto& [k, v] : e.params) line["params"][k] = v;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
  std::ofstream out(file_, std::ios::app);
  out << line.dump() << "\n";  // analytics must never stop the game: a failed write is dropped
}

}  // namespace nl
