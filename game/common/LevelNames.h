// The names and tags of level objects that the game's code looks up, in one place: the contract between
// the code and the house level (tools/house writes the same strings). Keep them byte for byte: levels and
// their tests name these objects.
#pragma once

#include <string_view>

namespace nl::game::names {

// Actors and controllers.
inline constexpr std::string_view kInternal = "Internal";      // the controller object: name and tag
inline constexpr std::string_view kPlayerTag = "Player";       // the player object's tag
inline constexpr std::string_view kEnemy = "Enemy";            // the ghost's name
inline constexpr std::string_view kMainCameraTag = "MainCamera";  // the gameplay camera's tag
inline constexpr std::string_view kCameraMenu = "CameraMenu";  // the camera behind the menu

// Tags of what the look ray can target.
inline constexpr std::string_view kDoorTag = "door";
inline constexpr std::string_view kSafeTag = "seifas";
inline constexpr std::string_view kDrawerTag = "stalcius";
inline constexpr std::string_view kKeyTag = "raktas";
inline constexpr std::string_view kNoteTag = "popierelis";
inline constexpr std::string_view kHatchTag = "liukas";
inline constexpr std::string_view kHatch2Tag = "liukas2";
inline constexpr std::string_view kHandleTag = "ziedas";
inline constexpr std::string_view kLockpickTag = "lockpick";
inline constexpr std::string_view kSecretButtonTag = "mygtukas";
inline constexpr std::string_view kTrapItemTag = "trapItem";

// Prefixes that carry numbers: "DurysParent" + N is room door N's parent, "trap" + N is trap N,
// "Stalcius" + N drawer N, "SpintaLentynu" + N wardrobe shelf N.
inline constexpr std::string_view kDoorParentPrefix = "DurysParent";
inline constexpr std::string_view kTrapPrefix = "trap";
inline constexpr std::string_view kDrawerPrefix = "Stalcius";
inline constexpr std::string_view kShelfPrefix = "SpintaLentynu";

}  // namespace nl::game::names
