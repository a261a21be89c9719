#include "missions/typed_label.h"

#include "platform/core/scene_object.h"

namespace aloft {

namespace {

// Bytes of the UTF-8 character that starts at `lead` (1 for a stray continuation byte).
std::size_t characterLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void TypedLabel::created() {
  textComp = object().component<Text>();
  if (!textComp) return;
  message = textComp->text;
  textComp->text = "";
}

void TypedLabel::initialise() {
  if (!textComp) return;
  // A label written between showing and the first frame types what was written.
  if (!textComp->text.empty()) {
    message = textComp->text;
    textComp->text = "";
  }
  startRoutine(TypeText());
}

Routine TypedLabel::TypeText() {
  std::size_t at = 0;
  while (at < message.size()) {
    const std::size_t length =
        std::min(characterLength(static_cast<unsigned char>(message[at])), message.size() - at);
    if (Text* text = textComp.get()) text->text += message.substr(at, length);
    at += length;
    co_await nextFrame();
    co_await waitSeconds(0.001);
  }
}

}  // namespace aloft
