// The behaviour life cycle, in its exact order, for objects active and inactive at load.

#include <gtest/gtest.h>

#include "platform/core/scene_manager.h"
#include "support/recorder.h"
#include "support/scene_folder.h"

namespace aloft::test {
namespace {

using Calls = std::vector<std::string>;

class LifeCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    calls().clear();
    registerTestTypes(world.types());
  }
  void load(const std::string& objects) {
    folder = std::make_unique<SceneFolder>(std::map<std::string, std::string>{
        {"s.json", R"({"format": 1, "objects": )" + objects + "}"}});
    world.scenes().setAssets(folder->path());
    ASSERT_EQ(world.scenes().setBuildList({{"S", 0, "s.json"}}), "");
    ASSERT_EQ(world.scenes().loadNow("S"), "");
  }
  Calls take() { return std::exchange(calls(), {}); }

  World world;
  std::unique_ptr<SceneFolder> folder;
};

TEST_F(LifeCycle, ActiveAndInactiveObjectsAtLoad) {
  load(R"([
    {"name": "A", "components": [{"type": "Recorder", "label": "a"}],
     "children": [{"name": "A1", "components": [{"type": "Recorder", "label": "a1"}]}]},
    {"name": "B", "active": false, "components": [{"type": "Recorder", "label": "b"}],
     "children": [{"name": "B1", "components": [{"type": "Recorder", "label": "b1"}]}]},
    {"name": "C", "components": [{"type": "Recorder", "label": "c", "enabled": false}]}
  ])");
  // Created and activated per object, parents first; the disabled one is created only.
  EXPECT_EQ(take(), (Calls{"a:created", "a:activated", "a1:created", "a1:activated", "c:created"}));

  world.runFrame(1.0 / 60.0);  // 1/60 s banks less than one 0.02 s step
  EXPECT_EQ(take(),
            (Calls{"a:initialise", "a1:initialise", "a:frame", "a1:frame", "a:late", "a1:late"}));
  world.runFrame(1.0 / 60.0);  // now one step is due
  EXPECT_EQ(take(), (Calls{"a:step", "a1:step", "a:frame", "a1:frame", "a:late", "a1:late"}));

  world.find("A")->transform();  // find sees active objects only
  EXPECT_EQ(world.find("B"), nullptr);
  world.findPath("/B")->setActive(true);
  EXPECT_EQ(take(), (Calls{"b:created", "b:activated", "b1:created", "b1:activated"}));
  world.findPath("/A")->setActive(false);
  EXPECT_EQ(take(), (Calls{"a:deactivated", "a1:deactivated"}));

  world.findPath("/B")->component<Recorder>()->recordPerFrame = false;
  world.findPath("/B/B1")->component<Recorder>()->recordPerFrame = false;
  world.runFrame(1.0 / 60.0);
  EXPECT_EQ(take(), (Calls{"b:initialise", "b1:initialise"}));

  world.findPath("/A")->setActive(true);  // reactivation: no second created or initialise
  EXPECT_EQ(take(), (Calls{"a:activated", "a1:activated"}));
  world.findPath("/C")->component<Recorder>()->setEnabled(true);
  EXPECT_EQ(take(), (Calls{"c:activated"}));
}

TEST_F(LifeCycle, DestroyTakesEffectAtEndOfFrameAndClearsHandles) {
  load(
      R"([{"name": "A", "components": [{"type": "Recorder", "label": "a", "recordPerFrame": false}],
            "children": [{"name": "A1"}]}])");
  world.runFrame(1.0 / 60.0);
  take();
  SceneObject* a = world.findPath("/A");
  Ref<SceneObject> handle = a->ref();
  Ref<SceneObject> child = world.findPath("/A/A1")->ref();
  Ref<Recorder> recorder = a->component<Recorder>();
  ASSERT_TRUE(Recorder::instance);

  a->destroy();
  EXPECT_TRUE(handle) << "destruction waits for the end of the frame";
  EXPECT_EQ(world.find("A"), nullptr) << "but a queued object is no longer found";
  world.runFrame(1.0 / 60.0);
  EXPECT_EQ(take(), (Calls{"a:deactivated", "a:destroyed"}));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(child);
  EXPECT_FALSE(recorder);
  EXPECT_FALSE(Recorder::instance);
  EXPECT_TRUE(world.roots().empty());
}

