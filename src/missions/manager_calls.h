#pragma once
// Two small steps every mode manager takes many times: write a UI text that may be unset, and
// make an advert call only when the ad manager runs (the operation goes on without it).

#include <string>

#include "platform/ui/text.h"
#include "services/home_screen.h"

namespace aloft {

inline void setText(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.get()) t->text = value;
}

template <class Call>
void withAds(Call call) {
  if (HomeScreen* ads = HomeScreen::instance.get()) call(*ads);
}

}  // namespace aloft
