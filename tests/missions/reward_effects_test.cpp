// The reward effects on a fixed clock: the coins' rhythm to the counter and back, the colour
// cycle in real time, typed text, blinking lights and the spinner.

#include <gtest/gtest.h>

#include "missions/call_animation.h"
#include "missions/coin_collect_script.h"
#include "missions/color_change.h"
#include "missions/rotate_y_direction.h"
#include "missions/start_light.h"
#include "missions/typed_label.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace aloft {
namespace {

// Each test builds a small world, steps it by hand and compares component state with the expected
// times. The coin tests share CoinPanel, whose constructor lays out canvas, counter and coins and
// runs one frame, so a run may start as soon as it returns. The run helper passes stretches of
// time where a sixtieth of a second is precise enough; loops of single frames find the moment at
// which something changes. Pauses are made with a time scale of zero while frames go on, which
// separates effects that follow game time from those that follow real time.
constexpr double kDt = 1.0 / 60.0;
// Waits end on a frame boundary, so the departures are timed on a fine clock.
constexpr double kFine = 0.001;

// Rounds to the nearest whole frame. The added half keeps a quotient such as 17.999 from losing a
// frame, so 0.3 s runs 18 frames.
void run(World& world, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i)
    world.runFrame(kDt);
}

// A win panel: coins in a row at the bottom, the counter at the top, both anchored to the centre.
struct CoinPanel {
  // The coins and the counter must be in place before the frame at the end, and the coins start
  // hidden so that a test can see the script show them. Log capture is on from the start, so a
  // test can compare the complete list of lines.
  explicit CoinPanel(int coins, float speed = 2000.0f) {
    world.log().capture(true);
    canvas = &world.createObject("Canvas");
    canvas->addComponent<Canvas>();
    SceneObject& counter = world.createObject("Counter", canvas);
    target = &counter.addComponent<RectTransform>();
    target->position = {300.0f, 300.0f};
    script = &world.createObject("Coins", canvas).addComponent<CoinCollectScript>();
    script->moveSpeed = speed;
    for (int i = 0; i < coins; ++i) {
      SceneObject& coin = world.createObject("Coin " + std::to_string(i), canvas);
      coin.addComponent<RectTransform>().position = {-300.0f + 100.0f * i, -300.0f};
      coin.setActive(false);
      script->spriteObjects.push_back(coin.ref());
    }
    script->canvasTargetPosition = target;
    world.runFrame(kDt);  // initialisation records the starting places
  }
  glm::vec2 at(int i) { return script->spriteObjects[i]->component<RectTransform>()->position; }
  // An exact comparison, so the smallest step counts as a departure. It works because start()
  // repeats the constructor's expression for the coin's place; change one and the other must
  // follow.
  bool moved(int i) { return at(i) != start(i); }
  glm::vec2 start(int i) { return {-300.0f + 100.0f * i, -300.0f}; }

  World world;
  SceneObject* canvas = nullptr;
  RectTransform* target = nullptr;
  CoinCollectScript* script = nullptr;
};

TEST(CoinCollect, CoinsLeaveEveryFourTenthsArriveVanishAndSlideBackUnseen) {
  CoinPanel panel(5);
  panel.script->StartCollectingFunction();
  // A negative time means the coin has not left yet, since the clock never gives one.
  std::vector<double> departures(5, -1.0);
  std::vector<bool> seenBeforeDeparture(5, false);
  for (int frame = 0; frame < 4000; ++frame) {
    panel.world.runFrame(kFine);
    for (int i = 0; i < 5; ++i) {
      if (departures[i] < 0.0 && panel.script->spriteObjects[i]->activeSelf())
        seenBeforeDeparture[i] = true;
      if (departures[i] < 0.0 && panel.moved(i)) departures[i] = panel.world.time().time();
    }
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(seenBeforeDeparture[i]) << "coin " << i << " shows before it flies";
    ASSERT_GE(departures[i], 0.0) << "coin " << i << " never left";
    // Each wait may end up to one frame late and the delays add up, so the tolerance grows with
    // the coin: coin 4 is due 1.6 s after coin 0, within 0.005 s.
    EXPECT_NEAR(departures[i] - departures[0], 0.4 * i, (i + 1) * kFine) << "coin " << i;
  }
  // With the 4 s already run this leaves time for the last coin to arrive and slide back. Hidden
  // and at its starting place, each coin is then ready for another run.
  run(panel.world, 3.0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(panel.script->spriteObjects[i]->activeSelf()) << "coin " << i;
    EXPECT_NEAR(glm::length(panel.at(i) - panel.start(i)), 0.0f, 0.1f) << "coin " << i;
  }
}

