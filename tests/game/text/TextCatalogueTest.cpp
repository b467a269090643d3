// The baked catalogue: the texts the game must show word for word, the typography rules of French and
// Japanese, the labels a language switch rewrites, the device-language table, and clear messages for a
// broken catalogue file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/text/TextCatalogue.h"

namespace nl::game {
namespace {

// Checks the built-in text catalogue against tables written out here, then feeds small hand-made
// catalogues to the parser to pin down what it accepts and how it reports a fault. The tests on
// the shipped data go through one shared read-only catalogue and look texts up by key and language
// code, or walk its parallel lists by index. The parser tests start from a small valid JSON
// document, change one place in it and compare the start of the returned message. No test changes
// the shared catalogue, so they can run in any order.
const TextCatalogue& Cat() { return TextCatalogue::BuiltIn(); }

// Turns the key and the language code into indexes and returns the text where they meet. An
// unknown key or code throws, which GoogleTest reports as a failure of the running test, so a
// typing slip in a table below shows its key and code instead of reading a bad index. The empty
// code counts as English, because LanguageIndex accepts it.
const std::string& Val(const std::string& key, const std::string& code) {
  auto k = Cat().KeyIndex(key);
  auto l = Cat().LanguageIndex(code);
  if (!k || !l) throw std::runtime_error("no text " + key + " in " + code);
  return Cat().Value(*k, *l);
}

// The codes in the same order as the catalogue's languages. The rows of the byte-for-byte test are
// read by position against this list, so a change of order here shifts their columns.
const std::vector<std::string> kCodes = {"en", "ru", "es", "pr", "de", "fr", "it", "jp", "kr"};

// Pins the order as well as the contents: entry i of the catalogue must equal row i here. Each row
// holds code, name, button object and label object, in that order.
TEST(TextCatalogue, HasTheNineLanguagesInDialogOrderWithTheirWidgets) {
  std::vector<std::vector<std::string>> expected = {
      {"en", "English", "ButtonEnglish", "TextEnglish"}, {"ru", "Russian", "ButtonRussian", "TextRussian"},
      {"es", "Spanish", "ButtonSpanish", "TextSpanish"}, {"pr", "Portuguese", "ButtonBrasil", "TextBrasil"},
      {"de", "German", "ButtonGermany", "TextGermany"},  {"fr", "French", "ButtonFrench", "TextFrench"},
      {"it", "Italian", "ButtonItaly", "TextItaly"},     {"jp", "Japanese", "ButtonJapan", "TextJapan"},
      {"kr", "Korean", "ButtonKorea", "TextKorea"}};
  // Stops the test when the counts differ, since the loop below uses one index for both lists.
  ASSERT_EQ(Cat().Languages().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& l = Cat().Languages()[i];
    // The four fields are packed into one vector so that a single comparison covers them and a
    // failure prints the whole row.
    EXPECT_EQ((std::vector<std::string>{l.code, l.name, l.button, l.label}), expected[i]);
  }
}

TEST(TextCatalogue, EveryKeyHasANonEmptySingleLineValueInEveryLanguage) {
  // Without this an empty catalogue would pass, because the loops below would have nothing to
  // check.
  ASSERT_FALSE(Cat().Keys().empty());
  for (size_t k = 0; k < Cat().Keys().size(); ++k)
    for (size_t l = 0; l < Cat().Languages().size(); ++l) {
      // Value takes the key index first and the language index second. Swapping them would still
      // compile, as both are plain numbers.
      const std::string& v = Cat().Value(k, l);
      EXPECT_FALSE(v.empty()) << Cat().Keys()[k] << " " << Cat().Languages()[l].code;
      // The parser also refuses line breaks, so this holds the shipped data to the rule that the
      // broken-catalogue cases below test on small input.
      EXPECT_EQ(v.find('\n'), std::string::npos) << Cat().Keys()[k] << " " << Cat().Languages()[l].code;
    }
}

TEST(TextCatalogue, EnglishTextsAreExactlyTheGamesWordingInTableOrder) {
  // One row for each key of the catalogue, in the catalogue's order. A new key needs a row at the
  // matching place, or the size check below fails. Marks in braces such as {action} and {0} are
  // part of the stored text and are compared as they stand.
  const std::vector<std::pair<std::string, std::string>> english = {
      {"takeKeyText", "Take a key."},
      {"requiresKeyText", "Requires key."},
      {"popierelisText", "See the note."},
      {"openSafeText", "Open safe before escaping the house."},
      {"safeOpenedText", "Safe opened."},
      {"keyReceivedText", "Key received."},
      {"findSeifasKodText", "Find a safe code."},
      {"findKeyText", "Find a key."},
      {"escapeText", "Exit the house."},
      {"task1Text", "Find safe code."},
      {"task2Text", "Open safe and take a key."},
      {"task3Text", "Use key to exit the house."},
      {"task4Text", "Find a lockpick."},
      {"task5Text", "Find gates and unlock them to escape."},
      {"takeHandleText", "Take a handle."},
      {"handleRequiredText", "Handle required."},
      {"takeLockpickText", "Take a lockpick."},
      {"lockpickRequiredText", "Lockpick required."},
      {"holdText", "Hold to unlock"},
      {"ageQuestionText", "WHICH YEAR WERE YOU BORN IN?"},
      {"confirmText", "Confirm"},
      {"enterYearText", "Enter year..."},
      {"invalidYearText", "Invalid year."},
      {"euConsentQuestion1Text",
       "We care about your privacy and data security. We keep this game free by showing ads."},
      {"euConsentQuestion2Text", "Can we continue to use your data to tailor ads for you?"},
      {"euConsentQuestion3Text",
       "You can change your choice anytime for this game in app settings. Our partners will collect data and use "
       "unique identifier on your device to show you ads."},
      {"euConsentYesText", "Yes, continue to see relevant ads"},
      {"euConsentNoText", "No, see ads that are less relevant"},
      {"useHandleText", "Use handle to open hatch."},
      {"rateText", "We hope you are enjoying our game. Will you please take a moment to rate it?"},
      {"exitText", "Quit the game?"},
      {"qualityText", "QUALITY"},
      {"qualityFastestText", "VERY LOW"},
      {"qualityFastText", "LOW"},
      {"qualitySimpleText", "MEDIUM"},
      {"qualityGoodText", "HIGH"},
      {"qualityBautifulText", "VERY HIGH"},
      {"qualityFantasticText", "ULTRA"},
      {"swipeText", "Spin!"},
      {"watchAd", "Watch Ad to get free trap?"},
      {"difficultyHeaderText", "Difficulty"},
      {"difficultyEasyText", "Easy"},
      {"difficultyMediumText", "Medium"},
      {"difficultyHardText", "Hard"},
      {"difficultyPractiseText", "Practice"},
      {"sensitivityText", "Sensitivity"},
      {"darkModeText", "Dark mode"},
      {"noTrapText", "No traps."},
      {"holdToTrapText", "HOLD TO TRAP"},
      {"takeTrapText", "Take trap."},
      {"practiseDescription", "Ghost is not at the home. Explore house without any tension."},
      {"easyDescription", "Ghost chasing range is small. Ghost does not hear the door opening sounds. It is slow."},
      {"mediumDescription", "Ghost chasing range is medium. Ghost hears the door opening sounds. It is not so fast."},
      {"hardDescription",
       "Ghost chasing range is high. Hard to get rid of it. Ghost hears the door opening sounds. It is extremely "
       "fast."},
      // The game's own labels after the table.
      {"privacyPolicyText", "Privacy policy"},
      {"preparingText", "Preparing the house..."},
      {"failCaughtText", "The ghost caught you."},
      {"failPitText", "You fell into the pit."},
      {"playAgainText", "Play again"},
      {"menuText", "Menu"},
      // The settings' second page and the keys page.
      {"settingsMoreText", "MORE"},
      {"settingsMoreTitleText", "More settings"},
      {"settingCaptionsText", "Sound captions"},
      {"settingAutoQualityText", "Quality follows the frame rate"},
      {"settingLeftHandedText", "Left-handed"},
      {"keysButtonText", "KEYS"},
      {"keysTitleText", "Keys"},
      {"keysKeyboardText", "Keyboard"},
      {"keysGamepadText", "Gamepad"},
      {"keysResetButtonText", "RESET"},
      {"keyWalkForwardText", "Walk forward"},
      {"keyWalkBackText", "Walk back"},
      {"keyWalkLeftText", "Walk left"},
      {"keyWalkRightText", "Walk right"},
      {"keyLookUpText", "Look up"},
      {"keyLookDownText", "Look down"},
      {"keyLookLeftText", "Look left"},
      {"keyLookRightText", "Look right"},
      {"keyOpenText", "Open"},
      {"keyHideText", "Hide"},
      {"keyCrouchText", "Crouch"},
      {"keyTrapText", "Set trap"},
      {"keyPauseText", "Pause"},
      {"keysPressKeyText", "Press a key for {action}."},
      {"keysPressPadText", "Press a gamepad button for {action}."},
      {"keysTakenText", "{key} is already used for {action}."},
      {"keysFixedText", "{key} cannot be changed; nothing was changed."},
      {"keysResetText", "Default keys restored."},
      // Sound captions, the frame-rate watcher's message and the success screen's splits.
      {"captionGhostPresence", "Ghost breathing"},
      {"captionGhostSting", "Ghost shrieks"},
      {"captionGhostSteps", "Ghost footsteps"},
      {"captionDoorOpens", "Door opens"},
      {"captionDoorCloses", "Door closes"},
      {"captionWardrobeOpens", "Wardrobe opens"},
      {"captionWardrobeCloses", "Wardrobe closes"},
      {"captionDrawer", "Drawer slides"},
      {"captionTrapSprings", "Trap snaps shut"},
      {"captionChase", "Ghost chasing!"},
      {"captionNearby", "Ghost nearby"},
      {"captionUpstairs", "{0}, upstairs"},
      {"captionDownstairs", "{0}, downstairs"},
      {"qualityLoweredText", "Quality lowered to {0} for a smoother game."},
      {"splitsHeaderText", "Splits"},
      {"splitsRunText", "Run"},
      {"splitsBestText", "Best"},
      {"splitNote", "Note"},
      {"splitSafe", "Safe"},
      {"splitKey", "Key"},
      {"splitKeyDoor", "Key door"},
      {"splitLockpick", "Lockpick"},
      {"splitGate", "Gate"},
  };
  // Must stop the test on a mismatch: with fewer keys than rows, Keys()[i] below would run past
  // the end.
  ASSERT_EQ(Cat().Keys().size(), english.size());
  for (size_t i = 0; i < english.size(); ++i) {
    // Order and wording are checked apart. The text is looked up by the row's own key, so when two
    // keys merely change places this line fails while the wording check on the next one still
    // passes.
    EXPECT_EQ(Cat().Keys()[i], english[i].first);
    EXPECT_EQ(Val(english[i].first, "en"), english[i].second) << english[i].first;
  }
}

TEST(TextCatalogue, RowsGivenInEveryLanguageMatchByteForByte) {
  // "\u00A0" is the no-break space French puts before "?" and between some words of this row.
  const std::vector<std::pair<std::string, std::vector<std::string>>> rows = {
      {"exitText",
       {"Quit the game?", "Выйти?", "¿Salir del juego?", "Sair do jogo?", "Das Spiel beenden?",
        "Êtes-vous\u00A0sûr\u00A0de\u00A0que vouloir\u00A0quitter\u00A0?", "Abbandonare il gioco?",
        "ゲームを終了しますか？", "게임을 그만하시겠습니까?"}},
      {"qualityText", {"QUALITY", "КАЧЕСТВО", "CALIDAD", "QUALIDADE", "QUALITÄT", "QUALITÉ", "QUALITÀ", "品質", "품질"}},
      {"holdToTrapText",
       {"HOLD TO TRAP", "ДЕРЖАТЬ", "PRESIONADO", "SEGURE", "HALT", "TENIR", "ATTESA", "ホールド", "보류"}},
      {"darkModeText",
       {"Dark mode", "Темный режим", "Modo oscuro", "Modo escuro", "Dunkler Modus", "Mode sombre", "Modalità scura",
        "ダークモード", "다크 모드"}},
      {"difficultyPractiseText",
       {"Practice", "практика", "Práctica", "Prática", "Trainieren", "Entraine toi", "Pratica", "練習", "연습"}},
  };
  // The column number l picks both the code and the expected value, so for "qualityText" column 4
  // compares the "de" text with "QUALITÄT".
  for (auto& [key, values] : rows)
    for (size_t l = 0; l < kCodes.size(); ++l) EXPECT_EQ(Val(key, kCodes[l]), values[l]) << key << " " << kCodes[l];
}

TEST(TextCatalogue, FrenchPutsANoBreakSpaceBeforeDoublePunctuation) {
  // In UTF-8 this one character takes two bytes, which is why the check below looks back two
  // places and not one.
  const std::string nbsp = "\u00A0";
  for (const std::string& key : Cat().Keys()) {
    const std::string& v = Val(key, "fr");
    // Walking byte by byte is enough here: the four marks are ASCII, and no byte of a longer UTF-8
    // character can equal an ASCII one.
    for (size_t i = 0; i < v.size(); ++i) {
      if (v[i] != '?' && v[i] != '!' && v[i] != ':' && v[i] != ';') continue;
      EXPECT_TRUE(i >= 2 && v.compare(i - 2, 2, nbsp) == 0) << key << ": " << v;
    }
  }
  // Makes sure at least one text really holds the character, as the loop above would also pass if
  // no French text had any of the four marks.
  EXPECT_NE(Val("rateText", "fr").find(nbsp), std::string::npos);
}

TEST(TextCatalogue, JapaneseUsesFullWidthPunctuation) {
  for (const std::string& key : Cat().Keys()) {
    const std::string& v = Val(key, "jp");
    // Looks for the ASCII forms only. Their full-width counterparts consist of bytes outside ASCII
    // and so cannot match. The rule is strict: a decimal point or three ASCII dots in a Japanese
    // text fails as well, so an ellipsis has to be the single character.
    EXPECT_EQ(v.find_first_of(".,?!:;"), std::string::npos) << key << ": " << v;
  }
}

TEST(TextCatalogue, DifficultyDescriptionsLackTheirLastSentenceUntilALanguageIsApplied) {
  // The three texts that differ from their English values before a language is applied. For
  // example "easyDescription" here ends after "sounds." and lacks "It is slow.", which the full
  // English text has.
  const std::vector<std::pair<std::string, std::string>> cut = {
      {"easyDescription", "Ghost chasing range is small. Ghost does not hear the door opening sounds."},
      {"mediumDescription", "Ghost chasing range is medium. Ghost hears the door opening sounds."},
      {"hardDescription", "Ghost chasing range is high. Hard to get rid of it. Ghost hears the door opening sounds."}};
  // InitialActive runs parallel to Keys, so index k names the key for the text at the same place.
  for (size_t k = 0; k < Cat().Keys().size(); ++k) {
    const std::string& key = Cat().Keys()[k];
    std::string expected = Val(key, "en");
    // Starts from the English text and replaces it only for a key in the short list, so the loop
    // also proves that the other keys begin with their full English wording.
    for (auto& [cutKey, cutValue] : cut)
      if (cutKey == key) expected = cutValue;
    EXPECT_EQ(Cat().InitialActive()[k], expected) << key;
  }
}

TEST(TextCatalogue, LabelTableInWritingOrderWithTheDialogsThatMayBeGoneLast) {
  // Pairs of a label's object and the key of its text, in the order the catalogue lists them. One
  // key may serve several objects, as "darkModeText" does. The difficulty labels sit one step off
  // their names: "TextEasy" shows the practice text and "TextImpossible" the hard one.
  const std::vector<std::pair<std::string, std::string>> required = {
      {"TextQuit", "exitText"},
      {"TextRate", "rateText"},
      {"TextBatterySaver", "qualityText"},
      {"TextFastest", "qualityFastestText"},
      {"TextFast", "qualityFastText"},
      {"TextSimple", "qualitySimpleText"},
      {"TextGood", "qualityGoodText"},
      {"TextBeautiful", "qualityBautifulText"},
      {"TextFantastic", "qualityFantasticText"},
      {"WheelSpinText", "swipeText"},
      {"TextWatchAd", "watchAd"},
      {"TextTask1", "task1Text"},
      {"TextTask2", "task2Text"},
      {"TextTask3", "task3Text"},
      {"TextTask4", "task4Text"},
      {"TextTask5", "task5Text"},
      {"SensitivityText", "sensitivityText"},
      {"DifficultyHeaderText", "difficultyHeaderText"},
      {"TextEasy", "difficultyPractiseText"},
      {"TextMedium", "difficultyEasyText"},
      {"TextHard", "difficultyMediumText"},
      {"TextImpossible", "difficultyHardText"},
      {"TextUnlock", "holdText"},
      {"LabelDarkMode", "darkModeText"},
      {"LabelDarkModeInGame", "darkModeText"},
      {"TextTraping", "holdToTrapText"},
      {"TextPrivacyPolicy", "privacyPolicyText"},
      {"LoadingHint", "preparingText"},  // the game's own addition: the first launch's title card
      {"TextFailPlayAgain", "playAgainText"},  // the failure screen's buttons
      {"TextFailMenu", "menuText"},
      // the settings' second page and the keys page, its rows in the order of the game's actions
      {"TextSettingsMore", "settingsMoreText"},
      {"TextSettingsMoreTitle", "settingsMoreTitleText"},
      {"LabelCaptions", "settingCaptionsText"},
      {"LabelAutoQuality", "settingAutoQualityText"},
      {"LabelLeftHanded", "settingLeftHandedText"},
      {"TextKeys", "keysButtonText"},
      {"TextKeysTitle", "keysTitleText"},
      {"TextKeysKeyboard", "keysKeyboardText"},
      {"TextKeysGamepad", "keysGamepadText"},
      {"TextKeysReset", "keysResetButtonText"},
      {"TextKeyAction0", "keyWalkForwardText"},
      {"TextKeyAction1", "keyWalkBackText"},
      {"TextKeyAction2", "keyWalkLeftText"},
      {"TextKeyAction3", "keyWalkRightText"},
      {"TextKeyAction4", "keyLookUpText"},
      {"TextKeyAction5", "keyLookDownText"},
      {"TextKeyAction6", "keyLookLeftText"},
      {"TextKeyAction7", "keyLookRightText"},
      {"TextKeyAction8", "keyOpenText"},
      {"TextKeyAction9", "keyHideText"},
      {"TextKeyAction10", "keyCrouchText"},
      {"TextKeyAction11", "keyTrapText"},
      {"TextKeyAction12", "keyPauseText"},
      {"TextSplitsHeader", "splitsHeaderText"},  // the success screen's splits column
      {"TextSplitsThisRun", "splitsRunText"},
      {"TextSplitsBest", "splitsBestText"},
  };
  // These entries must carry the optional flag and come after the required ones; the loop below
  // works out the expected flag from the position alone.
  const std::vector<std::pair<std::string, std::string>> optional = {
      {"AgeQuestion", "ageQuestionText"},
      {"ConfirmText", "confirmText"},
      {"PlaceholderYear", "enterYearText"},
      {"TextInvalidYear", "invalidYearText"},
      {"EuConsentQuestion1", "euConsentQuestion1Text"},
      {"EuConsentQuestion2", "euConsentQuestion2Text"},
      {"EuConsentQuestion3", "euConsentQuestion3Text"},
      {"EuConsentYesText", "euConsentYesText"},
      {"EuConsentNoText", "euConsentNoText"},
  };
  const auto& labels = Cat().Labels();
  // Covers both lists together, so that the index arithmetic below stays inside them.
  ASSERT_EQ(labels.size(), required.size() + optional.size());
  for (size_t i = 0; i < labels.size(); ++i) {
    bool isOptional = i >= required.size();
    // Joins the two lists into one sequence. With 56 required rows, i = 55 reads the last of them
    // and i = 56 reads optional[0], which is "AgeQuestion".
    const auto& want = isOptional ? optional[i - required.size()] : required[i];
    EXPECT_EQ(labels[i].object, want.first) << i;
    // A label stores its key as an index into Keys(), not as a string, so the name has to be
    // fetched before it is compared.
    EXPECT_EQ(Cat().Keys()[labels[i].key], want.second) << i;
    EXPECT_EQ(labels[i].optional, isOptional) << want.first;
  }
}

TEST(TextCatalogue, DeviceLanguagesMapToCodesAndEverythingElseToEnglish) {
  // The match is exact: "German" gives "de", while "german" falls back to "en" like a language
  // that is not in the table or an empty name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Russian", "ru"},  {"Spanish", "es"}, {"Portuguese", "pr"}, {"German", "de"},  {"French", "fr"},
      {"Italian", "it"},  {"Japanese", "jp"}, {"Korean", "kr"},    {"English", "en"}, {"Unknown", "en"},
      {"Dutch", "en"},    {"german", "en"},   {"", "en"}};
  for (auto& [device, code] : cases) EXPECT_EQ(Cat().CodeForDeviceLanguage(device), code) << device;
}

TEST(TextCatalogue, LanguageCodesAreExactWithTheEmptyCodeMeaningEnglish) {
  // A store that holds no language code therefore reads as English instead of as an unknown
  // language.
  EXPECT_EQ(Cat().LanguageIndex(""), Cat().EnglishIndex());
  EXPECT_EQ(Cat().LanguageIndex("en"), Cat().EnglishIndex());
  // Indexes count from zero, so "pr" is the fourth language, as in the list at the top.
  EXPECT_EQ(Cat().LanguageIndex("pr"), 3u);
  // The catalogue uses its own codes "pr", "jp" and "kr", so the standard "pt", "ja" and "ko" are
  // unknown. Case counts, and a trailing space is not trimmed.
  for (const char* unknown : {"pt", "EN", "ja", "ko", "en "}) EXPECT_FALSE(Cat().LanguageIndex(unknown)) << unknown;
}

// A small valid catalogue that each case below breaks in one place.
nlohmann::ordered_json SmallCatalogue() {
  // Parsed anew on each call, so a caller may change its copy freely. The ordered JSON type keeps
  // members in the order written here, and dump() passes that order on to the parser. The key
  // "exitText" has no entry under "activeBeforeFirstLanguage", and the first label has no
  // "optional" member, so both may be left out.
  return nlohmann::ordered_json::parse(R"({
    "languages": [{"code": "en", "name": "English", "button": "ButtonEnglish", "label": "TextEnglish"},
                  {"code": "fr", "name": "French", "button": "ButtonFrench", "label": "TextFrench"}],
    "texts": {"exitText": {"en": "Quit the game?", "fr": "Quitter ?"},
              "task1Text": {"en": "Find safe code.", "fr": "Trouvez le code."}},
    "activeBeforeFirstLanguage": {"task1Text": "Find"},
    "labels": [{"object": "TextQuit", "key": "exitText"},
               {"object": "AgeQuestion", "key": "task1Text", "optional": true}],
    "deviceLanguages": {"French": "fr"},
    "deviceLanguageFallback": "en"
  })");
}

