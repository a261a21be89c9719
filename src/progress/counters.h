#pragma once
// Every change of a stored counter goes through here: read (default 0), add, write back.
// The sum is taken in 64 bits and saturates at the 32-bit limits, so a balance pushed past
// 2147483647 stays there instead of wrapping (signed overflow is undefined behaviour in C++).

#include <cstdint>
#include <string_view>

namespace aloft {

class Store;

// a + b, held to [INT32_MIN, INT32_MAX].
constexpr std::int32_t saturatingAdd(std::int32_t a, std::int64_t b) {
  constexpr std::int64_t lo = INT32_MIN;
  constexpr std::int64_t hi = INT32_MAX;
  // b held to the widest step between two 32-bit values, so the 64-bit sum cannot overflow.
  const std::int64_t step = b < lo - hi ? lo - hi : (b > hi - lo ? hi - lo : b);
  const std::int64_t sum = static_cast<std::int64_t>(a) + step;
  return static_cast<std::int32_t>(sum < lo ? lo : (sum > hi ? hi : sum));
}

// Adds `amount` to the integer under `key` and returns the value written.
std::int32_t addToCounter(Store& store, std::string_view key, std::int64_t amount);

}  // namespace aloft
