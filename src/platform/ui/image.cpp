/*
 * Registers the fields of an image under their names, and reads its shape from one of four fixed
 * words.
 */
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

bool FieldCodec<ImageShape>::read(const Json& j, ImageShape& out, LoadContext& ctx) {
  // Built once, on the first read. A new ImageShape needs an entry here before data can name it.
  static const NamedValues<ImageShape> names = {{"rect", ImageShape::Rect},
                                                {"rounded", ImageShape::Rounded},
                                                {"circle", ImageShape::Circle},
                                                {"none", ImageShape::None}};
  return readNamedValue(j, out, ctx, names);
}

}  // namespace aloft
