#pragma once
// Types out the text of the label on its object, one character a frame or so (game time, so it
// holds still while the game is paused). Multi-byte characters appear whole. The label is emptied
// the moment its object first shows, so a panel opened mid-frame never draws the whole text for
// a frame before the typing begins.

#include <string>

#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace aloft {

class TypedLabel : public Behaviour {
 public:
  std::string message;  // the text to type out, taken from the label when it first shows
  Ref<Text> textComp;

  void created() override;
  void initialise() override;

 private:
  Routine TypeText();
};

}  // namespace aloft
