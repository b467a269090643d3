#include "game/common/Links.h"

namespace nl::game::links {

std::optional<std::string> Address(std::string_view name) { return std::nullopt; }

bool Open(Scene& scene, std::string_view name) { return false; }

}  // namespace nl::game::links
