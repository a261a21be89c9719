// Rigid bodies, drag, gravity, faults, triggers (with the sweep), ray casts, contacts and wheels.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain_collider.h"
#include "platform/physics/wheel_collider.h"

namespace aloft {
namespace {

// Runs small scenes through a World, one physics step per frame, and reads back the state of
// bodies and the events their colliders send. The PhysicsTest fixture builds balls and boxes, and
// Listener turns each callback into a line of text such as "enter Ring" that a test can count.
// Forces and moved positions are followed by a step before their result is read. Some tests build
// a new World for each case, so that no body or event carries over.
constexpr double kStep = Time::kFixedStep;

// Counts what a behaviour hears, by the far side's object name.
class Listener : public Behaviour {
 public:
  std::vector<std::string> heard;
  void triggerEnter(Collider& other) override { heard.push_back("enter " + other.object().name()); }
  void triggerStay(Collider& other) override { heard.push_back("stay " + other.object().name()); }
  void triggerLeave(Collider& other) override { heard.push_back("leave " + other.object().name()); }
  void contactEnter(const Contact& c) override {
    heard.push_back("contact " + c.collider->object().name());
    lastNormal = c.normal;
  }
  // Compares whole lines, so the kind of event and the object's name must both match; objects that
  // share a name are counted together.
  int count(const std::string& line) const {
    return static_cast<int>(std::count(heard.begin(), heard.end(), line));
  }
  // Overwritten by each new contact, so it holds the latest normal, and zero before the first.
  glm::vec3 lastNormal{0.0f};
};

// Google Test builds a new fixture for each test, so each one starts with its own World.
class PhysicsTest : public ::testing::Test {
 protected:
  // One frame of exactly one physics step.
  void step(int steps = 1) {
    for (int i = 0; i < steps; ++i)
      world.runFrame(kStep);
  }
  // Leaves mass, drag and gravity at their defaults; a test sets them through the returned body
  // before it steps.
  Rigidbody& ball(const std::string& name, glm::vec3 at, float radius = 0.5f) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>().radius = radius;
    return o.addComponent<Rigidbody>();
  }
  // Adds no Rigidbody, so the box stays where it is put and can serve as ground, runway or trigger
  // zone.
  BoxCollider& box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(at);
    BoxCollider& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
  }

  World world;
};

TEST_F(PhysicsTest, GravityBelongsToEachBody) {
  struct Case {
    bool useGravity;
    glm::vec3 gravity;
    float expectedVy;  // after 1 s
  };
  const std::vector<Case> cases = {
      {true, {0, -9.81f, 0}, -9.81f}, {true, {0, -1, 0}, -1.0f}, {false, {0, -9.81f, 0}, 0.0f}};
  std::vector<Rigidbody*> bodies;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // At 10 units apart, balls of radius 0.5 cannot touch and disturb each other's speed.
    Rigidbody& b = ball("b" + std::to_string(i), {10.0f * i, 100, 0});
    b.useGravity = cases[i].useGravity;
    b.gravity = cases[i].gravity;
    bodies.push_back(&b);
  }
  // 50 steps of 0.02 s make 1 s, so the speed gained equals the gravity: 50 * 0.02 * -9.81 =
  // -9.81.
  step(50);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_NEAR(bodies[i]->velocity().y, cases[i].expectedVy, 1e-3f) << "case " << i;
}

