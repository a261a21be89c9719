#pragma once
// The hangar's price lists. A price is coins, or one of two markers: 50000 for an aircraft only a
// rewarded advert unlocks, 100000 for the two aeroplanes (hangar indices 8 and 9) that take two
// rewarded adverts. The lists are checked when the scene is read: a negative price, the two-advert
// marker anywhere but aeroplanes 8 and 9, or on a helicopter, is a scene-file error.

#include <cstddef>
#include <vector>

#include "platform/core/type_registry.h"

namespace aloft {

inline constexpr int kAdvertOnlyPrice = 50000;
inline constexpr int kTwoAdvertPrice = 100000;
inline constexpr int kSecondLastTwoAdvertAeroplane = 8;
inline constexpr int kLastTwoAdvertAeroplane = 9;

bool isPriceMarker(int price);

template <bool Helicopters>
struct PriceList {
  std::vector<int> values;
  std::size_t size() const { return values.size(); }
  int operator[](std::size_t i) const { return values[i]; }
};
using AeroplanePrices = PriceList<false>;
using HelicopterPrices = PriceList<true>;

// "" or what is wrong with the price at `index`.
std::string priceFault(int price, std::size_t index, bool helicopter);

template <bool Helicopters>
struct FieldCodec<PriceList<Helicopters>> {
  static std::string kind() { return "list of prices"; }
  static bool read(const Json& j, PriceList<Helicopters>& out, LoadContext& ctx) {
    if (!FieldCodec<std::vector<int>>::read(j, out.values, ctx)) return false;
    for (std::size_t i = 0; i < out.values.size(); ++i) {
      if (std::string fault = priceFault(out.values[i], i, Helicopters); !fault.empty()) {
        ListReadScope scope(ctx, i);
        ctx.fail(std::move(fault));
        return false;
      }
    }
    return true;
  }
};

}  // namespace aloft
