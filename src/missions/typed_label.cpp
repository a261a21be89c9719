#include "missions/typed_label.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace aloft {

namespace {

// Bytes of the UTF-8 character that starts at `lead` (1 for a stray continuation byte).
std::size_t characterLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::size_t characterCount(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();
       at += characterLength(static_cast<unsigned char>(text[at])))
    ++count;
  return count;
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
  const double rate = std::max(kCharactersPerSecond,
                               static_cast<double>(characterCount(message)) / kLongestSeconds);
  double typing = 0.0;  // seconds of game time spent typing
  std::size_t at = 0, typed = 0;
  while (at < message.size()) {
    if (world().input().buttonDown(kSkipButton)) typing = 1.0e9;
    const auto due = static_cast<std::size_t>(typing * rate) + 1;
    std::size_t from = at;
    for (; typed < due && at < message.size(); ++typed)
      at += std::min(characterLength(static_cast<unsigned char>(message[at])), message.size() - at);
    if (Text* text = textComp.get()) text->text.append(message, from, at - from);
    if (at >= message.size()) break;
    co_await nextFrame();
    typing += world().time().deltaTime();
  }
}

}  // namespace aloft
