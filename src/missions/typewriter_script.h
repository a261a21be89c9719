#pragma once
// Typing settings kept with a text label: a letter pause, two typing sounds and an airport sound
// with the source that would play them. Nothing reads them; the label is typed by TypedLabel.

#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace aloft {

class TypewriterScript : public Behaviour {
 public:
  static void describe(TypeBuilder<TypewriterScript>& type);

  float letterPause = 0.0f;  // seconds
  ClipName typeSound1;
  ClipName typeSound2;
  ClipName planeairportnear;
  Ref<AudioSource> planesource;
  Ref<Text> textComp;  // the label on the same object, fetched at initialisation

  void initialise() override;
};

}  // namespace aloft
