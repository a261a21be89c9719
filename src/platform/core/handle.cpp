/*
 * Hands out table slots, reusing free ones first, and links the slots that share a target through
 * nextHandedOver. redirect() joins such chains and release() walks one, bumping each generation so
 * that older handles no longer match.
 */
#include "platform/core/handle.h"

#include <utility>

namespace aloft {

std::uint32_t HandleTable::acquire(SceneObject* object, Behaviour* behaviour) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    // Every slot may come back at once: releasing one (a destroy in flight) never grows the list.
    if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
  }
  slots_[index].object = object;
  slots_[index].behaviour = behaviour;
  return index;
}

void HandleTable::release(std::uint32_t index) {
  while (index != kNoSlot) {
    Slot& s = slots_[index];
    s.object = nullptr;
    s.behaviour = nullptr;
    ++s.generation;
    free_.push_back(index);
    // The link is cut while walking, so a reused slot starts with no chain.
    index = std::exchange(s.nextHandedOver, kNoSlot);
  }
}

void HandleTable::redirect(std::uint32_t from, std::uint32_t to) {
  std::uint32_t last = from;
  for (std::uint32_t i = from; i != kNoSlot; i = slots_[i].nextHandedOver) {
    slots_[i].object = slots_[to].object;
    slots_[i].behaviour = slots_[to].behaviour;
    last = i;
  }
  // Splices the chain of `from` in right after `to`: with slots 5, 7 under `to` and 2, 3 under
  // `from`, the order becomes 5, 2, 3, 7. If `from` were already in that chain, the links would
  // form a loop.
  slots_[last].nextHandedOver = slots_[to].nextHandedOver;
  slots_[to].nextHandedOver = from;
}

void HandleTable::releaseAll() {
  free_.clear();
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    // Free slots were already bumped when they were released.
    if (slots_[i].object || slots_[i].behaviour) ++slots_[i].generation;
    slots_[i].object = nullptr;
    slots_[i].behaviour = nullptr;
    slots_[i].nextHandedOver = kNoSlot;
    free_.push_back(i);
  }
}

}  // namespace aloft