TEST_F(PhysicsTest, DragScalesVelocityEveryStepAndNothingElseDamps) {
  struct Case {
    float drag, angularDrag;
  };
  for (const Case& c : {Case{0, 0}, Case{0.5f, 2}, Case{100, 100}}) {
    World fresh;
    SceneObject& o = fresh.createObject("b");
    o.addComponent<SphereCollider>();
    Rigidbody& b = o.addComponent<Rigidbody>();
    b.useGravity = false;
    b.drag = c.drag;
    b.angularDrag = c.angularDrag;
    b.setVelocity({10, 0, 0});
    b.setAngularVelocity({0, 1, 0});
    for (int i = 0; i < 10; ++i)
      fresh.runFrame(kStep);
    // Each step multiplies the velocity by 1 - drag * 0.02. Drag 0.5 gives 0.99 a step, so 10
    // falls to about 9.04 after ten steps. Drag 100 would give a factor of -1; it is held at 0, so
    // the body stops instead of turning back.
    const float linear = std::pow(std::max(0.0f, 1.0f - c.drag * 0.02f), 10.0f);
    // The same rule for spin: angular drag 2 gives 0.96 a step, which leaves about 0.665 of the 1
    // rad/s.
    const float angular = std::pow(std::max(0.0f, 1.0f - c.angularDrag * 0.02f), 10.0f);
    EXPECT_NEAR(b.velocity().x, 10.0f * linear, 1e-3f) << "drag " << c.drag;
    EXPECT_NEAR(b.angularVelocity().y, angular, 1e-3f) << "angular drag " << c.angularDrag;
  }
}

TEST_F(PhysicsTest, ForceAndTorqueActOverOneStepDividedByMassAndInertia) {
  Rigidbody& b = ball("b", {0, 0, 0}, 1.0f);
  b.useGravity = false;
  b.angularDrag = 0;
  b.mass = 2;
  step();  // let the body join the engine
  b.addForce({4, 0, 0});
  b.addTorque({0, 0.8f, 0});
  step();
  // A force of 4 on a mass of 2 accelerates by 2, which over 0.02 s adds 0.04.
  EXPECT_NEAR(b.velocity().x, 4.0f / 2.0f * 0.02f, 1e-5f);
  // Two fifths of mass times radius squared is 0.8, so a torque of 0.8 adds 0.02 rad/s in one
  // step.
  const float inertia = 0.4f * 2.0f * 1.0f;  // solid ball
  EXPECT_NEAR(b.angularVelocity().y, 0.8f / inertia * 0.02f, 1e-4f);
  step();  // the force does not linger
  EXPECT_NEAR(b.velocity().x, 0.04f, 1e-5f);
}

TEST_F(PhysicsTest, NonFiniteInputIsLoggedOnceAndTheBodyStopped) {
  world.log().capture(true);
  Rigidbody& b = ball("Plane", {0, 5, 0});
  b.useGravity = false;
  b.setVelocity({3, 0, 0});
  step();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Bad input in five steps running must still give a single message, or a force that stays broken
  // would flood the log.
  for (int i = 0; i < 5; ++i) {
    b.addForce({nan, 0, 0});
    step();
  }
  EXPECT_EQ(std::count(world.log().captured().begin(), world.log().captured().end(),
                       "Rigidbody \"/Plane\": non-finite force handed in; the body is stopped"),
            1);
  // Exactly zero: the 3 units/s the body had before the bad force are dropped as well.
  EXPECT_EQ(b.velocity(), glm::vec3(0.0f));
  const glm::vec3 p = b.transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));

  // The setter turns an infinite velocity into zero at once, with no step between.
  b.setVelocity({std::numeric_limits<float>::infinity(), 0, 0});
  EXPECT_EQ(b.velocity(), glm::vec3(0.0f));
}

// A fast body must never fly through a thin trigger unseen: the swept test finds it even when
// no step ends inside the volume.
TEST_F(PhysicsTest, NoSpeedMissesATrigger) {
  for (float speed : {20.0f, 60.0f, 150.0f, 300.0f}) {
    for (float thickness : {0.2f, 4.0f}) {
      World fresh;
      SceneObject& ring = fresh.createObject("Ring");
      // At 300 units/s a step covers 6 units, so steps end at z = 48 and z = 54. Even the 4 thick
      // volume, from 48.37 to 52.37, lies between them, and only a test of the path in between can
      // find it.
      ring.transform().setPosition({0, 0, 50.37f});
      BoxCollider& volume = ring.addComponent<BoxCollider>();
      volume.size = {10, 10, thickness};
      volume.isTrigger = true;
      Listener& ringHears = ring.addComponent<Listener>();
      SceneObject& plane = fresh.createObject("Plane");
      plane.addComponent<SphereCollider>().radius = 0.1f;
      Rigidbody& body = plane.addComponent<Rigidbody>();
      body.useGravity = false;
      body.setVelocity({0, 0, speed});
      Listener& planeHears = plane.addComponent<Listener>();
      // The run ends at z = 120, well past the ring, so the leave has had time to arrive. At 20
      // units/s, 0.4 a step, the 300 steps are just enough for that distance.
      for (int i = 0; i < 300 && plane.transform().position().z < 120.0f; ++i)
        fresh.runFrame(kStep);
      const std::string at = std::to_string(speed) + " units/s, " + std::to_string(thickness);
      // Exactly one enter and one leave are due, even when the whole crossing falls within a
      // single step.
      EXPECT_EQ(planeHears.count("enter Ring"), 1) << at;
      EXPECT_EQ(planeHears.count("leave Ring"), 1) << at;
      EXPECT_EQ(ringHears.count("enter Plane"), 1) << at;
    }
  }
}

