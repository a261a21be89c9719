#pragma once
// Test behaviours: a recorder of life-cycle calls, and a probe with fields and operations of
// every kind for scene files.

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace aloft::test {

// Every call any Recorder receives, as "name:hook", in order.
std::vector<std::string>& calls();

class Recorder : public Behaviour {
 public:
  static void describe(TypeBuilder<Recorder>& type);
  static Instance<Recorder> instance;

  std::string label = "r";
  void created() override;
  void activated() override { note("activated"); }
  void initialise() override { note("initialise"); }
  void physicsStep() override { note("step"); }
  void frame() override { note("frame"); }
  void lateFrame() override { note("late"); }
  void deactivated() override { note("deactivated"); }
  void destroyed() override;

  bool recordPerFrame = true;

 private:
  void note(const char* hook);
};

class Probe : public Behaviour {
 public:
  static void describe(TypeBuilder<Probe>& type);

  int count = 0;
  float speed = 0.0f;
  std::string title;
  bool flag = false;
  glm::vec3 offset{0.0f};
  glm::vec4 tint{1.0f};
  Ref<SceneObject> target;
  Ref<Recorder> recorder;
  std::vector<Ref<SceneObject>> panels;
  std::vector<int> values;
  ClickList onClick;

  int pressed = 0;
  int lastArgument = 0;
  std::string lastText;
  void Press() { ++pressed; }
  void SetNumber(int n) { lastArgument = n; }
  void SetText(const std::string& s) { lastText = s; }
  void LoadScene(const std::string& name);
};

// A registry with the runtime's types and the test types above.
void registerTestTypes(TypeRegistry& registry);

}  // namespace aloft::test