TEST(CoinCollect, ACoinAlreadyAtTheCounterVanishesOnItsDepartureWithoutMoving) {
  CoinPanel panel(1, 100.0f);
  panel.target->position = panel.start(0) + glm::vec2(0.05f, 0.0f);
  panel.script->StartCollectingFunction();
  SceneObject& coin = *panel.script->spriteObjects[0];
  double shown = -1.0;
  double vanished = -1.0;
  for (int frame = 0; frame < 120; ++frame) {
    panel.world.runFrame(kDt);
    const double now = panel.world.time().time();
    if (shown < 0.0 && coin.activeSelf()) shown = now;
    if (shown >= 0.0 && vanished < 0.0 && !coin.activeSelf()) vanished = now;
  }
  ASSERT_GE(shown, 0.0);
  ASSERT_GE(vanished, 0.0);
  // The expected gap of 0.06 s is 3.6 frames long, so the two frames of tolerance cover both ends
  // being seen only on a frame boundary.
  EXPECT_NEAR(vanished - shown, 0.01 + 0.05, 2 * kDt) << "gone on its departure";
  EXPECT_EQ(panel.at(0), panel.start(0));
  EXPECT_FALSE(coin.activeSelf());
}

TEST(CoinCollect, NoTargetShowsTheCoinsLogsOncePerRunAndKeepsAnEmptyEntrysRhythm) {
  CoinPanel panel(3);
  panel.script->canvasTargetPosition = {};
  panel.script->StartCollectingFunction();
  run(panel.world, 3.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(panel.script->spriteObjects[i]->activeSelf());
    EXPECT_FALSE(panel.moved(i));
  }
  // Compares the whole log, so three coins without a target must give one line between them, and
  // an unrelated line would fail the test too.
  EXPECT_EQ(panel.world.log().captured(),
            std::vector<std::string>{"Canvas target position is not assigned."});

  CoinPanel gap(3);
  // Only coins 0 and 2 may be asked for their place from here on, because at() reads through the
  // entry.
  gap.script->spriteObjects[1] = {};
  gap.script->StartCollectingFunction();
  double left2 = -1.0;
  double left0 = -1.0;
  for (int frame = 0; frame < 2000 && left2 < 0.0; ++frame) {
    gap.world.runFrame(kFine);
    if (left0 < 0.0 && gap.moved(0)) left0 = gap.world.time().time();
    if (left2 < 0.0 && gap.moved(2)) left2 = gap.world.time().time();
  }
  // Two gaps of 0.4 s make 0.8 s. Had coin 2 never left, left2 would still be -1 and the
  // difference far out of range.
  EXPECT_NEAR(left2 - left0, 0.8, 3 * kFine) << "the empty entry still takes its 0.4 s";
}

TEST(CoinCollect, StandsStillAtTimeScaleZeroAndAnActivatedPanelStartsARun) {
  CoinPanel panel(2);
  SceneObject& winPanel = panel.world.createObject("Win Panel", panel.canvas);
  // Hidden before the component is added, so that showing the panel is what starts the run. The
  // test hands the component no reference to the coin script.
  winPanel.setActive(false);
  winPanel.addComponent<CallAnimation>();
  winPanel.setActive(true);
  // Half a second falls after the first departure and before the second. The 2 s pause that
  // follows is five times the 0.4 s between coins, so a departure timed in real time would show.
  run(panel.world, 0.5);
  ASSERT_TRUE(panel.moved(0)) << "showing the panel starts a run";
  panel.world.time().setTimeScale(0.0);
  const glm::vec2 frozen = panel.at(0);
  run(panel.world, 2.0);
  EXPECT_EQ(panel.at(0), frozen);
  EXPECT_FALSE(panel.moved(1)) << "the second departure waits in game time";
}

