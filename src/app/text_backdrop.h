#pragma once
// What lies under a line of text: light text gets a drop shadow and a dark rim so it reads over
// snow or sand, five more copies of every glyph to blend. Over a solid dark panel they add
// nothing to see, so text there is drawn once. The panels are the frame's images in draw order.

#include <vector>

#include "platform/frame/frame_snapshot.h"

namespace aloft {

class TextBackdrops {
 public:
  void clear() { drawn_.clear(); }
  // Notes an element as it is drawn; only solid images count as something under what follows.
  void drew(const UiView& element);
  // Whether the last solid image drawn under the whole of `text` is dark.
  bool onDark(const Rect& text) const;

 private:
  struct Backdrop {
    Rect rect;
    bool dark = false;
  };
  std::vector<Backdrop> drawn_;  // kept from frame to frame
};

}  // namespace aloft
