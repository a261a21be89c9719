/*
 * Registers the typing settings as fields and fetches the label on its own object; it types no
 * text itself.
 */
#include "missions/typewriter_script.h"

#include "platform/core/scene_object.h"

namespace aloft {

void TypewriterScript::describe(TypeBuilder<TypewriterScript>& type) {
  type.field("letterPause", &TypewriterScript::letterPause);
  type.field("typeSound1", &TypewriterScript::typeSound1);
  type.field("typeSound2", &TypewriterScript::typeSound2);
  type.field("planeairportnear", &TypewriterScript::planeairportnear);
  type.field("planesource", &TypewriterScript::planesource);
}

void TypewriterScript::initialise() {
  // textComp is not registered in describe, so it gets its value here.
  textComp = object().component<Text>();
}

}  // namespace aloft
