/*
 * Each change to the table or the pending request raises version_, so a reader can compare numbers
 * to notice it.
 */
#include "platform/input/control_rebinding.h"

#include <algorithm>

namespace aloft {

void ControlRebinding::publish(std::vector<BoundAction> table) {
  table_ = std::move(table);
  ++version_;
}

void ControlRebinding::listen(std::string action, int slot) {
  // An out-of-range slot is pulled in: 5 becomes 2, the pad.
  listening_ = ListenRequest{std::move(action), std::clamp(slot, 0, kPadSlot)};
  ++version_;
}

void ControlRebinding::finish() {
  listening_.reset();
  ++version_;
}

}  // namespace aloft
