#pragma once
// Types out the text of the label on its object at a reading pace: 40 characters a second, faster
// for a long text so that the whole of it is there within 2.5 s, at any frame rate (game time, so
// it holds still while the game is paused). A tap, click, key or pad button shows the rest at
// once. Multi-byte characters appear whole. The label is emptied the moment its object first
// shows, so a panel opened mid-frame never draws the whole text for a frame before the typing
// begins.

#include <string>

#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace aloft {

class TypedLabel : public Behaviour {
 public:
  static constexpr double kCharactersPerSecond = 40.0;
  static constexpr double kLongestSeconds = 2.5;

  std::string message;  // the text to type out, taken from the label when it first shows
  Ref<Text> textComp;

  void created() override;
  void initialise() override;

 private:
  Routine TypeText();
};

}  // namespace aloft
