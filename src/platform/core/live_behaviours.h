#pragma once
// The behaviours a world runs at most one of at a time (the ad manager, the running mode's
// manager, the level timer ...), looked up by type instead of through static pointers. A behaviour
// publishes itself when it is created and withdraws when it is destroyed; because the world keeps
// a handle, a lookup after the object is gone reads null, and a new world starts with none.
//
//     void created() override { LiveBehaviours::of(world()).publish(*this); }
//     void destroyed() override { LiveBehaviours::of(world()).withdraw(*this); }
//     if (Timer* timer = live<Timer>(world())) ...

#include <typeindex>
#include <unordered_map>

#include "platform/core/behaviour.h"
#include "platform/core/service.h"

namespace aloft {

class LiveBehaviours : public Service {
 public:
  static LiveBehaviours& of(World& world);

  // `behaviour` becomes the live one of its type (a later one replaces an earlier one).
  template <class T>
  void publish(T& behaviour) {
    slots_[std::type_index(typeid(T))] = Ref<Behaviour>(&behaviour);
  }
  // Withdraws `behaviour` if it is still the live one of its type.
  template <class T>
  void withdraw(const T& behaviour) {
    auto it = slots_.find(std::type_index(typeid(T)));
    if (it != slots_.end() && it->second.get() == &behaviour) slots_.erase(it);
  }
  template <class T>
  T* find() const {
    auto it = slots_.find(std::type_index(typeid(T)));
    return it == slots_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  std::unordered_map<std::type_index, Ref<Behaviour>> slots_;
};

// The live behaviour of type T in `world`, or null.
template <class T>
T* live(World& world) {
  return LiveBehaviours::of(world).find<T>();
}

}  // namespace aloft