TEST_F(PhysicsTest, TriggerPairsPerColliderReachBothSidesAndTheBody) {
  box("Zone", {0, 0, 0}, {10, 10, 10}, true).object().addComponent<Listener>();
  Listener& zone = *world.find("Zone")->component<Listener>();
  SceneObject& craft = world.createObject("Craft");
  craft.transform().setPosition({0, 0, -20});
  Rigidbody& body = craft.addComponent<Rigidbody>();
  body.useGravity = false;
  Listener& craftHears = craft.addComponent<Listener>();
  // The children have colliders but no body of their own, so both count as parts of the craft's
  // body, one unit ahead of its centre and one behind.
  for (const char* part : {"Nose", "Tail"}) {
    SceneObject& child = world.createObject(part, &craft);
    child.transform().setLocalPosition({0, 0, part[0] == 'N' ? 1.0f : -1.0f});
    child.addComponent<SphereCollider>().radius = 0.5f;
  }
  Listener& noseHears = world.find("Nose")->addComponent<Listener>();
  // This step runs with the craft 20 units away and outside the zone, so the enters counted below
  // come from the move that follows.
  step();
  body.setPosition({0, 0, 0});
  step();
  EXPECT_EQ(zone.count("enter Nose"), 1);
  EXPECT_EQ(zone.count("enter Tail"), 1);
  EXPECT_EQ(craftHears.count("enter Zone"), 2);  // the body hears both of its pairs
  EXPECT_EQ(noseHears.count("enter Zone"), 1);   // a collider hears only its own
  step(3);
  // Three steps give three stays, so the step that sent the enter did not also send a stay.
  EXPECT_EQ(zone.count("stay Nose"), 3);
  body.setPosition({0, 0, 100});
  step();
  EXPECT_EQ(zone.count("leave Nose"), 1);
  // With both parts outside, no pair may remain, or it would still be taken as overlapping.
  EXPECT_EQ(world.findService<Physics>()->triggerPairCount(), 0u);
}

TEST_F(PhysicsTest, ATriggerMovedByAnAncestorIsFoundWhereItNowIs) {
  SceneObject& course = world.createObject("Course");
  SceneObject& gates = world.createObject("Gates", &course);
  SceneObject& gate = world.createObject("Gate", &gates);
  BoxCollider& volume = gate.addComponent<BoxCollider>();
  volume.size = {4, 4, 4};
  volume.isTrigger = true;
  SceneObject& craft = world.createObject("Craft");
  craft.transform().setPosition({0, 0, 50});
  craft.addComponent<SphereCollider>().radius = 0.5f;
  craft.addComponent<Rigidbody>().useGravity = false;
  Listener& hears = craft.addComponent<Listener>();
  // The gate is still at the origin, 50 units from the craft, so nothing may be heard yet.
  step(3);
  EXPECT_TRUE(hears.heard.empty());
  course.transform().setPosition({0, 0, 50});  // two levels up
  // Only the ancestor's transform was written. The step has to derive the gate's place from its
  // parents, which puts it on the craft at z = 50.
  step();
  EXPECT_EQ(hears.count("enter Gate"), 1);
  course.transform().setPosition({0, 0, 0});
  step();
  // The craft has not moved at all; a leave is also due when the volume is what goes away.
  EXPECT_EQ(hears.count("leave Gate"), 1);
}

