// Switching languages on a scene with every fixed label and the language dialog: what is copied, what
// is stored, which labels are rewritten and when, and the dialog's widgets and open flag.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/text/GameplayTranslate.h"
#include "game/text/TextModule.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/LanguageDialog.h"

namespace nl::game {
namespace {

// Stands in for the menus' controller, which owns the dialog's open flag.
class MenuFlagStandIn : public ComponentOf<MenuFlagStandIn> {
 public:
  bool languageDialogActive = false;
};

// The catalogue's own codes, not all of them the usual ones: it has "pr", "jp" and "kr", while
// "pt", "ja" and "ko" count as unknown.
const std::vector<std::string> kCodes = {"en", "ru", "es", "pr", "de", "fr", "it", "jp", "kr"};

// Builds by hand the parts of the house that translation touches: the Internal object with its
// components, every catalogue label, and the dialog with its buttons. SetUp does not run the
// starts, so a test can store a language first and then call RunStarts to see it applied.
class Languages : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTextModule(registry);
    // Registered under the name MenuManager because the dialog code cannot know this test's class
    // and can reach the flag only by component and field name.
    registry.Register<MenuFlagStandIn>("MenuManager", [](ClassBuilder<MenuFlagStandIn>& b) {
      b.Field("languageDialogActive", &MenuFlagStandIn::languageDialogActive);
    });
    registry.Register<GameplayControls>("GameplayControls", &GameplayControls::Describe);
    scene.SetRegistry(&registry);
    SceneObject& internal = scene.CreateObject("Internal");
    internal.SetTag("Internal");
    translate = &internal.AddComponent<GameplayTranslate>();
    menu = &internal.AddComponent<MenuFlagStandIn>();
    internal.AddComponent<GameplayControls>();
    // The placeholder matches no translation, so a label that was never written stands out.
    for (const CatalogueLabel& l : Cat().Labels()) Label(l.object, "level text");
    SceneObject& dialog = scene.CreateObject("DialogLanguage");
    // The dialog's widgets all start disabled, so finding them enabled later proves that showing
    // the dialog did it.
    dialog.AddComponent<Image>().SetEnabled(false);
    ButtonObject("ButtonLanguageNo");
    for (const CatalogueLanguage& l : Cat().Languages()) {
      ButtonObject(l.button);
      Label(l.label, l.name).SetEnabled(false);
    }
  }

  static const TextCatalogue& Cat() { return GameplayTranslate::Catalogue(); }

  nl::Text& Label(const std::string& name, const std::string& initial) {
    auto& t = scene.CreateObject(name).AddComponent<nl::Text>();
    t.SetText(initial);
    return t;
  }
  void ButtonObject(const std::string& name) {
    SceneObject& o = scene.CreateObject(name);
    o.AddComponent<Button>().SetEnabled(false);
    o.AddComponent<Image>().SetEnabled(false);
  }
  // Returns the label's text, not whether it is visible. The object must exist and have a text, as
  // neither lookup is checked.
  const std::string& Shown(const std::string& object) { return scene.Find(object)->GetComponent<nl::Text>()->text; }
  // What a level button bound to "GameplayControls.<operation>" on "Internal" does.
  void Press(const std::string& operation) {
    EventList onClick;
    onClick.Add({"Internal", "GameplayControls." + operation, Value{}});
    onClick.Invoke(scene, nullptr);
  }
  std::string Stored() { return scene.GetPrefs().GetString("orvik_language"); }
  // Reads the catalogue's value for the given language, whichever one is active.
  const std::string& In(const std::string& key, const std::string& code) { return translate->Value(key, code); }

  // Every active value and every label present shows language `code`.
  void ExpectAllIn(const std::string& code) {
    // Checks both results of a switch: the active value behind each key, then the text copied into
    // each label. Labels absent from the scene are passed over.
    for (const std::string& key : Cat().Keys()) EXPECT_EQ(translate->Text(key), In(key, code)) << key << " " << code;
    for (const CatalogueLabel& l : Cat().Labels())
      if (scene.Find(l.object)) {
        // A label holds its key as an index into Keys(), not as a name.
        EXPECT_EQ(Shown(l.object), In(Cat().Keys()[l.key], code)) << l.object << " " << code;
      }
  }

  // Declared before the scene, which keeps a pointer to it; members are destroyed in reverse
  // order, so the registry outlives the scene.
  ComponentRegistry registry;
  Scene scene;
  // Both pointers are set in SetUp and refer to components of the Internal object in the scene.
  GameplayTranslate* translate = nullptr;
  MenuFlagStandIn* menu = nullptr;
};