TEST(TextCatalogue, ReadsASmallCatalogue) {
  auto parsed = TextCatalogue::Parse(SmallCatalogue().dump(), "small.json");
  // Parse returns either a catalogue or a message. The message after << is evaluated only when the
  // check fails, so fetching the string does not throw on success.
  ASSERT_TRUE(std::holds_alternative<TextCatalogue>(parsed)) << std::get<std::string>(parsed);
  const auto& c = std::get<TextCatalogue>(parsed);
  EXPECT_EQ(c.Keys(), (std::vector<std::string>{"exitText", "task1Text"}));
  // Key 1 is "task1Text" and language 1 is "fr".
  EXPECT_EQ(c.Value(1, 1), "Trouvez le code.");
  // "exitText" has no initial value of its own and starts with its English text; "task1Text"
  // starts with the "Find" given for it.
  EXPECT_EQ(c.InitialActive(), (std::vector<std::string>{"Quit the game?", "Find"}));
  EXPECT_TRUE(c.Labels()[1].optional);
  EXPECT_EQ(c.CodeForDeviceLanguage("French"), "fr");
}

TEST(TextCatalogue, BrokenCatalogueNamesTheFileAndTheField) {
  using J = nlohmann::ordered_json;
  // One way to spoil the small catalogue and the message it must lead to.
  struct Case {
    // Printed when the case fails, to tell which one it was.
    const char* what;
    // Changes the document in place; it is handed a fresh one for each case.
    std::function<void(J&)> breakIt;
    // The start of the expected message: file name, path of the member inside the JSON, what was
    // expected and what was found. The found value appears as JSON text, so a line break shows as
    // a backslash and "n", and a missing member as "nothing". The case without English stops at
    // "got", which leaves the printed list of languages unchecked.
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing translation", [](J& j) { j["texts"]["exitText"].erase("fr"); },
       "small.json: /texts/exitText/fr: expected a non-empty string on one line, got nothing"},
      {"empty translation", [](J& j) { j["texts"]["task1Text"]["fr"] = ""; },
       "small.json: /texts/task1Text/fr: expected a non-empty string on one line, got \"\""},
      {"line break", [](J& j) { j["texts"]["task1Text"]["en"] = "Find\nsafe code."; },
       "small.json: /texts/task1Text/en: expected a non-empty string on one line, got \"Find\\nsafe code.\""},
      {"unknown language in a text", [](J& j) { j["texts"]["exitText"]["pt"] = "Sair?"; },
       "small.json: /texts/exitText/pt: expected only language codes as members, got \"Sair?\""},
      {"label of an unknown key", [](J& j) { j["labels"][1]["key"] = "task9Text"; },
       "small.json: /labels/1/key: expected a key listed under \"texts\", got \"task9Text\""},
      {"optional not a bool", [](J& j) { j["labels"][1]["optional"] = "yes"; },
       "small.json: /labels/1/optional: expected a bool, got \"yes\""},
      {"initial value of an unknown key", [](J& j) { j["activeBeforeFirstLanguage"]["task2Text"] = "x"; },
       "small.json: /activeBeforeFirstLanguage/task2Text: expected a key listed under \"texts\", got \"x\""},
      {"device language to an unknown code", [](J& j) { j["deviceLanguages"]["Portuguese"] = "pt"; },
       "small.json: /deviceLanguages/Portuguese: expected one of the languages' codes, got \"pt\""},
      {"no English", [](J& j) { j["languages"].erase(0); },
       "small.json: /languages: expected a list that includes English (\"en\"), got"},
      {"language used twice", [](J& j) { j["languages"][1]["code"] = "en"; },
       "small.json: /languages/1/code: expected a code no other language uses, got \"en\""},
      {"no labels", [](J& j) { j.erase("labels"); }, "small.json: /labels: expected a list of labels, got nothing"},
  };
  for (const Case& c : cases) {
    // A new document for each case keeps one case's damage out of the next.
    J doc = SmallCatalogue();
    c.breakIt(doc);
    auto parsed = TextCatalogue::Parse(doc.dump(), "small.json");
    // Needed before the std::get below, which throws if parsing succeeded. It ends the whole test,
    // so cases after a wrongly accepted one do not run.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.what;
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // message begins with the expected text.
    EXPECT_EQ(std::get<std::string>(parsed).rfind(c.message, 0), 0u) << c.what << "\n" << std::get<std::string>(parsed);
  }
  // Text that breaks off after a colon is not JSON at all, so there is no member to name. Only the
  // file name and the general wording are fixed; what follows is free.
  auto notJson = TextCatalogue::Parse("{\"texts\": ", "small.json");
  ASSERT_TRUE(std::holds_alternative<std::string>(notJson));
  EXPECT_EQ(std::get<std::string>(notJson).rfind("small.json: not valid JSON", 0), 0u);
}

}  // namespace
}  // namespace nl::game
