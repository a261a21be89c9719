#pragma once
// The player's acts that are not axes or buttons: a UI button pressed (by pointer, key, pad,
// script or bot), a full-screen advert closed, an advert clicked. Each is reported here as it
// happens, to whoever listens (a replay being recorded); in an ordinary run no tap is installed
// and reporting costs one lookup.

#include <functional>
#include <string_view>
#include <utility>

#include "platform/core/service.h"
#include "platform/core/world.h"

namespace aloft {

class InputTap : public Service {
 public:
  enum class Act { Press, AdvertClosed, AdvertClicked };
  // `path` is the pressed button's full path; `kind` the clicked advert's kind.
  using Listener = std::function<void(Act, std::string_view path, int kind)>;

  void listen(Listener listener) { listener_ = std::move(listener); }
  void report(Act act, std::string_view path, int kind) {
    if (listener_) listener_(act, path, kind);
  }

 private:
  Listener listener_;
};

inline void reportAct(World& world, InputTap::Act act, std::string_view path = {}, int kind = 0) {
  if (InputTap* tap = world.findService<InputTap>()) tap->report(act, path, kind);
}

}  // namespace aloft
