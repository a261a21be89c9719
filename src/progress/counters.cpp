/*
 * Changes a stored integer by one read, one saturating sum and one write.
 */
#include "progress/counters.h"

#include "platform/store/store.h"

namespace aloft {

std::int32_t addToCounter(Store& store, std::string_view key, std::int64_t amount) {
  // A stored 2147483640 plus 100 gives 2147483647.
  const std::int32_t value = saturatingAdd(store.readInt(key, 0), amount);
  store.writeInt(key, value);
  return value;
}

}  // namespace aloft