TEST_F(Languages, BeforeTheFirstFrameTextsAreEnglishWithDifficultyDescriptionsOneSentenceShort) {
  EXPECT_EQ(translate->Text("escapeText"), "Exit the house.");
  EXPECT_EQ(translate->Active("task5Text"), "Find gates and unlock them to escape.");
  // The built-in value lacks the last sentence of the catalogue's English, so it shows whether a
  // language has been applied yet.
  EXPECT_EQ(translate->Text("easyDescription"),
            "Ghost chasing range is small. Ghost does not hear the door opening sounds.");
  EXPECT_EQ(translate->Text("practiseDescription"), "Ghost is not at the home. Explore house without any tension.");
  EXPECT_EQ(Shown("TextQuit"), "level text");  // nothing is written before the first frame
}

TEST_F(Languages, FirstFrameAppliesTheStoredLanguage) {
  scene.GetPrefs().SetString("orvik_language", "de");
  scene.RunStarts();
  ExpectAllIn("de");
  EXPECT_EQ(Shown("TextBatterySaver"), "QUALITÄT");
  EXPECT_EQ(Stored(), "de");
}

TEST_F(Languages, FirstFrameWithNothingStoredAppliesEnglishAndStoresTheEmptyCode) {
  // The empty code is applied as English but written back unchanged, not turned into "en". That is
  // why the key must exist and yet hold an empty string.
  scene.RunStarts();
  ExpectAllIn("en");
  EXPECT_EQ(translate->Text("easyDescription"), In("easyDescription", "en"));
  EXPECT_TRUE(scene.GetPrefs().HasKey("orvik_language"));
  EXPECT_EQ(Stored(), "");
}

TEST_F(Languages, UnknownStoredCodeIsStoredBackAndLeavesTheBuiltInValues) {
  scene.GetPrefs().SetString("orvik_language", "pt");
  scene.RunStarts();
  EXPECT_EQ(Stored(), "pt");
  // Compared with the built-in values rather than with English, since the two differ in the
  // difficulty descriptions.
  for (size_t k = 0; k < Cat().Keys().size(); ++k)
    EXPECT_EQ(translate->Text(Cat().Keys()[k]), Cat().InitialActive()[k]) << Cat().Keys()[k];
  EXPECT_EQ(Shown("TextQuit"), "Quit the game?");  // the labels are still written
}

TEST_F(Languages, EachLanguageCopiesEveryKeyAndRelabelsAtOnce) {
  // Each pass starts from the previous language's texts, and no frame runs before the check, so
  // the switch itself must rewrite everything.
  for (const std::string& code : kCodes) {
    translate->SetLanguage(code);
    EXPECT_EQ(Stored(), code);
    ExpectAllIn(code);
  }
}

TEST_F(Languages, EmptyCodeAndEnAreEnglishWhileOtherCodesChangeNothingButAreStored) {
  for (const std::string& english : {std::string(""), std::string("en")}) {
    // Russian goes in first, so English texts afterwards can only come from the second call.
    translate->SetLanguage("ru");
    translate->SetLanguage(english);
    EXPECT_EQ(Stored(), english);
    ExpectAllIn("en");
  }
  translate->SetLanguage("de");
  // Codes match exactly, case included, so "EN" is unknown. The code is stored all the same, and
  // the texts stay German.
  for (const char* unknown : {"pt", "EN", "ja", "ko", "Deutsch"}) {
    translate->SetLanguage(unknown);
    EXPECT_EQ(Stored(), unknown);
    ExpectAllIn("de");
  }
}

TEST_F(Languages, MissingAgeAndConsentLabelsAreSkippedAndTheRestWritten) {
  // Removed at once, so the lookups in SetLanguage already find nothing. Only labels marked
  // optional are taken away.
  for (const CatalogueLabel& l : Cat().Labels())
    if (l.optional) scene.DestroyImmediateSilently(*scene.Find(l.object));
  translate->SetLanguage("ru");
  ExpectAllIn("ru");
  EXPECT_EQ(Shown("TextTraping"), "ДЕРЖАТЬ");
  EXPECT_EQ(scene.Find("AgeQuestion"), nullptr);
}

TEST_F(Languages, AgeAndConsentLabelsAreWrittenWhileTheyExist) {
  translate->SetLanguage("fr");
  EXPECT_EQ(Shown("ConfirmText"), "Confirmer");
  EXPECT_EQ(Shown("EuConsentNoText"), In("euConsentNoText", "fr"));
}

TEST_F(Languages, DeviceLanguageGivesTheCodeToApply) {
  translate->SetLanguage(GameplayTranslate::LanguageForDevice("German"));
  EXPECT_EQ(Stored(), "de");
  ExpectAllIn("de");
  // A device language without a translation gives "en" rather than an empty code. German was
  // applied just before, so the change to English is visible.
  translate->SetLanguage(GameplayTranslate::LanguageForDevice("Dutch"));
  EXPECT_EQ(Stored(), "en");
  ExpectAllIn("en");
}

