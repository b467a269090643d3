// The outside links: which addresses may be handed to the platform, how a links file is read, and the
// game's own file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/platform/null/NullPlatform.h"
#include "game/common/Links.h"

namespace nl::game {
namespace {

TEST(Links, OnlyAbsoluteWebAddressesAreUsable) {
  struct Case {
    const char* address;
    bool usable;
  };
  for (const Case& c : {Case{"", false},
                        Case{"javascript:alert(1)", false},
                        Case{"JavaScript://example.com/%0Aalert(1)", false},
                        Case{"file:///etc/passwd", false},
                        Case{"data:text/html,hi", false},
                        Case{"ftp://example.com/game", false},
                        Case{"privacy.html", false},
                        Case{"/nightlatch/privacy.html", false},
                        Case{"//example.com/privacy.html", false},
                        Case{"https://", false},
                        Case{"https:///privacy.html", false},
                        Case{"https://user:secret@example.com/", false},
                        Case{"https://exa mple.com/", false},
                        Case{" https://example.com/", false},
                        Case{"https://example.com/\n", false},
                        Case{"https://example.com/\"onclick", false},
                        Case{"https://example.com/a\\b", false},
                        Case{"https://exämple.com/", false},
                        Case{"http://example.com/privacy.html", true},
                        Case{"https://example.com", true},
                        Case{"https://store.example/apps/orvik.nimbrel?hl=en#top", true},
                        Case{"HTTPS://Example.com:8443/Privacy", true}})
    EXPECT_EQ(links::UsableAddress(c.address), c.usable) << "\"" << c.address << "\"";
  EXPECT_FALSE(links::UsableAddress("https://example.com/" + std::string(3000, 'a')));
}

TEST(Links, AFileKeepsTheUsableAddressesAndNamesTheRest) {
  auto parsed = links::ParseLinks(R"({"appUrl": "https://store.example/a", "fbLink": "", "twitterLink": "file:///x",
                                      "privacyPolicyLink": 7})",
                                  "links.json");
  ASSERT_TRUE(std::holds_alternative<links::LinkTable>(parsed)) << std::get<std::string>(parsed);
  const links::LinkTable& t = std::get<links::LinkTable>(parsed);
  EXPECT_EQ(t.addresses.size(), 1u);
  EXPECT_EQ(t.addresses.at("appUrl"), "https://store.example/a");
  EXPECT_EQ(t.rejected.count("fbLink"), 0u);  // empty: simply absent
  EXPECT_EQ(t.rejected.count("twitterLink"), 1u);
  EXPECT_EQ(t.rejected.count("privacyPolicyLink"), 1u);

  for (const char* bad : {"{", "[]", "\"https://example.com\""}) {
    auto result = links::ParseLinks(bad, "links.json");
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << bad;
    EXPECT_NE(std::get<std::string>(result).find("links.json"), std::string::npos) << bad;
  }
}

TEST(Links, TheGamesFileHasEveryStoreAndPolicyLinkAndOpensOnlyThose) {
  for (const char* name : {"privacyPolicyLink", "appUrl", "nimbrelUrl", "ostwickUrl", "calvaneUrl", "periwenUrl",
                           "solvaryUrl"}) {
    auto address = links::Address(name);
    ASSERT_TRUE(address.has_value()) << name;
    EXPECT_EQ(address->rfind("https://", 0), 0u) << name;
  }
  EXPECT_FALSE(links::Address("fbLink").has_value());
  EXPECT_FALSE(links::Address("noSuchLink").has_value());

  Scene scene;
  auto& platform = static_cast<NullPlatform&>(scene.AddSubsystem(std::make_unique<NullPlatform>()));
  EXPECT_TRUE(links::Open(scene, "appUrl"));
  EXPECT_FALSE(links::Open(scene, "fbLink"));
  EXPECT_FALSE(links::Open(scene, "https://example.com/"));  // a name, never an address
  platform.SetOpenUrlResult(false);
  EXPECT_FALSE(links::Open(scene, "nimbrelUrl"));
  EXPECT_EQ(platform.OpenedUrls(), (std::vector<std::string>{*links::Address("appUrl"), *links::Address("nimbrelUrl")}));
}

}  // namespace
}  // namespace nl::game
