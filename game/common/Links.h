// The game's outside addresses (store page, privacy policy, More Games entries), read from one data file
// of the game, assets/links.json, never built from other input. Only http and https addresses are handed
// to the platform; a link left empty or unsafe is treated as absent, so its button can be hidden.
// Main thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace nl {
class Scene;
}

namespace nl::game::links {

// The address stored under `name`, when it is a usable http or https address; nothing otherwise.
std::optional<std::string> Address(std::string_view name);
// Opens the address stored under `name` through the platform. False when there is no usable address or
// the platform could not open it.
bool Open(Scene& scene, std::string_view name);

// Whether `address` is an absolute http or https address with a host, made only of printable ASCII
// without spaces, quotes, angle brackets or backslashes (so no other scheme, no relative path, nothing a
// shell or the browser's address bar could read as more than one address).
bool UsableAddress(std::string_view address);
// A links file: a JSON object of names to address strings. The result keeps the usable addresses; an
// entry that is empty is absent, as is one that is not usable (reported in `rejected`). Text that is not
// such an object gives an error message.
struct LinkTable {
  std::map<std::string, std::string, std::less<>> addresses;
  std::map<std::string, std::string, std::less<>> rejected;  // name to the reason
};
std::variant<LinkTable, std::string> ParseLinks(std::string_view json, std::string_view file);

}  // namespace nl::game::links