TEST_F(Languages, UnknownKeyReadsEmpty) {
  EXPECT_EQ(translate->Text("exitTxt"), "");
  // An unknown code reads as empty with no fallback to English, whereas the empty code itself
  // means English.
  EXPECT_EQ(translate->Value("exitText", "pt"), "");
  EXPECT_EQ(translate->Value("exitText", ""), "Quit the game?");
}

TEST_F(Languages, LevelBindingsReachSetLanguage) {
  EventList onClick;
  // The binding passes the code as a string argument, the way a level's button would call the
  // operation.
  onClick.Add({"Internal", "GameplayTranslate.SetLanguage", Value(std::string("it"))});
  onClick.Invoke(scene, nullptr);
  EXPECT_EQ(Stored(), "it");
  EXPECT_EQ(Shown("TextSimple"), "MEDIA");
}

// The widgets the dialog shows: its picture, its close button and each language's button and label.
std::vector<Component*> DialogWidgets(Scene& scene) {
  // Finds every widget by name without a null check, so all the objects built in SetUp must still
  // exist.
  std::vector<Component*> out{scene.Find("DialogLanguage")->GetComponent<Image>()};
  auto button = [&](const std::string& n) {
    out.push_back(scene.Find(n)->GetComponent<Button>());
    out.push_back(scene.Find(n)->GetComponent<Image>());
  };
  button("ButtonLanguageNo");
  for (const CatalogueLanguage& l : GameplayTranslate::Catalogue().Languages()) {
    button(l.button);
    out.push_back(scene.Find(l.label)->GetComponent<nl::Text>());
  }
  return out;
}

TEST_F(Languages, DialogShowsItsWidgetsAndRaisesTheFlag) {
  ShowDialogTranslate(scene);
  for (Component* w : DialogWidgets(scene)) EXPECT_TRUE(w->Enabled()) << w->Object().Name();
  EXPECT_TRUE(menu->languageDialogActive);
  EXPECT_TRUE(LanguageDialogFlag(scene));
  HideDialogTranslate(scene);
  for (Component* w : DialogWidgets(scene)) EXPECT_FALSE(w->Enabled()) << w->Object().Name();
  EXPECT_FALSE(menu->languageDialogActive);
}

TEST_F(Languages, ChoosingKoreanClosesTheDialogClearsTheFlagAndRelabelsAtOnce) {
  scene.RunStarts();
  Press("ShowDialogTranslate");
  EXPECT_TRUE(menu->languageDialogActive);
  Press("OnClickKr");
  for (Component* w : DialogWidgets(scene)) EXPECT_FALSE(w->Enabled()) << w->Object().Name();
  EXPECT_FALSE(menu->languageDialogActive);
  EXPECT_EQ(Stored(), "kr");
  EXPECT_EQ(Shown("TextBatterySaver"), "품질");
  EXPECT_EQ(Shown("TextFantastic"), In("qualityFantasticText", "kr"));
  EXPECT_EQ(Shown("TextEasy"), "연습");
  // Object names do not tell which text a label carries: TextImpossible takes the value of
  // difficultyHardText. Go by the label table when changing one.
  EXPECT_EQ(Shown("TextImpossible"), In("difficultyHardText", "kr"));
  EXPECT_EQ(Shown("TextTask3"), In("task3Text", "kr"));
  EXPECT_EQ(Shown("LabelDarkMode"), "다크 모드");
  EXPECT_EQ(Shown("LabelDarkModeInGame"), "다크 모드");
}

TEST_F(Languages, EachHandlerAppliesItsLanguageInDialogOrder) {
  // The loop indexes the catalogue's languages by handler position, so the sizes must agree before
  // it runs.
  ASSERT_EQ(kLanguageHandlers.size(), Cat().Languages().size());
  for (size_t i = 0; i < kLanguageHandlers.size(); ++i) {
    EXPECT_EQ(kLanguageHandlers[i].code, Cat().Languages()[i].code) << kLanguageHandlers[i].operation;
    // Italian is put back before each press, so a handler that did nothing would leave "it" stored
    // instead of its own code.
    translate->SetLanguage("it");
    Press(std::string(kLanguageHandlers[i].operation));
    EXPECT_EQ(Stored(), kLanguageHandlers[i].code);
    ExpectAllIn(std::string(kLanguageHandlers[i].code));
  }
  // The operation's ending is not the code: OnClickPt applies "pr", so one cannot be derived from
  // the other.
  EXPECT_EQ(kLanguageHandlers[3].operation, "OnClickPt");
  EXPECT_EQ(kLanguageHandlers[3].code, "pr");
}

}  // namespace
}  // namespace nl::game
