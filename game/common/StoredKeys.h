// Every key the game keeps in the preferences store, with its type and the value read when it is absent.
// These names and types outlive every version of the game: never rename one.
#pragma once

#include <array>
#include <string_view>

namespace nl::game {

enum class StoredType { Int, Float, String };

struct StoredKey {
  std::string_view key;
  StoredType type;
  std::string_view absent;  // the value a reader gets when the key is missing, as text
};

namespace keys {
inline constexpr std::string_view kDifficulty = "orvik_difficulty";
inline constexpr std::string_view kTrapCount = "orvik_trapCount";
inline constexpr std::string_view kBestTime = "orvik_bestTime";
inline constexpr std::string_view kLanguage = "orvik_language";
inline constexpr std::string_view kSensitivity = "orvik_sensitivity";
inline constexpr std::string_view kQualityLevel = "orvik_qsLevel";
inline constexpr std::string_view kQualityLevelMax = "orvik_qsLevelMax";
inline constexpr std::string_view kQualityTested = "orvik_QualityTested";
inline constexpr std::string_view kSoundEnabled = "orvik_SoundEnabled";
inline constexpr std::string_view kDarkMode = "orvik_darkMode";
inline constexpr std::string_view kFirstTime = "orvik_firstTime";
inline constexpr std::string_view kPlayClicked = "orvik_playClicked";
inline constexpr std::string_view kRated = "orvik_rated";
inline constexpr std::string_view kMaxAdContentRating = "orvik_max_ad_content_rating";
inline constexpr std::string_view kNonPersonalisedAds = "orvik_npa";
inline constexpr std::string_view kUnderAgeOfConsent = "orvik_tag_for_under_age_of_consent";
inline constexpr std::string_view kGoldAll = "zent2_goldAll";
inline constexpr std::string_view kLeftHanded = "orvik_leftHanded";    // 1: the pad on the right
inline constexpr std::string_view kKeyBindings = "orvik_keyBindings";  // the player's keys, as text
// Sound captions (off by default) and the frame-rate watcher that lowers the quality (on by default).
inline constexpr std::string_view kCaptions = "orvik_captions";
inline constexpr std::string_view kAutoQuality = "orvik_autoQuality";
// The best time and the splits of that run, per difficulty 0..3 (the splits as whole seconds, one per
// step of the chain, comma-separated; -1 for a step the run did not take). "orvik_bestTime" stays the
// best time of every difficulty together.
inline constexpr std::string_view kBestTimeByDifficulty[] = {"orvik_bestTime0", "orvik_bestTime1",
                                                              "orvik_bestTime2", "orvik_bestTime3"};
inline constexpr std::string_view kBestSplitsByDifficulty[] = {"orvik_bestSplits0", "orvik_bestSplits1",
                                                               "orvik_bestSplits2", "orvik_bestSplits3"};
}  // namespace keys

inline constexpr std::array<StoredKey, 29> kStoredKeys = {{
    {keys::kDifficulty, StoredType::Int, "0"},
    {keys::kTrapCount, StoredType::Int, "0"},
    {keys::kBestTime, StoredType::Int, "0"},
    {keys::kLanguage, StoredType::String, ""},
    {keys::kSensitivity, StoredType::Float, "0"},
    {keys::kQualityLevel, StoredType::Int, "0"},
    {keys::kQualityLevelMax, StoredType::Int, "0"},
    {keys::kQualityTested, StoredType::Int, "0"},
    {keys::kSoundEnabled, StoredType::Int, "0"},
    {keys::kDarkMode, StoredType::Int, "0"},
    {keys::kFirstTime, StoredType::Int, "0"},
    {keys::kPlayClicked, StoredType::Int, "0"},
    {keys::kRated, StoredType::Int, "0"},
    {keys::kMaxAdContentRating, StoredType::String, ""},
    {keys::kNonPersonalisedAds, StoredType::Int, "0"},
    {keys::kUnderAgeOfConsent, StoredType::Int, "0"},
    {keys::kGoldAll, StoredType::Int, "0"},
    {keys::kLeftHanded, StoredType::Int, "0"},
    {keys::kKeyBindings, StoredType::String, ""},
    {keys::kCaptions, StoredType::Int, "0"},
    {keys::kAutoQuality, StoredType::Int, "1"},
    {keys::kBestTimeByDifficulty[0], StoredType::Int, "0"},
    {keys::kBestTimeByDifficulty[1], StoredType::Int, "0"},
    {keys::kBestTimeByDifficulty[2], StoredType::Int, "0"},
    {keys::kBestTimeByDifficulty[3], StoredType::Int, "0"},
    {keys::kBestSplitsByDifficulty[0], StoredType::String, ""},
    {keys::kBestSplitsByDifficulty[1], StoredType::String, ""},
    {keys::kBestSplitsByDifficulty[2], StoredType::String, ""},
    {keys::kBestSplitsByDifficulty[3], StoredType::String, ""},
}};

}  // namespace nl::game
