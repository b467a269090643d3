// Usage analytics. The game reports a handful of events by its own names (a level started, a level
// completed); on desktop
// each event becomes one JSON line in a file in the preference folder, and every event is also kept in
// memory so tests can read what was sent. Phones plug their own provider in behind the same class by
// overriding Send(). Main thread only; nothing comes back to the game.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Subsystem.h"

namespace nl {

class Scene;

struct AnalyticsEvent {
  std::string name;
  std::vector<std::pair<std::string, std::string>> params;  // values as text
  float time = 0;                                            // game clock, seconds
};

class Analytics : public Subsystem {
 public:
  // `file` empty: memory only (tests, headless runs without a preference folder).
  explicit Analytics(std::string file = {}) : file_(std::move(file)) {}

  void LogEvent(Scene& scene, std::string name, std::vector<std::pair<std::string, std::string>> params = {});
  const std::vector<AnalyticsEvent>& Events() const { return events_; }
  size_t CountOf(std::string_view name) const;

 protected:
  virtual void Send(const AnalyticsEvent& e);

 private:
  std::string file_;
  std::vector<AnalyticsEvent> events_;
};

}  // namespace nl
