/*
 * Turns the built-in JSON of link names into a table of checked addresses, then looks names up in
 * it and hands the result to the platform. The table is parsed on the first lookup and kept for
 * the rest of the run. Parsing puts each non-empty string through UsableAddress, so Open needs no
 * check of its own; a refused entry is reported on stderr once and is then simply absent.
 */
#include "game/common/Links.h"

#include "engine/core/JsonRead.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace nl::game::detail {
extern const unsigned char kBuiltInLinks[];
extern const std::size_t kBuiltInLinksSize;
}  // namespace nl::game::detail

namespace nl::game::links {

namespace {

constexpr std::size_t kMaxAddress = 2048;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The colon lets a port through, as in "host:8080"; square brackets are not in the set, so a
// bracketed IPv6 host is refused.
bool HostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == ':';
}

// The links baked into the game at build time from assets/links.json.
const LinkTable& BuiltIn() {
  static const LinkTable table = [] {
    std::string_view data(reinterpret_cast<const char*>(detail::kBuiltInLinks), detail::kBuiltInLinksSize);
    auto parsed = ParseLinks(data, "links.json");
    if (auto* error = std::get_if<std::string>(&parsed)) {
      std::fprintf(stderr, "links: %s; every link is hidden\n", error->c_str());
      return LinkTable{};
    }
    LinkTable t = std::get<LinkTable>(std::move(parsed));
    for (const auto& [name, why] : t.rejected) std::fprintf(stderr, "links: \"%s\" %s; its button is hidden\n",
                                                            name.c_str(), why.c_str());
    return t;
  }();
  return table;
}

}  // namespace

bool UsableAddress(std::string_view a) {
  if (a.empty() || a.size() > kMaxAddress) return false;
  for (char c : a) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '`')
      return false;
  }
  std::string_view rest;
  if (StartsWithNoCase(a, "https://")) rest = a.substr(8);
  else if (StartsWithNoCase(a, "http://")) rest = a.substr(7);
  else return false;
  const std::size_t end = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, end);
  if (host.empty() || host.front() == '.' || host.front() == ':' || host.front() == '-') return false;
  for (char c : host)
    if (!HostChar(c)) return false;  // no user name or password before an '@'
  return true;
}

std::variant<LinkTable, std::string> ParseLinks(std::string_view json, std::string_view file) {
  nlohmann::json doc;
  if (auto err = ParseJson(json, std::string(file), doc)) return *err;
  if (!doc.is_object()) return std::string(file) + ": expected an object of link names to addresses";
  LinkTable table;
  for (const auto& [name, value] : doc.items()) {
    if (!value.is_string()) {
      table.rejected[name] = "is not a string";
      continue;
    }
    const std::string& address = value.get_ref<const std::string&>();
    // Goes in neither map, so BuiltIn prints nothing for it, unlike a rejected entry.
    if (address.empty()) continue;
    if (UsableAddress(address)) table.addresses[name] = address;
    else table.rejected[name] = "is not an http or https address";
  }
  return table;
}

std::optional<std::string> Address(std::string_view name) {
  const LinkTable& table = BuiltIn();
  // The map's std::less<> lets a string_view be searched for without building a std::string.
  auto it = table.addresses.find(name);
  if (it == table.addresses.end()) return std::nullopt;
  return it->second;
}

bool Open(Scene& scene, std::string_view name) {
  const std::optional<std::string> address = Address(name);
  Platform* platform = scene.Get<Platform>();
  // The order matters: the address and the platform are tested before either is dereferenced.
  return address && platform && platform->OpenURL(*address);
}

}  // namespace nl::game::links
