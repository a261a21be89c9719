// The key schema: exact names, composed ownership keys, defaults on a fresh store, and the one
// counter helper with its saturation at the 32-bit limits.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/store/memory_store.h"
#include "progress/counters.h"
#include "progress/keys.h"

namespace aloft::test {
namespace {

// The store finds a value by its exact key, so these spellings, odd ones included, must stay as
// they are: a changed letter would read a different entry and miss the saved value.
TEST(Keys, AreTheGamesExactNamesAndAllDistinct) {
  EXPECT_EQ(keys::kSelectedAirPlane, "SelectedAirPlane");
  EXPECT_EQ(keys::kUnlockedRecue, "UnlockedRecue");
  EXPECT_EQ(keys::kSecondLastAirplane, "2ndLastAirplane");
  EXPECT_EQ(keys::kCurrentLvlIndex, "currentlvlindex");
  EXPECT_EQ(keys::kPrefsLevelUnlock, "_LevelUnlock");
  // A set drops repeats, so a name used twice, within one list or across both, makes the union
  // smaller than the sum of the sizes.
  std::set<std::string_view> all(keys::kIntegerKeys.begin(), keys::kIntegerKeys.end());
  all.insert(keys::kStringKeys.begin(), keys::kStringKeys.end());
  EXPECT_EQ(all.size(), keys::kIntegerKeys.size() + keys::kStringKeys.size());
  // Adding or removing an integer key means changing this count too.
  EXPECT_EQ(keys::kIntegerKeys.size(), 21u);
}

TEST(Keys, EveryKeyReadsItsDefaultOnAFreshStore) {
  MemoryStore store;
  for (std::string_view key : keys::kIntegerKeys)
    EXPECT_EQ(store.readInt(key, 0), 0) << key;
  for (std::string_view key : keys::kStringKeys)
    EXPECT_EQ(store.readString(key, ""), "") << key;
  // Without a default argument, an absent integer reads as 0, so nothing is owned at the start.
  EXPECT_EQ(store.readInt(keys::boughtAirplane(0)), 0);
  EXPECT_EQ(store.readInt(keys::boughtHelicopter(0)), 0);
}

struct ComposedCase {
  int index;
  const char* airplane;
  const char* helicopter;
};

class ComposedKey : public ::testing::TestWithParam<ComposedCase> {};

// The index is appended without padding or separator: 9 gives one digit, 10 two and 123 three.
TEST_P(ComposedKey, IsThePrefixAndTheIndexInPlainDecimal) {
  EXPECT_EQ(keys::boughtAirplane(GetParam().index), GetParam().airplane);
  EXPECT_EQ(keys::boughtHelicopter(GetParam().index), GetParam().helicopter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComposedKey,
    ::testing::Values(ComposedCase{0, "BoughtAirplane0", "BoughtHelicopter0"},
                      ComposedCase{1, "BoughtAirplane1", "BoughtHelicopter1"},
                      ComposedCase{9, "BoughtAirplane9", "BoughtHelicopter9"},
                      ComposedCase{10, "BoughtAirplane10", "BoughtHelicopter10"},
                      ComposedCase{123, "BoughtAirplane123", "BoughtHelicopter123"}),
    [](const ::testing::TestParamInfo<ComposedCase>& info) {
      // Test names may hold only letters, digits and underscores and must be unique in the suite,
      // so each index can appear in just one row.
      return "Index" + std::to_string(info.param.index);
    });

// One key is the beginning of the other, so a lookup by prefix would mix them up.
TEST(ComposedKey, OfIndexTenIsDistinctFromIndexOne) {
  MemoryStore store;
  store.writeInt(keys::boughtAirplane(10), 1);
  EXPECT_EQ(store.readInt(keys::boughtAirplane(1)), 0);
  EXPECT_EQ(store.readInt(keys::boughtAirplane(10)), 1);
  EXPECT_NE(keys::boughtAirplane(10), keys::boughtAirplane(1));
  EXPECT_EQ(store.readInt(keys::boughtHelicopter(10)), 0) << "the two kinds share nothing";
}

// The amount is 64 bits wide while the counter is 32, so one addition can exceed the whole range
// of the counter.
struct SumCase {
  std::int32_t start;
  std::int64_t amount;
  std::int32_t result;
};

class SaturatingAdd : public ::testing::TestWithParam<SumCase> {};

// Runs each row through the plain sum and then through the store, where the returned value must
// equal the one written back.
TEST_P(SaturatingAdd, AddsAndHoldsAtTheLimits) {
  EXPECT_EQ(saturatingAdd(GetParam().start, GetParam().amount), GetParam().result);
  MemoryStore store;
  store.writeInt("CoinCount", GetParam().start);
  EXPECT_EQ(addToCounter(store, "CoinCount", GetParam().amount), GetParam().result);
  EXPECT_EQ(store.readInt("CoinCount"), GetParam().result);
}

// Held as 64-bit values so that kMax + 1 and 2 * kMax + 5 in the table don't overflow int.
constexpr std::int64_t kMax = INT32_MAX;
constexpr std::int64_t kMin = INT32_MIN;
// The amount must not be narrowed before adding: 2 * kMax + 5 is 4294967299, which cut to 32 bits
// would be 3 instead of the limit. Opposite extremes must still sum exactly, as in INT32_MIN +
// kMax = -1.
INSTANTIATE_TEST_SUITE_P(
    Table, SaturatingAdd,
    ::testing::Values(SumCase{0, 25, 25}, SumCase{100, -40, 60}, SumCase{3, 1, 4}, SumCase{0, 0, 0},
                      SumCase{INT32_MAX - 10, 10, INT32_MAX},
                      SumCase{INT32_MAX - 10, 11, INT32_MAX}, SumCase{INT32_MAX, 500, INT32_MAX},
                      SumCase{INT32_MAX, -1, INT32_MAX - 1}, SumCase{INT32_MIN, -1, INT32_MIN},
                      SumCase{INT32_MIN + 5, -5, INT32_MIN}, SumCase{-10, -20, -30},
                      SumCase{INT32_MIN, kMax, -1}, SumCase{INT32_MAX, kMin, -1},
                      SumCase{0, INT64_MAX, INT32_MAX}, SumCase{0, INT64_MIN, INT32_MIN},
                      SumCase{INT32_MIN, INT64_MAX, INT32_MAX},
                      SumCase{INT32_MAX, INT64_MIN, INT32_MIN}, SumCase{0, 2 * kMax + 5, INT32_MAX},
                      SumCase{0, kMax + 1, INT32_MAX}),
    [](const ::testing::TestParamInfo<SumCase>& info) {
      // Named by row number, since negative amounts can't be part of a test name.
      return "Row" + std::to_string(info.index);
    });

// Evaluated while compiling, so saturatingAdd must stay constexpr, and a signed overflow inside it
// would stop the build.
static_assert(saturatingAdd(INT32_MAX, 1) == INT32_MAX);
static_assert(saturatingAdd(INT32_MIN, INT64_MAX) == INT32_MAX);

// A string under the key counts as 0, and the addition replaces it with an integer.
TEST(Counter, StartsFromZeroWhenTheKeyIsAbsentOrHoldsAString) {
  MemoryStore store;
  EXPECT_EQ(addToCounter(store, "Unlocked", 1), 1);
  store.writeString("UnlockedSurvival", "x");
  EXPECT_EQ(addToCounter(store, "UnlockedSurvival", 1), 1);
  EXPECT_EQ(store.readInt("UnlockedSurvival"), 1);
}

// The helper adds whatever it is given and doesn't look at which level was played, so a replay
// raises 3 to 4 as well.
TEST(Counter, ReplayingALevelWithTheCounterAtThreeLeavesFour) {
  MemoryStore store;
  store.writeInt(keys::kUnlocked, 3);
  addToCounter(store, keys::kUnlocked, 1);
  EXPECT_EQ(store.readInt(keys::kUnlocked), 4);
}

}  // namespace
}  // namespace aloft::test