TEST_F(LifeCycle, AHandleWhoseSlotWasReusedStaysNull) {
  SceneObject& first = world.createObject("First");
  Recorder& firstRecorder = first.addComponent<Recorder>();
  Ref<SceneObject> oldObject = &first;
  Ref<Recorder> oldRecorder = &firstRecorder;
  first.destroy();
  world.runFrame(1.0 / 60.0);
  // The freed slots go to the next objects and behaviours made.
  std::vector<SceneObject*> made;
  for (int i = 0; i < 8; ++i) {
    made.push_back(&world.createObject("Next" + std::to_string(i)));
    made.back()->addComponent<Recorder>();
  }
  EXPECT_EQ(oldObject.get(), nullptr);
  EXPECT_EQ(oldRecorder.get(), nullptr);
  for (SceneObject* object : made) {
    EXPECT_FALSE(oldObject == object);
    EXPECT_FALSE(oldRecorder == object->component<Recorder>());
  }
}

TEST_F(LifeCycle, BehaviourAddedDuringAPassJoinsTheNextOne) {
  struct Spawner : Behaviour {
    void frame() override {
      if (spawned) return;
      spawned = true;
      object().addComponent<Recorder>();
    }
    bool spawned = false;
  };
  load("[]");
  world.createObject("S").addComponent<Spawner>();
  take();
  world.runFrame(1.0 / 60.0);
  // Created and activated at once; no frame or late call before its initialise.
  EXPECT_EQ(take(), (Calls{"r:created", "r:activated"}));
  world.runFrame(1.0 / 60.0);
  EXPECT_EQ(take(), (Calls{"r:initialise", "r:step", "r:frame", "r:late"}));
}

TEST_F(LifeCycle, APassCallsWhatAHookActivatesLaterInOrderAndSkipsWhatItDeactivates) {
  struct Switcher : Behaviour {
    void frame() override {
      for (SceneObject* o : turnOn)
        o->setActive(true);
      for (SceneObject* o : turnOff)
        o->setActive(false);
      turnOn.clear();
      turnOff.clear();
    }
    std::vector<SceneObject*> turnOn, turnOff;
  };
  load("[]");
  // Registration order: a, the switcher, b, c.
  world.createObject("A").addComponent<Recorder>().label = "a";
  Switcher& switcher = world.createObject("S").addComponent<Switcher>();
  world.createObject("B").addComponent<Recorder>().label = "b";
  world.createObject("C").addComponent<Recorder>().label = "c";
  world.runFrame(1.0 / 60.0);
  world.findPath("/A")->setActive(false);
  world.findPath("/C")->setActive(false);
  take();
  switcher.turnOn = {world.findPath("/A"), world.findPath("/C")};
  switcher.turnOff = {world.findPath("/B")};
  world.runFrame(1.0 / 60.0);  // one step, before the switch
  // a comes before the switcher, so its frame call has passed; c comes after and is called.
  EXPECT_EQ(take(), (Calls{"b:step", "a:activated", "c:activated", "b:deactivated", "c:frame",
                           "a:late", "c:late"}));
  EXPECT_EQ(world.activeBehaviours().size(), 3u);
}

// A pass reaches each behaviour whose class has that hook, its own or a base class's, however
// the behaviour was made, and keeps registration order across them.
TEST_F(LifeCycle, EveryPassReachesEachClassWithThatHookInOrder) {
  struct Stepper : Behaviour {
    void physicsStep() override { calls().push_back("a:step"); }
  };
  struct Framer : Behaviour {
    std::string label;
    void frame() override { calls().push_back(label + ":frame"); }
  };
  struct InheritsFrame : Framer {};
  load(R"([{"name": "D", "components": [{"type": "Recorder", "label": "d"}]}])");
  world.createObject("A").addComponent<Stepper>();
  world.createObject("B").addComponent<InheritsFrame>().label = "b";
  auto made = std::make_unique<InheritsFrame>();
  made->label = "c";
  world.createObject("C").addComponent(std::move(made));
  world.runFrame(1.0 / 60.0);  // initialises them all
  take();
  world.runFrame(Time::kFixedStep);
  EXPECT_EQ(take(), (Calls{"d:step", "a:step", "d:frame", "b:frame", "c:frame", "d:late"}));
}

TEST_F(LifeCycle, WorldTeardownClearsEveryInstance) {
  {
    World other;
    registerTestTypes(other.types());
    other.createObject("X").addComponent<Recorder>();
    EXPECT_TRUE(Recorder::instance);
  }
  EXPECT_FALSE(Recorder::instance);
}

}  // namespace
}  // namespace aloft::test
