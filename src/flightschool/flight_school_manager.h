#pragma once
// The flight-school lesson manager. The lesson number comes from the world's SelectedLesson;
// the lesson's layout (aircraft, object group, time) is applied by LevelObjects. It shows the
// lesson's environment and sky and the instruction panel, counts the lesson time down and fails
// the lesson when it runs out, owns the fail, complete, pause and quit panels, and raises the
// unlock counter "Unlocked" when the next lesson is completed for the first time.
//
// A lesson ends once: after the fail panel or the complete panel shows, a later fail or complete
// is ignored. Which one it was follows from the panel that shows.

#include <array>
#include <string>
#include <vector>

#include "flightschool/flight_school_scenes.h"
#include "platform/audio/audio_source.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/type_registry.h"
#include "platform/render/sky_material.h"
#include "platform/ui/text.h"

namespace aloft {

class FlightSchoolManager : public Behaviour {
 public:
  static void describe(TypeBuilder<FlightSchoolManager>& type);

  std::vector<SkyMaterial> skyboxes;  // one per environment
  Ref<SceneObject> flightControls;    // the on-screen flight controls
  Ref<SceneObject> InfoText;          // hint shown when play starts
  std::vector<Ref<SceneObject>> environments;
  float secondsLeft = 0.0f;  // seconds left; LevelObjects sets it at initialisation
  std::string timeString;    // last text of GetTimeString
  Ref<Text> timermaintext;

  // The object group of each lesson, lesson 1 first.
  std::array<Ref<SceneObject>, flight_school::kLessons> lessonGroups;

  Ref<SceneObject> instructionPanel;
  Ref<SceneObject> levelfailpanel;
  Ref<SceneObject> levelcompletepanel;
  Ref<SceneObject> pausepanel;
  Ref<SceneObject> quitpanel;

  // Hints the guidance triggers switch.
  Ref<SceneObject> throttleSpeedUpHint, throttleHandleUpHint, tiltbackimgtxt, speedslowimgtxt,
      hitwaypointstxt, lowAltitudeHint;

  Ref<AudioSource> airportnew;
  Ref<SceneObject> planeone, planetwo;    // the two aircraft set-ups
  Ref<SceneObject> cameraOne, cameraTwo;  // the camera of each

  bool timeOutReported = false;  // the time-out fail has been reported
  int glass = 0;                 // coin balance at initialisation

  void onPlayFromInstruction();
  void onBackFromInstruction();
  void onlevelfail();
  void onRestart();
  void onrestartlvlfail();
  void onRestartpausepanel();
  void onmainmenu();
  void onnextlevel();
  void onpause() {}
  void OnPauseAfterAd();
  void onresume();
  void onquit();
  void onyes();
  void onno();
  void onlevelcomplete();
  void ontimerstop();
  void SkipLevel() {}
  void SkipLevelAdShowed();
  void DoubleRewardAds() {}
  // Grants the lesson's coins once more. No offer asks for it: it is bound to no reward.
  void DoubleRewardWin();
  void ActivateEnvironment(int level);
  std::string GetTimeString(int timeTkn);

  // What the completion volumes do: complete the lesson, show the complete panel, freeze.
  // Nothing happens once the lesson has ended.
  void completeLesson();
  // The fail or the complete panel shows.
  bool lessonOver() const;

  void created() override;
  void initialise() override;
  void frame() override;
  void destroyed() override;

 private:
  Routine TextOf();
  // Restart, next and skip: the scene again with `lesson`, or the grid once past the last one.
  void startLesson(int lesson);
  void hideHintsBehind(bool briefing);

  bool lessonChosen_ = false;  // the scene was entered with a lesson number 1 to 20
  bool doubled_ = false;       // DoubleRewardWin has granted its coins
};

}  // namespace aloft