// Bodies and solids that stay put are left alone from one step to the next, yet whatever moves
// to them, or they to it, is still met where it now is.
TEST_F(PhysicsTest, WhatRestsIsStillMetWhenItOrSomethingElseMoves) {
  SceneObject& post = world.createObject("Post");
  post.addComponent<BoxCollider>().size = {2, 2, 2};
  Rigidbody& still = post.addComponent<Rigidbody>();
  still.isKinematic = true;
  Listener& postHears = post.addComponent<Listener>();
  BoxCollider& zone = box("Zone", {0, 0, 40}, {4, 4, 4}, true);
  BoxCollider& wall = box("Wall", {0, 0, -40}, {4, 4, 4});
  step(5);
  EXPECT_TRUE(postHears.heard.empty());

  zone.object().transform().setPosition({0, 0, 1});  // a volume comes to the resting body
  step();
  EXPECT_EQ(postHears.count("enter Zone"), 1);
  still.setPosition({0, 0, 60});  // and the body leaves it, moved by hand
  step();
  EXPECT_EQ(postHears.count("leave Zone"), 1);

  Rigidbody& falling = ball("Ball", {0, 3, 60});  // lands on the kinematic body at rest
  Listener& ballHears = falling.object().addComponent<Listener>();
  step(60);
  EXPECT_EQ(ballHears.count("contact Post"), 1);
  EXPECT_NEAR(falling.transform().position().y, 1.5f, 0.1f);

  wall.object().transform().setPosition({0, -0.5f, 200});  // a moved solid is hit where it is
  step();
  const auto hit = world.physics().raycast({0, 30, 200}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Wall");
  EXPECT_FALSE(world.physics().raycast({0, 30, -40}, {0, -1, 0}));
}

// A step looks only at the solids whose objects moved; what moves them, and what goes meanwhile,
// must not matter.
TEST_F(PhysicsTest, SolidsAreMetWhereTheyNowAreHoweverTheyMoved) {
  auto hitAt = [this](float x) {
    const auto hit = world.physics().raycast({x, 30, 0}, {0, -1, 0});
    return hit ? hit->collider->object().name() : std::string("nothing");
  };
  SceneObject& group = world.createObject("Group");
  SceneObject& slab = world.createObject("Slab", &group);
  slab.addComponent<BoxCollider>().size = {4, 1, 4};
  BoxCollider& second = slab.addComponent<BoxCollider>();  // two solids on one object
  second.size = {4, 1, 4};
  BoxCollider& gone = box("Gone", {40, 0, 0}, {4, 1, 4});
  step();
  EXPECT_EQ(hitAt(0), "Slab");

  group.transform().setPosition({20, 0, 0});  // moved with its parent
  step();
  EXPECT_EQ(hitAt(0), "nothing");
  EXPECT_EQ(hitAt(20), "Slab");

  world.destroy(second);  // one of its solids goes; the other still follows it
  slab.transform().setPosition({-20, 0, 0});
  step();
  EXPECT_EQ(hitAt(20), "nothing");
  EXPECT_EQ(hitAt(-20), "Slab");

  gone.object().transform().setPosition({60, 0, 0});  // moved, then gone before the step
  world.destroy(gone.object());
  step(2);
  EXPECT_EQ(hitAt(40), "nothing");
  EXPECT_EQ(hitAt(60), "nothing");
}

// A volume counts as entered when the shapes meet, however deep: from a graze to wholly inside,
// and for a rounded or a flat shape on either side, and a ground-shaped (concave) volume.
TEST_F(PhysicsTest, ABodyIsInAVolumeExactlyWhenTheirShapesMeet) {
  enum class Probe { Ball, Block, Capsule };
  enum class Volume { Block, Ball, Ground };
  struct Case {
    Probe probe;
    Volume volume;
    float gap;  // between the surfaces along X; negative overlaps
    bool inside;
  };
  // Probes are 1 wide (radius 0.5); volumes 10 wide, their near face at x = -5.
  const std::vector<Case> cases = {
      {Probe::Ball, Volume::Block, 0.05f, false},    {Probe::Ball, Volume::Block, -0.05f, true},
      {Probe::Ball, Volume::Block, -5.5f, true},     {Probe::Block, Volume::Block, 0.05f, false},
      {Probe::Block, Volume::Block, -0.05f, true},   {Probe::Block, Volume::Block, -5.5f, true},
      {Probe::Capsule, Volume::Block, 0.05f, false}, {Probe::Capsule, Volume::Block, -0.05f, true},
      {Probe::Capsule, Volume::Block, -5.5f, true},  {Probe::Ball, Volume::Ball, 0.05f, false},
      {Probe::Ball, Volume::Ball, -0.05f, true},     {Probe::Block, Volume::Ball, -5.5f, true},
      {Probe::Ball, Volume::Ground, 0.05f, false},   {Probe::Ball, Volume::Ground, -0.05f, true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    World fresh;
    SceneObject& zone = fresh.createObject("Zone");
    if (c.volume == Volume::Ground) {
      // A flat field whose surface, seen from the probe, is the plane x = -5.
      zone.transform().setPosition({-5, -50, -50});
      // A quarter turn about Z points the field's up side to -X, towards the probe. The field
      // extends from its corner, so starting at -50 in Y and Z centres it on the probe.
      zone.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
      TerrainCollider& ground = zone.addComponent<TerrainCollider>();
      ground.size = {100, 1, 100};
      ground.isTrigger = true;
    } else if (c.volume == Volume::Ball) {
      SphereCollider& ball = zone.addComponent<SphereCollider>();
      ball.radius = 5.0f;
      ball.isTrigger = true;
    } else {
      BoxCollider& block = zone.addComponent<BoxCollider>();
      block.size = {10, 10, 10};
      block.isTrigger = true;
    }
    SceneObject& craft = fresh.createObject("Craft");
    // The near face, less the probe's half width, less the gap: 0.05 gives x = -5.55 and stays
    // clear, -0.05 gives -5.45 and grazes, and -5.5 gives 0, the centre of the box or ball.
    craft.transform().setPosition({-5.0f - 0.5f - c.gap, 0, 0});
    if (c.probe == Probe::Ball) craft.addComponent<SphereCollider>().radius = 0.5f;
    if (c.probe == Probe::Block) craft.addComponent<BoxCollider>().size = {1, 1, 1};
    // The capsule is 3 long, but only its radius lies along X, so the placing above fits it too.
    if (c.probe == Probe::Capsule) {
      CapsuleCollider& capsule = craft.addComponent<CapsuleCollider>();
      capsule.radius = 0.5f;
      capsule.height = 3.0f;
    }
    craft.addComponent<Rigidbody>().useGravity = false;
    Listener& hears = craft.addComponent<Listener>();
    fresh.runFrame(kStep);
    fresh.runFrame(kStep);
    // The first of the two steps sends the enter and the second the stay, so an overlapping pair
    // gives one stay and a separate pair none.
    EXPECT_EQ(hears.count("stay Zone"), c.inside ? 1 : 0) << "case " << i;
  }
}

TEST_F(PhysicsTest, RaycastFindsSolidGroundAndTerrainButNoTriggers) {
  box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  // The cloud fills y = 19 to 21, right in the path of the ray cast down from 30; as a trigger it
  // must not stop it.
  box("Cloud", {0, 20, 0}, {50, 2, 50}, true);
  SceneObject& hill = world.createObject("Hill");
  hill.transform().setPosition({200, 0, 0});
  TerrainCollider& terrain = hill.addComponent<TerrainCollider>();
  terrain.size = {100, 40, 100};
  terrain.resolution = 3;
  // Heights are fractions of size.y on a 3 by 3 grid that starts at the object's corner. Samples
  // are 50 apart, so the peak stands at x = 250, z = 50.
  terrain.heights = {0, 0, 0, 0, 1, 0, 0, 0, 0};  // a peak of 40 in the middle
  Physics& physics = world.physics();

  const auto ground = physics.raycast({0, 30, 0}, {0, -1, 0});
  ASSERT_TRUE(ground);
  EXPECT_NEAR(ground->distance, 30.0f, 1e-3f);
  EXPECT_EQ(ground->collider->object().name(), "Ground");
  EXPECT_NEAR(ground->normal.y, 1.0f, 1e-4f);

  // The direction has length 5, yet the distance comes back in world units: 100 - 40 = 60, not 12.
  const auto peak = physics.raycast({250, 100, 50}, {0, -5, 0});
  ASSERT_TRUE(peak);
  EXPECT_NEAR(peak->distance, 60.0f, 1e-2f);
  // x = 225 is midway between a sample of 0 and the peak of 40, so the surface is at 20 and the
  // ray travels 80.
  const auto slope = physics.raycast({225, 100, 50}, {0, -1, 0});
  ASSERT_TRUE(slope);
  EXPECT_NEAR(slope->distance, 80.0f, 1e-2f);

  // Three ways to hit nothing: starting below the ground box, stopping at y = 20 when the 10 units
  // run out, and having no direction.
  EXPECT_FALSE(physics.raycast({0, -10, 0}, {0, -1, 0}));
  EXPECT_FALSE(physics.raycast({0, 30, 0}, {0, -1, 0}, 10.0f));
  EXPECT_FALSE(physics.raycast({0, 30, 0}, {0, 0, 0}));
}

TEST_F(PhysicsTest, AFallingBallLandsAndBothSidesHearTheContact) {
  box("Ground", {0, -0.5f, 0}, {100, 1, 100}).object().addComponent<Listener>();
  Rigidbody& b = ball("Ball", {0, 3, 0});
  Listener& ballHears = b.object().addComponent<Listener>();
  // The ball needs about 0.7 s to fall 2.5 units; 150 steps are 3 s, which leaves time to come to
  // rest.
  step(150);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
  // A contact is reported when it begins and not again for each step at rest, so the count stays
  // at 1.
  EXPECT_EQ(ballHears.count("contact Ground"), 1);
  EXPECT_EQ(world.find("Ground")->component<Listener>()->count("contact Ball"), 1);
  EXPECT_GT(ballHears.lastNormal.y, 0.9f);  // points from the ground towards the ball
}

// A three-wheeled cart: stands on its springs, rolls freely, drives under motor torque, and
// does not slide sideways.
TEST_F(PhysicsTest, WheelsCarryRollAndDriveABody) {
  box("Runway", {0, -0.5f, 0}, {40, 1, 2000});
  SceneObject& cart = world.createObject("Cart");
  cart.transform().setPosition({0, 1.0f, 0});
  cart.addComponent<BoxCollider>().size = {2, 0.5f, 4};
  Rigidbody& body = cart.addComponent<Rigidbody>();
  std::vector<WheelCollider*> wheels;
  // One wheel in front and two behind, level with the underside of the box. As children of the
  // cart they carry its body.
  for (glm::vec3 at :
       {glm::vec3(0, -0.25f, 1.5f), glm::vec3(-1, -0.25f, -1), glm::vec3(1, -0.25f, -1)}) {
    SceneObject& w = world.createObject("Wheel", &cart);
    w.transform().setLocalPosition(at);
    wheels.push_back(&w.addComponent<WheelCollider>());
  }
  // 2 s let the springs settle before the rest height and speed are read.
  step(100);
  for (WheelCollider* w : wheels)
    EXPECT_TRUE(w->isGrounded());
  const float restHeight = cart.transform().position().y;
  EXPECT_GT(restHeight, 0.25f + 0.3f);  // the box never touches the runway
  EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.05f);

  body.setVelocity({0, 0, 10});
  step(50);
  EXPECT_GT(body.velocity().z, 9.0f);  // rolls on with little loss

  // This replaces the whole velocity, forward roll included, so only sideways speed is left for
  // the tyres to stop within 1 s.
  body.setVelocity({3, 0, 0});
  step(50);
  EXPECT_NEAR(body.velocity().x, 0.0f, 0.3f);  // the tyres grip sideways

  // Starting again from rest means that forward speed after 2 s comes from the motor torque.
  body.setVelocity({0, 0, 0});
  for (WheelCollider* w : wheels)
    w->motorTorque = 0.3f;
  step(100);
  EXPECT_GT(body.velocity().z, 1.0f);
}

}  // namespace
}  // namespace aloft
