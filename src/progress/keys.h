#pragma once
// Every key of the progress store, written once. The names are the game's and exact, including
// "SelectedAirPlane" with a capital P and "UnlockedRecue" without the s. Integer keys read with
// default 0 and string keys with "" unless the reader says otherwise.

#include <array>
#include <string>
#include <string_view>

namespace aloft::keys {

// Integers.
// Coin balance, one for all modes.
inline constexpr std::string_view kCoinCount = "CoinCount";
// Level index (0-based) to play in Career, Survival and Rescue mode.
inline constexpr std::string_view kCurrentLvlIndex = "currentlvlindex";
inline constexpr std::string_view kCurrentLvlIndex2 = "currentlvlindex2";
inline constexpr std::string_view kCurrentLvlIndex3 = "currentlvlindex3";
// Unlock counters: Career (also the flight-school grid), Survival, Rescue.
inline constexpr std::string_view kUnlocked = "Unlocked";
inline constexpr std::string_view kUnlockedSurvival = "UnlockedSurvival";
inline constexpr std::string_view kUnlockedRecue = "UnlockedRecue";
// Hangar index of the aircraft flown.
inline constexpr std::string_view kSelectedAirPlane = "SelectedAirPlane";
inline constexpr std::string_view kSelectedHelicopter = "SelectedHelicopter";
// 1 once every aircraft of the kind was unlocked by the rewarded offer.
inline constexpr std::string_view kUnlockedAirplanes = "UnlockedAirplanes";
inline constexpr std::string_view kUnlockedHelicopters = "UnlockedHelicopters";
// Two-ad counters: unlock all aeroplanes, all helicopters, aeroplane 9, aeroplane 8.
inline constexpr std::string_view kAllAirplaneCount = "AllAirplaneCount";
inline constexpr std::string_view kAllHelicopterCount = "AllHelicopterCount";
inline constexpr std::string_view kLastAirplane = "LastAirplane";
inline constexpr std::string_view kSecondLastAirplane = "2ndLastAirplane";
// Next claimable day of the daily-reward calendar.
inline constexpr std::string_view kCurrentDay = "CurrentDay";
// Chapter of the old level grid; read, never written (filled from outside).
inline constexpr std::string_view kChNo = "ChNo";
// The four keys Preferences mirrors.
inline constexpr std::string_view kPrefsSound = "_sound";
inline constexpr std::string_view kPrefsLevel = "_Level";
inline constexpr std::string_view kPrefsLevelUnlock = "_LevelUnlock";
inline constexpr std::string_view kPrefsScore = "_score";

// Strings.
// UTC date of the last daily-reward claim, "yyyy-MM-dd".
inline constexpr std::string_view kLastClaimDate = "LastClaimDate";
// "muted" or "enabled"; absent means neither is applied.
inline constexpr std::string_view kSound = "Sound";

// Prefixes of the ownership keys, followed by the hangar index (1 owned, 0 not).
inline constexpr std::string_view kBoughtAirplanePrefix = "BoughtAirplane";
inline constexpr std::string_view kBoughtHelicopterPrefix = "BoughtHelicopter";

// Every fixed key of each type (the composed ones aside).
// clang-format off
inline constexpr std::array kIntegerKeys = {
    kCoinCount, kCurrentLvlIndex, kCurrentLvlIndex2, kCurrentLvlIndex3,
    kUnlocked, kUnlockedSurvival, kUnlockedRecue,
    kSelectedAirPlane, kSelectedHelicopter, kUnlockedAirplanes, kUnlockedHelicopters,
    kAllAirplaneCount, kAllHelicopterCount, kLastAirplane, kSecondLastAirplane,
    kCurrentDay, kChNo, kPrefsSound, kPrefsLevel, kPrefsLevelUnlock, kPrefsScore,
};
// clang-format on
inline constexpr std::array kStringKeys = {kLastClaimDate, kSound};

// The only keys composed at run time: the prefix, then the index in decimal digits without sign
// or leading zeros ("BoughtAirplane0", "BoughtAirplane10"). `index` must not be negative.
std::string boughtAirplane(int index);
std::string boughtHelicopter(int index);

}  // namespace aloft::keys
