// Parsing level files: ParseJson (engine/core/JsonRead.h) with the big files' objects parsed in pieces
// on worker threads. Same document, same messages.
#pragma once

#include <optional>
#include <string>

#include "engine/core/ComponentRegistry.h"

namespace nl {

// The browser build has no threads: there every file is read and parsed when the load reaches it, whole.
#ifdef __EMSCRIPTEN__
inline constexpr bool kLevelThreads = false;
#else
inline constexpr bool kLevelThreads = true;
#endif

// Parses `text` (named `file` in messages) into `out`: exactly what ParseJson gives, document or message.
std::optional<std::string> ParseLevelJson(const std::string& text, const std::string& file, Json& out);

}  // namespace nl
