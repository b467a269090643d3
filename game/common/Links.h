// The game's outside addresses (store page, privacy policy, More Games entries), read from one data file
// of the game, assets/links.json, never built from other input. Only http and https addresses are handed
// to the platform; a link left empty or unsafe is treated as absent, so its button can be hidden.
// Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nl {
class Scene;
}

namespace nl::game::links {

// The address stored under `name`, when it is a usable http or https address; nothing otherwise.
std::optional<std::string> Address(std::string_view name);
// Opens the address stored under `name` through the platform. False when there is no usable address or
// the platform could not open it.
bool Open(Scene& scene, std::string_view name);

}  // namespace nl::game::links
