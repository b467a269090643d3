// The browser build links its strtod through here (-Wl,--wrap=strtod in web/WebLink.cmake): the JSON
// reader and every other caller get the exact short path first, the C library's own reading otherwise.
#ifdef __EMSCRIPTEN__
#include "engine/core/ShortDecimal.h"

extern "C" double __real_strtod(const char* s, char** end);

extern "C" double __wrap_strtod(const char* s, char** end) {
  double value = 0;
  const char* stop = nullptr;
  if (s && nl::ParseShortDecimal(s, value, stop)) {
    if (end) *end = const_cast<char*>(stop);
    return value;
  }
  return __real_strtod(s, end);
}
#endif
