#include "platform/ui/image.h"

namespace aloft {

void Image::describe(TypeBuilder<Image>& type) {
  type.field("color", &Image::color);
  type.field("shape", &Image::shape);
  type.field("cornerRadius", &Image::cornerRadius);
  type.field("icon", &Image::icon);
  type.field("iconColor", &Image::iconColor);
  type.field("fillAmount", &Image::fillAmount);
  type.field("outline", &Image::outline);
}

const NamedValues<Icon>& iconNames() {
  static const NamedValues<Icon> names = {{"none", Icon::None},
                                          {"coin", Icon::Coin},
                                          {"star", Icon::Star},
                                          {"lock", Icon::Lock},
                                          {"play", Icon::Play},
                                          {"pause", Icon::Pause},
                                          {"home", Icon::Home},
                                          {"restart", Icon::Restart},
                                          {"next", Icon::Next},
                                          {"back", Icon::Back},
                                          {"gear", Icon::Gear},
                                          {"sound", Icon::Sound},
                                          {"mute", Icon::Mute},
                                          {"close", Icon::Close},
                                          {"check", Icon::Check},
                                          {"plane", Icon::Plane},
                                          {"helicopter", Icon::Helicopter},
                                          {"gift", Icon::Gift},
                                          {"clock", Icon::Clock},
                                          {"advert", Icon::Advert},
                                          {"heart", Icon::Heart},
                                          {"share", Icon::Share},
                                          {"cart", Icon::Cart},
                                          {"throttle", Icon::Throttle},
                                          {"brake", Icon::Brake}};
  return names;
}

bool FieldCodec<ImageShape>::read(const Json& j, ImageShape& out, LoadContext& ctx) {
  static const NamedValues<ImageShape> names = {{"rect", ImageShape::Rect},
                                                {"rounded", ImageShape::Rounded},
                                                {"circle", ImageShape::Circle},
                                                {"none", ImageShape::None}};
  return readNamedValue(j, out, ctx, names);
}

}  // namespace aloft
