// The lesson volumes, driven step by step the way the physics engine reports: the low-altitude
// and completion clocks (the player's aircraft only, once a step), the finish and its 4 s, the
// hint switches, the markers and the hazard sensor.

#include <gtest/gtest.h>

#include "flightschool/contact_probe.h"
#include "flightschool/gate_marker.h"
#include "flightschool/plane_trigger.h"
#include "flightschool/school_world.h"
#include "flightschool/speed_slow_trigger.h"
#include "flightschool/start_enter.h"
#include "flightschool/start_low_altitude_trigger.h"
#include "flightschool/start_lvl_complete.h"
#include "flightschool/start_lvl_fail.h"
#include "flightschool/start_trigger_controller.h"
#include "flightschool/take_off_popup.h"
#include "flightschool/waypoint_hint.h"
#include "platform/core/live_behaviours.h"
#include "platform/physics/contact.h"
#include "platform/physics/sphere_collider.h"

namespace aloft::test {
namespace {

// Puts a lesson in flight and adds a player's aircraft, an enemy and an untagged stranger, so each
// volume can be shown every kind of visitor. The cases call the volumes' enter, stay and leave
// methods by hand, and the volumes answer through the lesson manager, whose panels and hints are
// then checked. Volumes that count time are fed through stay, which imitates physics steps without
// running frames; delays and start-up need run or runFrame instead. The manager is shared by all
// volumes of a case, so an ending caused by one also binds the others.
struct Volumes : SchoolWorld {
  Volumes() : SchoolWorld(3) {
    gm->onPlayFromInstruction();
    SceneObject& plane = object("Trainer");
    plane.setTag("Playertest");
    // Body and wing sit on one tagged object, so in one step the same aircraft can report twice to
    // a volume.
    body = &plane.addComponent<BoxCollider>();
    wing = &plane.addComponent<SphereCollider>();
    SceneObject& crow = object("Crow");
    crow.setTag("enemy");
    hazard = &crow.addComponent<BoxCollider>();
    stranger = &object("Balloon").addComponent<BoxCollider>();
  }

  template <class T>
  T& volume(const std::string& name) {
    // The object starts switched off and goes on only when the component is in place, so it never
    // becomes active half built.
    SceneObject& o = object(name, false);
    T& v = o.addComponent<T>();
    o.setActive(true);
    return v;
  }

  // `seconds` of physics steps in which each of `inside` reports a stay to `v`.
  template <class T>
  void stay(T& v, std::initializer_list<Collider*> inside, double seconds) {
    // t is a sum of rounded steps and may end a hair below `seconds`; the small margin keeps that
    // from adding one step too many.
    for (double t = 0; t < seconds - 1e-9; t += SchoolWorld::kDt) {
      world.time().setInPhysicsStep(true);
      // The volume's own step comes first, then the stays belonging to it. That order lets a
      // volume tell a second collider in the same step from a new step.
      v.physicsStep();
      for (Collider* c : inside)
        v.triggerStay(*c);
      world.time().setInPhysicsStep(false);
    }
  }

