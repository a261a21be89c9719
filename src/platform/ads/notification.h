#pragma once
// One kind of notification of a platform service: a list of handlers, each usually owned by a
// behaviour. A handler whose owner is gone is skipped and dropped, so a destroyed subscriber is
// never called.

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace aloft {

template <class... Args>
class Notification {
 public:
  using Handler = std::function<void(const Args&...)>;

  // `handler` is called for as long as `owner` lives.
  void subscribe(Behaviour& owner, Handler handler) {
    subscribers_.push_back({Ref<Behaviour>(&owner), true, std::move(handler)});
  }
  // A handler without an owner (tests, the front-end).
  void subscribe(Handler handler) { subscribers_.push_back({{}, false, std::move(handler)}); }

  void raise(const Args&... args) {
    std::erase_if(subscribers_, [](const Subscriber& s) { return s.owned && !s.owner; });
    // Copy first: a handler may subscribe more handlers, which join at the next raise.
    const std::vector<Subscriber> current = subscribers_;
    for (const Subscriber& s : current)
      if (!s.owned || s.owner) s.handler(args...);
  }

  std::size_t subscriberCount() const { return subscribers_.size(); }

 private:
  struct Subscriber {
    Ref<Behaviour> owner;
    bool owned = false;
    Handler handler;
  };
  std::vector<Subscriber> subscribers_;
};

}  // namespace aloft
