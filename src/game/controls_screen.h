#pragma once
// The key-binding page of the settings screen: three actions at a time, each with its two keys
// and its pad button. Pressing one of those buttons listens for the next key or pad button (the
// front-end binds it and keeps it: platform/input/control_rebinding.h); Previous and Next page
// through the actions. Each row has children "Label" (a Text) and the buttons "Key 1", "Key 2"
// and "Pad", each with a "Label" Text; their click lists call `Listen` with "row slot" ("0 2":
// the first row's pad button) and `Turn` with "next" or "previous".

#include <string>
#include <vector>

#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace aloft {

class ControlsScreen : public Behaviour {
 public:
  static void describe(TypeBuilder<ControlsScreen>& type);

  std::vector<Ref<SceneObject>> rows;
  Ref<Text> promptText;  // what to do now, or which actions the page shows

  void Listen(const std::string& rowAndSlot);
  void Turn(const std::string& direction);

  void activated() override;
  void deactivated() override;
  void frame() override;

  int firstShown() const { return first_; }

 private:
  void refresh();

  int first_ = 0;  // index of the action in the first row
  int shownVersion_ = -1;
};

}  // namespace aloft
