/*
 * Judges one price by its value, position and list; an empty result lets the price list's read
 * loop go on, a message stops it.
 */
#include "menus/hangar_prices.h"

#include <fmt/format.h>

namespace aloft {

bool isPriceMarker(int price) {
  return price == kAdvertOnlyPrice || price == kTwoAdvertPrice;
}

std::string priceFault(int price, std::size_t index, bool helicopter) {
  if (price < 0) return fmt::format("a price cannot be negative ({})", price);
  // Every other non-negative price, 50000 included, is accepted at any index; only 100000 depends
  // on its place.
  if (price != kTwoAdvertPrice) return "";
  if (helicopter)
    return fmt::format("{} marks an aeroplane unlocked by two adverts; no helicopter can be",
                       kTwoAdvertPrice);
  if (index != kSecondLastTwoAdvertAeroplane && index != kLastTwoAdvertAeroplane)
    return fmt::format("{} marks the two-advert aeroplanes, which are indices {} and {} only",
                       kTwoAdvertPrice, kSecondLastTwoAdvertAeroplane, kLastTwoAdvertAeroplane);
  return "";
}

}  // namespace aloft
