/*
 * Defines behaviours for scene tests and logs the life-cycle hooks a Recorder receives. Its hooks
 * all go through note(), which appends to the one log behind calls(), so entries from several
 * recorders interleave in call order. registerTestTypes() adds the types to a registry by name,
 * and each describe() ties field and operation names to members.
 */
#include "support/recorder.h"

#include "game/game_types.h"
#include "platform/core/scene_manager.h"

namespace aloft::test {

// One log serves the whole process and keeps growing until a caller clears it through the returned
// reference.
std::vector<std::string>& calls() {
  static std::vector<std::string> log;
  return log;
}

Instance<Recorder> Recorder::instance;

void Recorder::describe(TypeBuilder<Recorder>& type) {
  type.field("label", &Recorder::label);
  type.field("recordPerFrame", &Recorder::recordPerFrame);
}

void Recorder::created() {
  instance.set(this);
  note("created");
}

void Recorder::destroyed() {
  note("destroyed");
  instance.clear(this);
}

// With label "r", the hook "step" is logged as "r:step"; when recordPerFrame is false, step, frame
// and late are dropped and other hooks still logged.
void Recorder::note(const char* hook) {
  // As a string_view, == compares the text; on raw pointers it would compare addresses.
  const std::string_view h = hook;
  if (!recordPerFrame && (h == "step" || h == "frame" || h == "late")) return;
  std::string entry = label;
  entry.append(":").append(h);
  calls().push_back(std::move(entry));
}

void Probe::describe(TypeBuilder<Probe>& type) {
  type.field("count", &Probe::count);
  type.field("speed", &Probe::speed);
  type.field("title", &Probe::title);
  type.field("flag", &Probe::flag);
  type.field("offset", &Probe::offset);
  type.field("tint", &Probe::tint);
  type.field("target", &Probe::target);
  type.field("recorder", &Probe::recorder);
  type.field("panels", &Probe::panels).atLeastAsMany("values");
  type.field("values", &Probe::values);
  type.field("onClick", &Probe::onClick);
  type.operation("Press", &Probe::Press);
  type.operation("SetNumber", &Probe::SetNumber);
  type.operation("SetText", &Probe::SetText);
  type.operation("LoadScene", &Probe::LoadScene);
}

void Probe::LoadScene(const std::string& name) {
  world().scenes().load(name);
}

// Needs every field set: shows the loader's required-field check.
class Strict : public Behaviour {
 public:
  static void describe(TypeBuilder<Strict>& type) {
    type.field("panel", &Strict::panel).required();
    type.field("triple", &Strict::triple).count(3);
  }
  Ref<SceneObject> panel;
  std::vector<float> triple;
};

void registerTestTypes(TypeRegistry& registry) {
  registerAllTypes(registry);
  registry.add<Recorder>("Recorder");
  registry.add<Probe>("Probe");
  registry.add<Strict>("Strict");
}

}  // namespace aloft::test