TEST(ColorChange, SevenAndAHalfSecondCycleOfRealTimeGoesOnWhilePaused) {
  World world;
  world.time().setTimeScale(0.0);
  SceneObject& lamp = world.createObject("Lamp");
  Light& light = lamp.addComponent<Light>();
  lamp.addComponent<ColorChange>();
  const glm::vec4 white(1.0f);
  // The samples walk through five slots of 1.5 s, each a colour and then white: 0.5 s is green,
  // 1.25 s white, 2.0 s blue. Five slots make 7.5 s, so 8.0 s must give the colour of 0.5 s again.
  const std::pair<double, glm::vec4> expected[] = {
      {0.5, {0.0f, 140 / 255.0f, 18 / 255.0f, 1.0f}},
      {1.25, white},
      {2.0, {0, 0, 1, 1}},
      {2.75, white},
      {3.5, {0.5f, 0.5f, 0.5f, 1}},
      {4.25, white},
      {5.0, {1, 0, 0, 1}},
      {5.75, white},
      {6.5, {1.0f, 0.92156863f, 0.015686275f, 1.0f}},
      {7.25, white},
      {8.0, {0.0f, 140 / 255.0f, 18 / 255.0f, 1.0f}},
      {9.0, white},
  };
  double now = 0.0;
  for (const auto& [at, colour] : expected) {
    // Runs only the time since the previous sample. The steps are 0.5, 0.75 and 1 s, which are 30,
    // 45 and 60 whole frames, so no rounding error builds up.
    run(world, at - now);
    now = at;
    EXPECT_EQ(light.color, colour) << "at " << at << " s";
  }
}

// A long objective is whole within 2.5 s at any frame rate, and a press shows the rest at once.
TEST(TypedLabel, ALongTextIsWholeWithinTwoAndAHalfSecondsOrAtAPress) {
  const std::string objective(300, 'x');
  // 300 characters in 2.5 s are 120 a second: about 12 in each frame at 10 frames a second, but
  // one every other frame at 240. The label therefore cannot be tied to one character a frame.
  for (const double frameTime : {1.0 / 10.0, 1.0 / 60.0, 1.0 / 240.0}) {
    SCOPED_TRACE(frameTime);
    World world;
    Text& text = world.createObject("Objective").addComponent<Text>();
    text.text = objective;
    text.object().addComponent<TypedLabel>();
    double shownAfter = 0.0;
    // The loop is entered only if adding the label has already taken the text away; otherwise
    // shownAfter stays 0 and fails the lower bound. The 10 s limit ends a label that never
    // finishes, which then fails the upper one.
    for (; text.text != objective && shownAfter < 10.0; shownAfter += frameTime)
      world.runFrame(frameTime);
    EXPECT_LE(shownAfter, 2.5 + 2.0 * frameTime);
    EXPECT_GE(shownAfter, 2.0) << "typed, not shown at once";
  }
  World world;
  Text& text = world.createObject("Objective").addComponent<Text>();
  text.text = objective;
  text.object().addComponent<TypedLabel>();
  run(world, 0.3);
  // Makes sure that something is left to type, or the press would prove nothing.
  ASSERT_LT(text.text.size(), objective.size());
  world.input().setButton(kSkipButton, true);
  world.runFrame(kDt);
  EXPECT_EQ(text.text, objective);
}

