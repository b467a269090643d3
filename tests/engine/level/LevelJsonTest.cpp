// Big level files are parsed in pieces: the document and every message must be exactly those of a
// whole parse, whatever the text holds (brackets and quotes inside strings, escapes, mistakes in any
// piece, shapes the splitter does not expect).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/JsonRead.h"
#include "engine/level/LevelJson.h"

namespace nl::test {
namespace {

// A level file of about `bytes`, in the generator's compact form: one object a line, with strings that
// hold brackets, commas, quotes, escapes and non-ASCII text.
std::string BigLevel(size_t bytes) {
  std::string text = R"({"layers": {"8": "Interactive"}, "objects":[)" "\n";
  for (int i = 0; text.size() < bytes; ++i) {
    if (i) text += ",\n";
    text += R"({"name":"Obj)" + std::to_string(i) + R"( [a, {b}] \"q\" \\ é","position":[)" + std::to_string(i % 7) +
            R"(,0.5,-1e-3],"components":{"Probe":{"weights":[1,2,3],"label":"x, ] } [ {"}},"children":[{"name":"C"}]})";
  }
  return text + "\n], \"patches\": {}}\n";
}

void ExpectSameAsWholeParse(const std::string& text) {
  Json whole, pieces;
  const auto wholeError = ParseJson(text, "big.json", whole);
  const auto piecesError = ParseLevelJson(text, "big.json", pieces);
  EXPECT_EQ(piecesError, wholeError);
  EXPECT_TRUE(pieces == whole);
}

TEST(LevelJsonTest, ABigFileParsesToTheWholeParsesDocument) {
  const std::string text = BigLevel(600 * 1024);
  ExpectSameAsWholeParse(text);
  Json doc;
  ASSERT_EQ(ParseLevelJson(text, "big.json", doc), std::nullopt);
  EXPECT_GT(doc["objects"].size(), 1000u);
  EXPECT_EQ(doc["objects"].back()["children"][0]["name"], "C");

  // The house's own files, as the game reads them.
  for (const char* file : {"assets/levels/house/building.json", "assets/levels/house/furniture.json",
                           "assets/ui/menu.json"}) {
    SCOPED_TRACE(file);
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in);
    ExpectSameAsWholeParse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
}

TEST(LevelJsonTest, AMistakeAnywhereGivesTheWholeParsesMessage) {
  const std::string big = BigLevel(300 * 1024);
  const size_t middle = big.find("{\"name\":\"Obj", big.size() / 2);
  const size_t last = big.rfind("{\"name\":\"Obj");
  ASSERT_NE(middle, std::string::npos);
  auto at = [&](size_t pos, size_t erase, const std::string& insert) {
    std::string t = big;
    t.replace(pos, erase, insert);
    return t;
  };
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"a comma missing between objects", at(middle - 2, 1, "")},
      {"a comma after the last object", at(big.rfind(']'), 0, ",")},
      {"two commas", at(middle - 2, 0, ",")},
      {"a bad token inside an object", at(middle + 1, 0, "nope,")},
      {"a number beyond double range", at(middle + 1, 0, "\"n\":1e999,")},
      {"a bad escape", at(middle + 9, 0, "\\q")},
      {"bad UTF-8", at(middle + 9, 0, "\xff")},
      {"an unterminated string in the last object", at(last + 9, std::string::npos, "")},
      {"text after the document", big + "{}"},
      {"a mistake outside the objects", at(big.find("\"patches\""), 0, "\"bad\" ")},
      {"nesting too deep in one object", at(middle + 1, 0, "\"d\":" + std::string(200, '[') + std::string(200, ']') + ",")},
      {"\"objects\" twice", at(big.find("\"patches\""), 0, "\"objects\": [1, 2], ")},
      {"an escaped key", at(big.find("\"patches\""), 0, "\"obj\\u0065cts\": [], ")},
      {"objects not in an array", at(big.find("\"objects\":[") + 10, 0, "{\"a\":")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectSameAsWholeParse(c.text);
  }
}

}  // namespace
}  // namespace nl::test
