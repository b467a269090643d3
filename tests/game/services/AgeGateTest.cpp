// The age gate and the advert consent: the bands of the typed birth year, what each stores, the dialog
// at the end of the first-launch calibration, and a launch after the app was closed over it.
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/InputField.h"
#include "game/services/Age.h"
#include "game/ui/GameplayControls.h"
#include "tests/game/services/ServicesFixture.h"

namespace nl::test {
namespace {

using game::Age;
using game::GameplayControls;

// Boots the house headless, puts a birth year into the age dialog and checks which advert keys
// reach the preferences. Most tests open the dialog on a launch whose calibration is already done
// and whose date is 1 March 2026; then Confirm hands the year over. A refused year leaves the
// preferences alone, while an accepted one stores a rating and either the under-age answers or the
// consent dialog. The tests that boot directly let the calibration run and watch whether it offers
// the dialog.
class AgeGate : public ServicesFixture {
 protected:
  // A later launch on 1 March 2026 with the age dialog open.
  void OpenAgeDialog() {
    Launch();
    // The date is set before the frames below run, so the age component takes 2026 whatever day
    // the tests run on.
    GetScene().Get<NullPlatform>()->SetToday({2026, 3, 1});
    Frames(2);
    Get<GameplayControls>("Internal").ShowDialogAge();
    Frames(1);
  }
  // Writes the label directly, past the input field's digit filter, so letters, signs and spaces
  // reach the parser too.
  void Confirm(const std::string& typed) {
    Get<Text>("BirthYearText").SetText(typed);
    Tap("ConfirmButton");
  }
  bool StoredAnything() {
    return Stored().HasKey("orvik_max_ad_content_rating") || Stored().HasKey("orvik_npa") ||
           Stored().HasKey("orvik_tag_for_under_age_of_consent");
  }
};

TEST_F(AgeGate, TheYearIsTakenFromTheLocalDate) {
  OpenAgeDialog();
  EXPECT_EQ(Get<Age>("Internal").currentYear, 2026);
}

TEST_F(AgeGate, YearsThatAreNotAnAgeShowTheInvalidYearDialogAndStoreNothing) {
  // Against 2026, "2027" gives an age of -1 and "1926" gives 100, each one step outside the
  // accepted 0 to 99. The eleven nines do not fit an int.
  for (const char* typed : {"", "abc", "19a0", "2027", "1926", "-5", "99999999999", "1 990"}) {
    Forget();
    OpenAgeDialog();
    Confirm(typed);
    EXPECT_TRUE(Shown("DialogInvalidYear")) << typed;
    EXPECT_TRUE(Shown("TextInvalidYear")) << typed;
    EXPECT_TRUE(Shown("AgeDialog")) << typed;  // still open, for another try
    EXPECT_FALSE(StoredAnything()) << typed;
    Tap("ButtonInvalidYearCancel");
    EXPECT_FALSE(Shown("DialogInvalidYear")) << typed;
  }
}

TEST_F(AgeGate, EachBandStoresItsRatingAndAsksOnlyFromSixteen) {
  struct Case {
    const char* typed;
    const char* rating;
    bool asks;
  };
  // The age is 2026 minus the year: 0 to 6 is G, 7 to 11 PG, 12 to 17 T, and 18 to 99 MA. Consent
  // starts inside the T band: 2011 gives 15 and is not asked, 2010 gives 16 and is.
  for (Case c : {Case{"2026", "G", false}, {"2020", "G", false}, {"2019", "PG", false}, {"2015", "PG", false},
                 {"2014", "T", false}, {"2011", "T", false}, {"2010", "T", true}, {"2009", "T", true},
                 {"2008", "MA", true}, {"1927", "MA", true}, {" 1990 ", "MA", true}}) {
    // Without this, the orvik_npa stored by the 2011 row would still be there for the 2010 row,
    // which expects no such key.
    Forget();
    OpenAgeDialog();
    Confirm(c.typed);
    EXPECT_FALSE(Shown("DialogInvalidYear")) << c.typed;
    EXPECT_FALSE(Shown("AgeDialog")) << c.typed;
    EXPECT_EQ(Stored().GetString("orvik_max_ad_content_rating"), c.rating) << c.typed;
    EXPECT_EQ(Shown("EuConsentDialog"), c.asks) << c.typed;
    if (c.asks) {
      EXPECT_FALSE(Stored().HasKey("orvik_npa")) << c.typed;  // the answer comes from the consent dialog
      EXPECT_EQ(TextOf("EuConsentGameTitle"), GetScene().Get<NullPlatform>()->ProductName());
    } else {
      EXPECT_EQ(Stored().GetInt("orvik_npa"), 1) << c.typed;
      EXPECT_EQ(Stored().GetInt("orvik_tag_for_under_age_of_consent"), 1) << c.typed;
    }
  }
}

TEST_F(AgeGate, TheConsentAnswerStoresWhetherAdvertsMayBeTailored) {
  struct Case {
    const char* button;
    int npa;
  };
  for (Case c : {Case{"EuConsentYesButton", 0}, {"EuConsentNoButton", 1}}) {
    Forget();
    OpenAgeDialog();
    Confirm("1990");
    Tap(c.button);
    EXPECT_EQ(Stored().GetInt("orvik_npa"), c.npa) << c.button;
    // Neither answer writes the under-age key; only a confirmed age below sixteen does.
    EXPECT_FALSE(Stored().HasKey("orvik_tag_for_under_age_of_consent")) << c.button;
    EXPECT_FALSE(Shown("EuConsentDialog")) << c.button;
    EXPECT_FALSE(Shown("EuConsentYesText")) << c.button;
  }
}

TEST_F(AgeGate, TheBandIsReportedNeverTheYear) {
  OpenAgeDialog();
  Confirm("1990");
  // The count comes first, so the search below has at least one event to look through.
  ASSERT_EQ(Events().CountOf("age_band"), 1u);
  for (const AnalyticsEvent& e : Events().Events())
    for (const auto& [name, value] : e.params) EXPECT_EQ(value.find("1990"), std::string::npos) << name;
}

TEST_F(AgeGate, TheFirstLaunchOffersTheDialogWhenTheCalibrationEndsAndTheFieldTakesDigitsOnly) {
  // Boot without Launch leaves orvik_QualityTested unset, so the calibration runs as on a first
  // launch.
  Boot(kHouseLevel);
  GetScene().Get<NullPlatform>()->SetToday({2026, 3, 1});
  Frames(2);
  EXPECT_FALSE(Shown("AgeDialog"));
  // Gives up after 1800 frames; the assertion below then tells a calibration that never ended from
  // a dialog that never came.
  for (int i = 0; i < 60 * 30 && Stored().GetInt("orvik_QualityTested") != 1; ++i) Frames(1);
  ASSERT_EQ(Stored().GetInt("orvik_QualityTested"), 1);
  EXPECT_TRUE(Shown("AgeDialog"));
  EXPECT_TRUE(Shown("PlaceholderYear"));
  EXPECT_TRUE(Pressable("InputFieldYear"));

  Tap("InputFieldYear");
  GetScene().Get<Input>()->Scripted().Type("19x9a5");
  Frames(2);
  EXPECT_EQ(TextOf("BirthYearText"), "1995");
  Tap("ConfirmButton");
  EXPECT_EQ(Stored().GetString("orvik_max_ad_content_rating"), "MA");
  EXPECT_TRUE(Shown("EuConsentDialog"));
}

TEST_F(AgeGate, ClosingTheAppOverTheAgeDialogNeverOffersItAgainNorRequestsAnAdvert) {
  Boot(kHouseLevel);
  for (int i = 0; i < 60 * 30 && !Shown("AgeDialog"); ++i) Frames(1);
  ASSERT_TRUE(Shown("AgeDialog"));
  for (int launch = 0; launch < 2; ++launch) {
    // The dialog was left without Confirm, so no rating was chosen, and both later launches must
    // stay quiet.
    Restart(kHouseLevel);
    Seconds(10);
    EXPECT_FALSE(Shown("AgeDialog")) << launch;
    EXPECT_TRUE(Ads().configurations.empty()) << launch;
    EXPECT_EQ(Ads().loadRequests, 0) << launch;
  }
}

TEST_F(AgeGate, ALaterCalibrationWithARatingStoredOpensNoDialog) {
  // Only the rating is seeded, before the boot that reads it; the calibration still has to run.
  SeedPrefs(PrefsDir(), [](Prefs& p) { p.SetString("orvik_max_ad_content_rating", "T"); });
  Boot(kHouseLevel);
  for (int i = 0; i < 60 * 30 && Stored().GetInt("orvik_QualityTested") != 1; ++i) Frames(1);
  ASSERT_EQ(Stored().GetInt("orvik_QualityTested"), 1);
  EXPECT_FALSE(Shown("AgeDialog"));
}

TEST(AgeYear, WholeNumbersAsTyped) {
  struct Case {
    const char* text;
    std::optional<int> year;
  };
  // A negative number still parses, so "-5" is refused by its age, not here. 2147483648 is one
  // more than a 32-bit int holds.
  for (Case c : {Case{"1990", 1990}, {" 2001 ", 2001}, {"+1990", 1990}, {"-12", -12}, {"", std::nullopt},
                 {"  ", std::nullopt}, {"19.5", std::nullopt}, {"0x10", std::nullopt}, {"2147483648", std::nullopt},
                 {"+", std::nullopt}, {"12 3", std::nullopt}})
    EXPECT_EQ(Age::ParseYear(c.text), c.year) << c.text;
}

}  // namespace
}  // namespace nl::test
