#pragma once
// Every key of the progress store, written once. The names are the game's and exact, including
// "SelectedAirPlane" with a capital P and "UnlockedRecue" without the s. Integer keys read with
// default 0 and string keys with "" unless the reader says otherwise.

#include <array>
#include <string>
#include <string_view>

namespace aloft::keys {

// Integers.
inline constexpr std::string_view kCoinCount = "CoinCount";                  // coin balance, all modes
inline constexpr std::string_view kCurrentLvlIndex = "currentlvlindex";     // Career level index, 0-based
inline constexpr std::string_view kCurrentLvlIndex2 = "currentlvlindex2";   // Survival level index
inline constexpr std::string_view kCurrentLvlIndex3 = "currentlvlindex3";   // Rescue level index
inline constexpr std::string_view kUnlocked = "Unlocked";                    // Career (and flight school) unlock counter
inline constexpr std::string_view kUnlockedSurvival = "UnlockedSurvival";    // Survival unlock counter
inline constexpr std::string_view kUnlockedRecue = "UnlockedRecue";          // Rescue unlock counter
inline constexpr std::string_view kSelectedAirPlane = "SelectedAirPlane";    // hangar index of the aeroplane
inline constexpr std::string_view kSelectedHelicopter = "SelectedHelicopter";  // hangar index of the helicopter
inline constexpr std::string_view kUnlockedAirplanes = "UnlockedAirplanes";  // 1 once all were unlocked by advert
inline constexpr std::string_view kUnlockedHelicopters = "UnlockedHelicopters";
inline constexpr std::string_view kAllAirplaneCount = "AllAirplaneCount";    // two-ad counter
inline constexpr std::string_view kAllHelicopterCount = "AllHelicopterCount";  // two-ad counter
inline constexpr std::string_view kLastAirplane = "LastAirplane";            // two-ad counter, aeroplane 9
inline constexpr std::string_view kSecondLastAirplane = "2ndLastAirplane";   // two-ad counter, aeroplane 8
inline constexpr std::string_view kCurrentDay = "CurrentDay";                // next claimable calendar day
inline constexpr std::string_view kChNo = "ChNo";                            // chapter of the old grid; filled from outside
inline constexpr std::string_view kPrefsSound = "_sound";                    // the four keys of Preferences
inline constexpr std::string_view kPrefsLevel = "_Level";
inline constexpr std::string_view kPrefsLevelUnlock = "_LevelUnlock";
inline constexpr std::string_view kPrefsScore = "_score";

// Strings.
inline constexpr std::string_view kLastClaimDate = "LastClaimDate";  // UTC "yyyy-MM-dd" of the last claim
inline constexpr std::string_view kSound = "Sound";                  // "muted", "enabled", or absent

// Prefixes of the ownership keys, followed by the hangar index (1 owned, 0 not).
inline constexpr std::string_view kBoughtAirplanePrefix = "BoughtAirplane";
inline constexpr std::string_view kBoughtHelicopterPrefix = "BoughtHelicopter";

inline constexpr std::array kIntegerKeys = {
    kCoinCount,         kCurrentLvlIndex,     kCurrentLvlIndex2,   kCurrentLvlIndex3,
    kUnlocked,          kUnlockedSurvival,    kUnlockedRecue,      kSelectedAirPlane,
    kSelectedHelicopter, kUnlockedAirplanes,  kUnlockedHelicopters, kAllAirplaneCount,
    kAllHelicopterCount, kLastAirplane,       kSecondLastAirplane, kCurrentDay,
    kChNo,              kPrefsSound,          kPrefsLevel,         kPrefsLevelUnlock,
    kPrefsScore,
};
inline constexpr std::array kStringKeys = {kLastClaimDate, kSound};

// The only keys composed at run time: the prefix, then the index in decimal digits without sign
// or leading zeros ("BoughtAirplane0", "BoughtAirplane10"). `index` must not be negative.
std::string boughtAirplane(int index);
std::string boughtHelicopter(int index);

}  // namespace aloft::keys
