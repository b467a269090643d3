// Every fixed label that a language switch rewrites fits the widget the house gives it, in every
// language, measured with the game's own font as it is drawn (wrapping and shrinking included).
#include <gtest/gtest.h>

#include <sstream>

#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/text/GameplayTranslate.h"
#include "tests/support/GameFixture.h"

namespace nl::game {
namespace {

class LabelFit : public nl::test::GameFixture {};

std::string Describe(const nl::Text& t) {
  std::ostringstream s;
  Vec2 need = t.PreferredSize();
  UiLayout l = LayoutOf(t.Object());
  s << "\"" << t.text << "\" needs " << need.x << " x " << need.y << " at size " << t.fontSize << " (drawn at "
    << t.FittedFontSize() << "), widget is " << l.rect.width << " x " << l.rect.height
    << (t.wrap ? ", wraps" : "") << (t.bestFit ? ", shrinks" : "");
  return s.str();
}

TEST_F(LabelFit, EveryFixedLabelFitsItsWidgetInEveryLanguage) {
  Boot(AssetsDir() + "/levels/house.json");
  Frames(1);
  ASSERT_TRUE(FontsOf(GetScene()).Available()) << FontsOf(GetScene()).Error();
  SceneObject& internal = Obj("Internal");
  GameplayTranslate* found = internal.GetComponent<GameplayTranslate>();
  GameplayTranslate& translate = found ? *found : internal.AddComponent<GameplayTranslate>();
  const TextCatalogue& cat = GameplayTranslate::Catalogue();
  for (const CatalogueLanguage& language : cat.Languages()) {
    translate.SetLanguage(language.code);
    for (const CatalogueLabel& label : cat.Labels()) {
      SceneObject* object = GetScene().Find(label.object);
      if (!object) {
        EXPECT_TRUE(label.optional) << "the house has no " << label.object;
        continue;
      }
      const nl::Text* text = object->GetComponent<nl::Text>();
      ASSERT_NE(text, nullptr) << label.object << " has no text widget";
      EXPECT_TRUE(text->Fits()) << label.object << " in " << language.name << ": " << Describe(*text);
    }
  }
}

// The texts the menu's dialogs write themselves (not through the label table) fit as well: every
// difficulty description in every language, the longest quality line, the version line and the five
// More Games titles.
TEST_F(LabelFit, TextsTheDialogsWriteFitTheirWidgets) {
  Boot(AssetsDir() + "/levels/house.json");
  Frames(1);
  ASSERT_TRUE(FontsOf(GetScene()).Available()) << FontsOf(GetScene()).Error();
  auto fits = [&](const std::string& object, const std::string& value, const std::string& what) {
    nl::Text* text = Obj(object).GetComponent<nl::Text>();
    ASSERT_NE(text, nullptr) << object;
    text->SetText(value);
    EXPECT_TRUE(text->Fits()) << object << " with " << what << ": " << Describe(*text);
  };
  const TextCatalogue& cat = GameplayTranslate::Catalogue();
  for (size_t l = 0; l < cat.Languages().size(); ++l)
    for (const char* key : {"practiseDescription", "easyDescription", "mediumDescription", "hardDescription"})
      fits("DifficultyDescriptionText", cat.Value(*cat.KeyIndex(key), l),
           std::string(key) + " in " + cat.Languages()[l].name);
  fits("TextQuality", "Quality: Fantastic", "the longest level name");
  fits("TextAppVersion", "Nightlatch 10.10.10", "a long version");
  for (const char* title : {"TextNimbrel", "TextOstwick", "TextCalvane", "TextPeriwen", "TextSolvary"})
    fits(title, Obj(title).GetComponent<nl::Text>()->text, "its own title");
}

}  // namespace
}  // namespace nl::game
