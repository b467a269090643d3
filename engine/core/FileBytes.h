// A whole file's bytes in one read. Streams read a file a few kilobytes a call, or a character at a time
// through a stream iterator; in the browser each call crosses over to the page's file system.
#pragma once

#include <optional>
#include <string>

namespace nl {

// Nothing when the file cannot be opened or a read fails.
std::optional<std::string> ReadFileBytes(const std::string& path);

}  // namespace nl