TEST(TypedLabel, TypesOneCharacterAtATimeWholeUtf8AndStopsWhilePaused) {
  World world;
  SceneObject& label = world.createObject("Objective");
  Text& text = label.addComponent<Text>();
  text.text = "Go é!";
  label.addComponent<TypedLabel>();
  world.runFrame(kDt);
  std::vector<std::string> seen{text.text};
  for (int i = 0; i < 40; ++i) {
    world.runFrame(kDt);
    // Records changes only, so the number of frames per character does not matter. The é takes two
    // bytes in UTF-8; typing by bytes would add a sixth, broken state between "Go " and "Go é".
    if (text.text != seen.back()) seen.push_back(text.text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"G", "Go", "Go ", "Go é", "Go é!"}));

  text.text = "";
  SceneObject& empty = world.createObject("Empty");
  Text& blank = empty.addComponent<Text>();
  empty.addComponent<TypedLabel>();
  run(world, 0.5);
  EXPECT_EQ(blank.text, "");

  SceneObject& paused = world.createObject("Paused");
  Text& slow = paused.addComponent<Text>();
  slow.text = "abc";
  paused.addComponent<TypedLabel>();
  world.runFrame(kDt);
  world.time().setTimeScale(0.0);
  const std::string held = slow.text;
  run(world, 1.0);
  EXPECT_EQ(slow.text, held);
  // Part of the text must still be untyped, or standing still during the pause would mean nothing.
  EXPECT_LT(held.size(), 3u);

  // A panel opened in the middle of a frame is drawn before the next frame begins.
  SceneObject& panel = world.createObject("Panel");
  panel.setActive(false);
  SceneObject& body = world.createObject("Body", &panel);
  Text& objective = body.addComponent<Text>();
  objective.text = "Fly through the rings";
  body.addComponent<TypedLabel>();
  // The pause above left the scale at zero, and typing would not advance without this.
  world.time().setTimeScale(1.0);
  panel.setActive(true);
  EXPECT_EQ(objective.text, "") << "never the whole text before the typing";
  run(world, 2.0);
  EXPECT_EQ(objective.text, "Fly through the rings");
}

TEST(StartLight, DimFirstSecondBrightSecondAndALongFrameRestartsTheCycle) {
  World world;
  std::vector<Light*> lamps;
  SceneObject& rig = world.createObject("Runway Lights");
  StartLight& blink = rig.addComponent<StartLight>();
  for (int i = 0; i < 4; ++i) {
    Light& light = world.createObject("Lamp", &rig).addComponent<Light>();
    lamps.push_back(&light);
    blink.lights.push_back(&light);
  }
  // The frame lengths add up to 0.5 s at the first check, 1.05 s at the second and 2.04 s at the
  // third, just past each switch.
  world.runFrame(0.25);
  world.runFrame(0.25);
  for (Light* l : lamps)
    EXPECT_FLOAT_EQ(l->intensity, StartLight::kDim);
  world.runFrame(0.25);
  world.runFrame(0.3);  // 1.05 s in
  for (Light* l : lamps)
    EXPECT_FLOAT_EQ(l->intensity, StartLight::kBright);
  world.runFrame(0.33);
  world.runFrame(0.33);
  world.runFrame(0.33);  // 2.04 s: the cycle starts again
  for (Light* l : lamps)
    EXPECT_FLOAT_EQ(l->intensity, StartLight::kDim);
  // The timer restarts from zero and drops the 0.04 s by which the frame overshot.
  EXPECT_FLOAT_EQ(blink.timerlight, 0.0f);

  blink.timerlight = 1.9f;
  world.runFrame(0.3);  // past 2 in one frame: bright, then dim, in that frame
  for (Light* l : lamps)
    EXPECT_FLOAT_EQ(l->intensity, StartLight::kDim);
  EXPECT_FLOAT_EQ(blink.timerlight, 0.0f);
}

TEST(RotateYDirection, SpinsAboutItsOwnVerticalAxisAtItsSpeed) {
  World world;
  SceneObject& model = world.createObject("Model");
  model.transform().setLocalEulerAngles({0.0f, 0.0f, 30.0f});
  model.addComponent<RotateYDirection>().rotationSpeed = 90.0f;
  // The model is tilted by 30 degrees, so a spin about the world's vertical would swing this
  // vector round, while a spin about its own axis leaves it alone.
  const glm::vec3 tiltedUp = model.transform().up();
  run(world, 1.0);
  EXPECT_LT(glm::length(model.transform().up() - tiltedUp), 1e-3f) << "about its own axis";
  const glm::vec3 forward = model.transform().forward();
  // The tilt about z leaves forward at (0, 0, 1), and 90 degrees a second for 1 s brings the dot
  // product to zero. Either direction of turn passes.
  EXPECT_NEAR(glm::dot(forward, glm::vec3(0, 0, 1)), 0.0f, 1e-2f) << "a quarter turn in 1 s";
}

}  // namespace
}  // namespace aloft
