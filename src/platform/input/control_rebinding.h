#pragma once
// Where the key-binding screen and the front-end meet. The front-end publishes the bindings in
// use (per action its label and the names of its two keys and its pad button); the screen asks
// it to listen for the next key or pad button pressed for one slot; the front-end then binds that
// press itself (it reaches neither the game nor the menus), keeps it in the player's settings and
// publishes the table again. Esc or the pad's Back button cancels.
//
//   rebinding.listen("throttle", kPadSlot);   // the screen
//   if (rebinding.listening()) ...            // the front-end, on the next key or button

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/service.h"

namespace aloft {

inline constexpr int kKeySlots = 2;  // slots 0 and 1 are keys
inline constexpr int kPadSlot = 2;   // slot 2 is the pad button

struct BoundAction {
  std::string action;                // "nose-down", as the settings file names it
  std::string label;                 // "Nose down"
  std::array<std::string, 3> slots;  // what the player sees: "Up", "W", "Pad A"; "" for none
};

struct ListenRequest {
  std::string action;
  int slot = 0;
};

class ControlRebinding : public Service {
 public:
  const std::vector<BoundAction>& table() const { return table_; }
  int version() const { return version_; }  // counts publications and requests
  void publish(std::vector<BoundAction> table);

  void listen(std::string action, int slot);
  void finish();  // bound or cancelled
  const std::optional<ListenRequest>& listening() const { return listening_; }

 private:
  std::vector<BoundAction> table_;
  std::optional<ListenRequest> listening_;
  int version_ = 0;
};

}  // namespace aloft
