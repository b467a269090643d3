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

}  // namespace
}  // namespace nl::game