  Collider* body = nullptr;
  Collider* wing = nullptr;
  Collider* hazard = nullptr;
  Collider* stranger = nullptr;
};

TEST(LowAltitude, TheTotalTimeInsideWarnsAfterFiveAndFailsOnceAfterThirty) {
  Volumes v;
  auto& low = v.volume<StartLowAltitudeTrigger>("Low");
  // Two colliders for 4 s must give 4, not 8.
  v.stay(low, {v.body, v.wing}, 4.0);
  EXPECT_NEAR(low.timeralitude, 4.0f, 1e-3f) << "two colliders of one aircraft count once";
  low.triggerLeave(*v.body);
  EXPECT_EQ(v.logged("Low Altitude exxxiitt"), 1u);
  // Leaving does not reset the total: 4 + 2 = 6 s is over the 5 s limit, though neither visit is
  // long enough alone.
  v.stay(low, {v.body}, 2.0);
  EXPECT_TRUE(SchoolWorld::on(v.gm->lowAltitudeHint)) << "4 s and then 2 s: more than 5 in all";
  EXPECT_EQ(v.logged("Low Altitude stay"), 1u);

  // 40 s would pass the 30 s limit by itself if a stranger's time counted.
  v.stay(low, {v.stranger}, 40.0);
  EXPECT_FALSE(SchoolWorld::on(v.gm->levelfailpanel)) << "only the player's aircraft counts";

  // The total is now 6 + 25 = 31 s, past 30. The warning must make way for the fail panel.
  v.stay(low, {v.body}, 25.0);
  EXPECT_TRUE(SchoolWorld::on(v.gm->levelfailpanel));
  EXPECT_FALSE(SchoolWorld::on(v.gm->lowAltitudeHint));
  EXPECT_FALSE(SchoolWorld::on(v.gm->flightControls)) << "the same fail as every other";
  EXPECT_FLOAT_EQ(v.world.audio().masterVolume(), 0.0f);
  // The aircraft stays inside after the fail, and the fail line must not be logged a second time.
  v.stay(low, {v.body}, 1.0);
  EXPECT_EQ(v.logged("level fail alitude"), 1u);
}

TEST(LowAltitude, AfterTheLessonIsCompleteItNoLongerFails) {
  Volumes v;
  auto& low = v.volume<StartLowAltitudeTrigger>("Low");
  v.gm->completeLesson();
  v.stay(low, {v.body}, 31.0);
  EXPECT_FALSE(SchoolWorld::on(v.gm->levelfailpanel));
}

TEST(CompletionZone, CompletesAfterMoreThanThirtyFiveSecondsOfThePlayerOnce) {
  Volumes v;
  // Lesson 3 is the next lesson at a counter of 2, so its completion shows in the store as 3.
  v.store().writeInt("Unlocked", 2);
  auto& zone = v.volume<StartLvlComplete>("Hold");
  v.stay(zone, {v.stranger}, 40.0);
  EXPECT_FALSE(SchoolWorld::on(v.gm->levelcompletepanel)) << "a stranger's time does not count";
  // Just short of 35 s. Counting each collider would make it 69.8 s and complete the lesson here.
  v.stay(zone, {v.body, v.wing}, 34.9);
  EXPECT_FALSE(SchoolWorld::on(v.gm->levelcompletepanel));
  // 34.9 + 0.2 = 35.1 s, the first total beyond the limit.
  v.stay(zone, {v.body}, 0.2);
  EXPECT_TRUE(SchoolWorld::on(v.gm->levelcompletepanel));
  EXPECT_EQ(v.store().readInt("Unlocked"), 3);
  v.stay(zone, {v.body}, 1.0);
  EXPECT_EQ(v.store().readInt("Unlocked"), 3);

  Volumes failed;
  auto& late = failed.volume<StartLvlComplete>("Hold");
  failed.gm->onlevelfail();
  // 36 s would be enough to complete, but the lesson has already failed.
  failed.stay(late, {failed.body}, 36.0);
  EXPECT_FALSE(SchoolWorld::on(failed.gm->levelcompletepanel));
}

TEST(Finish, SwapsTheAircraftAndCompletesFourSecondsLaterUnlessTheLessonEndedMeanwhile) {
  for (bool failMeanwhile : {false, true}) {
    Volumes v;
    auto& finish = v.volume<PlaneTrigger>("Finish");
    SceneObject& confetti = v.object("Confetti", false);
    SceneObject& parked = v.object("Parked", false);
    finish.object1 = &confetti;
    finish.object2 = &parked;
    finish.Player = &v.body->object();
    finish.triggerEnter(*v.stranger);
    EXPECT_FALSE(confetti.activeSelf()) << "only the school's aircraft finishes";
    // The swap is immediate and only the completion waits. The aircraft is switched off here, so
    // the wait must not depend on it staying active.
    finish.triggerEnter(*v.body);
    EXPECT_TRUE(confetti.activeSelf());
    EXPECT_TRUE(parked.activeSelf());
    EXPECT_FALSE(v.body->object().activeSelf());
    v.run(3.9);
    EXPECT_FALSE(SchoolWorld::on(v.gm->levelcompletepanel));
    // Falls inside the wait, at 3.9 s of 4. The 0.2 s that follow reach 4.1 s, when completion
    // would be due, and the earlier fail must win.
    if (failMeanwhile) v.gm->onlevelfail();
    v.run(0.2);
    EXPECT_EQ(SchoolWorld::on(v.gm->levelcompletepanel), !failMeanwhile);
  }
}

TEST(Hints, EachVolumeSwitchesItsHintForThePlayer) {
  Volumes v;
  auto& popup = v.volume<TakeOffPopup>("Popup");
  auto& controller = v.volume<StartTriggerController>("Throttle");
  auto& slow = v.volume<SpeedSlowTrigger>("Slow");
  auto& hit = v.volume<WaypointHint>("Waypoint");
  v.world.runFrame(SchoolWorld::kDt);  // their initialisation
  FlightSchoolManager& gm = *v.gm;
  EXPECT_TRUE(SchoolWorld::on(gm.tiltbackimgtxt));
  EXPECT_TRUE(SchoolWorld::on(gm.throttleHandleUpHint));
  EXPECT_FALSE(SchoolWorld::on(gm.speedslowimgtxt));

  popup.triggerEnter(*v.stranger);
  EXPECT_TRUE(SchoolWorld::on(gm.tiltbackimgtxt));
  // One volume clears two hints, the tilt and the throttle handle, but only for the player's
  // aircraft.
  popup.triggerEnter(*v.body);
  EXPECT_FALSE(SchoolWorld::on(gm.tiltbackimgtxt));
  EXPECT_FALSE(SchoolWorld::on(gm.throttleHandleUpHint));

  controller.triggerEnter(*v.body);
  EXPECT_FALSE(SchoolWorld::on(gm.throttleSpeedUpHint));

  slow.triggerEnter(*v.body);
  EXPECT_TRUE(SchoolWorld::on(gm.speedslowimgtxt));
  slow.triggerLeave(*v.stranger);
  EXPECT_TRUE(SchoolWorld::on(gm.speedslowimgtxt));
  slow.triggerLeave(*v.body);
  EXPECT_FALSE(SchoolWorld::on(gm.speedslowimgtxt));

  // Unlike the other three volumes, this one does not ask who came in.
  hit.triggerEnter(*v.stranger);
  EXPECT_TRUE(SchoolWorld::on(gm.hitwaypointstxt)) << "any body shows the waypoint hint";
  hit.triggerLeave(*v.body);
  EXPECT_FALSE(SchoolWorld::on(gm.hitwaypointstxt));
  for (const char* line : {"triger popup is enter", "speed slow kero", "hit hit"})
    EXPECT_EQ(v.logged(line), 1u) << line;
}

TEST(Hints, TheStartMarkerShowsRedAndNotesThePlayerComingAndGoing) {
  Volumes v;
  // Red starts off and green on, the reverse of what is wanted, so the marker has to switch both
  // itself.
  SceneObject& red = v.object("Red", false);
  SceneObject& green = v.object("Green", true);
  SceneObject& holder = v.object("Start", false);
  StartEnter& start = holder.addComponent<StartEnter>();
  start.Redobject = &red;
  start.greenobject = &green;
  holder.setActive(true);
  v.world.runFrame(SchoolWorld::kDt);
  EXPECT_TRUE(red.activeSelf());
  EXPECT_FALSE(green.activeSelf());
  // The stranger's visit comes first and must leave no trace: the counts below allow one enter and
  // one exit line, the player's.
  start.triggerEnter(*v.stranger);
  start.triggerLeave(*v.stranger);
  start.triggerEnter(*v.body);
  start.triggerLeave(*v.body);
  EXPECT_EQ(v.logged("Player enter in trigger"), 1u);
  EXPECT_EQ(v.logged("Player exit"), 1u);
}

TEST(Hints, WithoutAManagerTheVolumesDoNothing) {
  Volumes v;
  v.gm->object().destroy();
  // The manager is checked as gone after this frame, and the volumes are made only then, so they
  // have none to find from the start.
  v.world.runFrame(SchoolWorld::kDt);
  ASSERT_FALSE(live<FlightSchoolManager>(v.world));
  auto& low = v.volume<StartLowAltitudeTrigger>("Low");
  auto& zone = v.volume<StartLvlComplete>("Hold");
  auto& fail = v.volume<StartLvlFail>("Sensor");
  auto& popup = v.volume<TakeOffPopup>("Popup");
  v.world.runFrame(SchoolWorld::kDt);
  // The stays go past 30 s and 35 s so that both clocks reach the point where they would end the
  // lesson. Nothing is expected afterwards: the case passes by getting to its end without a crash.
  v.stay(low, {v.body}, 31.0);
  v.stay(zone, {v.body}, 36.0);
  fail.triggerEnter(*v.hazard);
  popup.triggerEnter(*v.body);
}

TEST(Markers, AGateTurnsGreenForThePlayerAndSoundsForAnyone) {
  Volumes v;
  auto& gate = v.volume<GateMarker>("Gate");
  MeshRenderer& marker = v.object("Marker").addComponent<MeshRenderer>();
  AudioSource& chime = v.object("Chime").addComponent<AudioSource>();
  gate.sprite = &marker;
  gate.planesource = &chime;
  gate.planeairportnear = ClipName{"coin"};
  // This frame lets the gate paint its marker red, after its fields have been filled in.
  v.world.runFrame(SchoolWorld::kDt);
  EXPECT_EQ(marker.material.color, glm::vec4(1, 0, 0, 1));
  // A stranger sets off the chime but leaves the marker red; the colour is for the player alone.
  gate.triggerEnter(*v.stranger);
  EXPECT_TRUE(chime.isPlaying());
  EXPECT_EQ(chime.clip.name, "coin");
  EXPECT_EQ(marker.material.color, glm::vec4(1, 0, 0, 1));
  gate.triggerEnter(*v.body);
  EXPECT_EQ(marker.material.color, glm::vec4(0, 1, 0, 1));
  gate.triggerLeave(*v.body);
  EXPECT_EQ(v.logged("triger is enter"), 1u);
  EXPECT_EQ(v.logged("Exit"), 1u);
}

TEST(Hazards, AnEnemyFailsTheLessonAndTheProbeOnlyLogs) {
  Volumes v;
  auto& sensor = v.volume<StartLvlFail>("Sensor");
  AudioSource& crash = v.object("Crash").addComponent<AudioSource>();
  sensor.planesource = &crash;
  sensor.planeairportnear = ClipName{"explosion"};
  sensor.triggerEnter(*v.stranger);
  EXPECT_FALSE(SchoolWorld::on(v.gm->levelfailpanel));
  // The crow carries the "enemy" tag, which the balloon before it lacks, and that decides whether
  // the lesson fails.
  sensor.triggerEnter(*v.hazard);
  EXPECT_TRUE(SchoolWorld::on(v.gm->levelfailpanel));
  EXPECT_TRUE(crash.isPlaying());

  auto& probe = v.volume<ContactProbe>("Probe");
  // The contact is built by hand with just its collider set. Two different bodies touch the probe,
  // yet a single line is logged.
  Contact touch;
  touch.collider = v.stranger;
  probe.contactEnter(touch);
  touch.collider = v.body;
  probe.contactEnter(touch);
  EXPECT_EQ(v.logged("collision working"), 1u);
}

}  // namespace
}  // namespace aloft::test
