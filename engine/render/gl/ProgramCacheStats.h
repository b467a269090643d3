// What the program cache did at start-up (read by tests and the launch benchmark).
#pragma once

namespace nl {

struct ProgramCacheStats {
  int compiled = 0;  // programs compiled and linked from source
  int loaded = 0;    // programs taken from the cache
  int written = 0;   // cache files (re)written
  int rejected = 0;  // cache files present but unusable (other key, damaged, refused by the driver)
};

}  // namespace nl
