// Where the program's data files are. Every reader (levels, materials, sounds, animation controllers)
// asks here, so they all read the same tree whatever folder the program was started in:
//   1. $NIGHTLATCH_ASSETS, when set;
//   2. beside the executable or above it: <dir>/share/<program>/assets (an installed tree: bin/ and
//      share/ under one prefix) or <dir>/assets, for the executable's folder and up to six parents (a
//      build folder inside the source tree, or one that links its assets in);
//   3. ./assets.
// The answer is worked out once per process; the path is absolute unless nothing was found.
#pragma once

#include <string>
#include <string_view>

namespace nl {

const std::string& AssetsDir();

// `relative` below the assets folder, e.g. AssetPath("audio/clips.json").
std::string AssetPath(std::string_view relative);

}  // namespace nl
