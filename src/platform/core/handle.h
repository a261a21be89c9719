#pragma once
// Weak handles to scene objects and behaviours. A handle is a slot index stamped with the slot's
// generation; destroying the target bumps the generation, so every old handle reads as null.
// The slot table is shared, so a handle kept past its world (a static `instance`) also reads null.
// A part of the scene rebuilt in place hands its slots over to the objects that replace it
// (HandleTable::redirect): the old handles then read the new objects, until those are destroyed.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace aloft {

class SceneObject;
class Behaviour;

class HandleTable {
 public:
  struct Slot {
    SceneObject* object = nullptr;
    Behaviour* behaviour = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t nextHandedOver = kNoSlot;  // the next slot released with this one
  };
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;

  std::uint32_t acquire(SceneObject* object, Behaviour* behaviour);
  // Releases the slot and every slot handed over to its target.
  void release(std::uint32_t index);
  // Slot `from` and those handed over to it read the target of slot `to` from now on, and are
  // released with it. `from` must be the own slot of a target that is going away.
  void redirect(std::uint32_t from, std::uint32_t to);
  const Slot& slot(std::uint32_t index) const { return slots_[index]; }
  void releaseAll();

 private:
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

// What every handle target carries: its slot in the table.
struct HandleId {
  std::shared_ptr<HandleTable> table;
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit, so `instance = this` reads naturally
    if (target) id_ = target->handleId();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    if (!id_.table) return nullptr;
    const HandleTable::Slot& s = id_.table->slot(id_.index);
    if (s.generation != id_.generation) return nullptr;
    if constexpr (std::is_base_of_v<SceneObject, T>) {
      return static_cast<T*>(s.object);
    } else {
      return static_cast<T*>(s.behaviour);
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { id_ = {}; }

 private:
  HandleId id_;
};

}  // namespace aloft
