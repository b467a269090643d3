// How long a launch takes to show something. With $NIGHTLATCH_LAUNCH_MARKS set to anything but "" or
// "0" (or after EnableLaunchMarks), each named moment of the start is printed once on stderr:
//   nightlatch: first frame at 41.7 ms (clock 1766650000123.456 ms)
// counted from the program's start (natively the first static initialiser, after the system loader;
// in a browser the page's navigation), with the wall clock so a script that started the program can
// count from its own start instead (bench/game/launch.sh). In a browser every mark also reaches the
// page (Module.nlLaunchMark(name, ms)), printed or not.
#pragma once

#include <string>

namespace nl {

bool LaunchMarksEnabled();
void EnableLaunchMarks();
// Milliseconds since the program started.
double MsSinceLaunch();
// Records the moment `what` (e.g. "first frame"); later marks of the same name are ignored.
// Returns true when this call recorded it.
bool MarkLaunch(const std::string& what);
// True once `what` was marked.
bool LaunchMarked(const std::string& what);

}  // namespace nl
