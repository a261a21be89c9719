// Touch targets and text on every kind of screen: every button a finger can reach is at least
// 48 device-independent pixels each way and every text the front-end is handed to draw (the key
// line included) has letters of at least 12 from the top of a capital to the bottom of a
// descender, at phone-sized windows in landscape and portrait and at desktop sizes, at the
// smallest UI scale too. In landscape (and upright, for the screens laid out for it) no two
// buttons overlap and none runs past the window; over a flight no two texts lie over each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "app/replay_screen.h"
#include "app/ui_drawer.h"
#include "flightschool/flight_school_manager.h"
#include "menus/menu_scene.h"
#include "missions/rescue_scene.h"
#include "platform/core/live_behaviours.h"
#include "platform/frame/snapshot_builder.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_scaling.h"

namespace aloft::test {
namespace {

constexpr float kSmallestTarget = 48.0f;  // device-independent px: about 9 mm under a finger
constexpr float kSmallestText = 12.0f;    // device-independent px, capitals to descenders

struct Window {
  glm::vec2 size;
  float pixelsPerPoint = 1.0f;
  float uiScale = 1.0f;
};

const std::vector<Window> kWindows{
    {{780, 360}},                // a phone held sideways
    {{360, 780}},                // the same phone upright
    {{844, 390}},                // a taller phone sideways
    {{390, 844}},                // and upright
    {{640, 360}},                // smaller than the layout's floor
    {{1560, 720}, 2.0f},         // the phone sideways at two pixels a point
    {{1280, 720}},               //
    {{1920, 1080}},              //
    {{1920, 1080}, 1.0f, 0.5f},  // the smallest UI scale
};

bool overlapping(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool inside(const Rect& r, glm::vec2 window) {
  return r.min.x >= 0.0f && r.min.y >= 0.0f && r.max.x <= window.x && r.max.y <= window.y;
}

struct Measure {
  float button = 1e9f;  // the smallest button's smaller side, device-independent px
  float text = 1e9f;    // the smallest text's line height
  std::string problems;
};

// The on-screen stick, yaw pad and brake the front-end draws over a flight: each finger-sized,
// inside the window, clear of each other and of every button the scene puts there.
void checkTouchControls(const std::vector<FocusTarget>& targets, const Window& w,
                        std::ostream& out) {
  const TouchLayout t = touchLayout(w.size);
  const glm::vec2 reach(t.stickRadius);
  const std::vector<std::pair<const char*, Rect>> controls{
      {"the stick", {t.stickCentre - reach, t.stickCentre + reach}},
      {"the yaw pad", t.yawPad},
      {"the brake", t.brakeButton}};
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const auto& [name, rect] = controls[i];
    const glm::vec2 size = rect.size() / w.pixelsPerPoint;
    if (std::min(size.x, size.y) < kSmallestTarget)
      out << name << " is " << size.x << " x " << size.y << "\n";
    if (!inside(rect, w.size)) out << name << " runs past the window\n";
    for (std::size_t j = i + 1; j < controls.size(); ++j)
      if (overlapping(rect, controls[j].second))
        out << name << " overlaps " << controls[j].first << "\n";
    for (const FocusTarget& target : targets)
      if (overlapping(rect, target.rect))
        out << name << " lies under " << target.button->object().path() << "\n";
  }
}

// Where a text's letters lie within its rectangle, about: lines of its height, letters half as wide
// as high (narrower than the font's), placed by its alignment. Two of these overlapping are two
// texts printed over each other.
Rect lettersOf(const Rect& rect, const UiTextView& text) {
  float widest = 0.0f;
  int lines = 0;
  for (std::size_t start = 0; start <= text.text.size(); ++lines) {
    const std::size_t end = std::min(text.text.find('\n', start), text.text.size());
    widest = std::max(widest, static_cast<float>(end - start));
    start = end + 1;
  }
  const glm::vec2 size =
      glm::min(glm::vec2(widest * text.pixels * 0.5f, lines * text.pixels * 0.8f), rect.size());
  const glm::vec2 room = rect.size() - size;
  // Alignment counts upwards from the bottom; window rows count down from the top.
  const glm::vec2 min = rect.min + glm::vec2(room.x * text.align.x, room.y * (1.0f - text.align.y));
  return {min, min + size};
}

bool within(const SceneObject& object, const SceneObject& group) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o == &group) return true;
  return false;
}

// No two texts of a flight screen are printed over each other (the key line over a hint card's
// words, say), and none runs under a button it is not the caption of.
void checkTextsApart(const FrameSnapshot& frame, const std::vector<UiElement>& elements,
                     const std::vector<FocusTarget>& targets, std::ostream& out) {
  std::vector<std::pair<std::size_t, Rect>> texts;
  for (std::size_t i = 0; i < frame.ui.size(); ++i)
    if (frame.ui[i].text && !frame.ui[i].text->text.empty())
      texts.emplace_back(i, lettersOf(frame.ui[i].rect, *frame.ui[i].text));
  for (std::size_t a = 0; a < texts.size(); ++a) {
    const SceneObject& text = *elements[texts[a].first].object;
    for (std::size_t b = a + 1; b < texts.size(); ++b)
      if (overlapping(texts[a].second, texts[b].second))
        out << text.path() << " text lies over " << elements[texts[b].first].object->path() << "\n";
    for (const FocusTarget& target : targets)
      if (!within(text, target.button->object()) && overlapping(texts[a].second, target.rect))
        out << text.path() << " text lies under " << target.button->object().path() << "\n";
  }
}

// A notice at the window's foot (a reloaded level, progress not kept) stays clear of the
// screen's own texts across the middle there, the key line in flight among them.
void checkNoticeClear(const FrameSnapshot& frame, const Window& w, std::ostream& out) {
  const glm::vec2 size(std::min(440.0f * w.pixelsPerPoint, w.size.x), 44.0f * w.pixelsPerPoint);
  const float bottom = noticeBottom(frame.ui, w.size, size, 12.0f);
  const Rect box{{(w.size.x - size.x) * 0.5f, bottom - size.y},
                 {(w.size.x + size.x) * 0.5f, bottom}};
  for (const UiView& view : frame.ui)
    if (view.text && !view.text->text.empty() && acrossTheMiddle(view.rect, w.size) &&
        overlapping(lettersOf(view.rect, *view.text), box))
      out << "a notice covers \"" << view.text->text << "\"\n";
}

// What a screen does for each window before it is measured (one laid out in code lays itself
// out); it may add problems of its own.
using Prepare = std::function<void(const Window&, std::ostream& problems)>;

// `upright`: the screen has an upright layout, so overlaps and edges count in portrait too.
// `flying`: the touch controls are drawn over it as well.
Measure measure(World& world, const Window& w, bool upright, bool flying, const Prepare& prepare) {
  UiScaling& scaling = world.service<UiScaling>();
  scaling.pixelsPerPoint = w.pixelsPerPoint;
  scaling.playerScale = w.uiScale;
  std::ostringstream out;
  if (prepare) prepare(w, out);
  Measure m;
  const std::vector<FocusTarget> targets = UiFocus::reachable(world, w.size);
  if (targets.empty()) out << "no button to press\n";
  const bool whole = upright || w.size.x >= w.size.y;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const std::string path = targets[i].button->object().path();
    const glm::vec2 size = targets[i].rect.size() / w.pixelsPerPoint;
    m.button = std::min({m.button, size.x, size.y});
    if (std::min(size.x, size.y) < kSmallestTarget)
      out << path << " is " << size.x << " x " << size.y << "\n";
    if (!whole) continue;
    if (!inside(targets[i].rect, w.size)) out << path << " runs past the window\n";
    for (std::size_t j = i + 1; j < targets.size(); ++j)
      if (overlapping(targets[i].rect, targets[j].rect))
        out << path << " overlaps " << targets[j].button->object().path() << "\n";
  }
  if (flying) checkTouchControls(targets, w, out);
  // Every text as the front-end is handed it to draw, measured from the top of its capitals to
  // the bottom of its descenders.
  FrameSnapshot frame;
  SnapshotBuilder().buildUi(world, w.size, frame);
  const std::vector<UiElement> elements = layoutUi(world, w.size);
  for (std::size_t i = 0; i < frame.ui.size(); ++i) {
    const std::optional<UiTextView>& text = frame.ui[i].text;
    if (!text || text->text.empty()) continue;
    const float letters = text->pixels * kLettersOfLine / w.pixelsPerPoint;
    m.text = std::min(m.text, letters);
    if (letters < kSmallestText)
      out << elements[i].object->path() << " text is " << letters << " (\"" << text->text
          << "\")\n";
  }
  if (flying) checkTextsApart(frame, elements, targets, out);
  if (flying) checkNoticeClear(frame, w, out);
  scaling = UiScaling{};
  m.problems = out.str();
  return m;
}

struct Smallest {
  float button = 1e9f;
  float text = 1e9f;
};

// Every window of the table, one screen.
void check(World& world, const std::string& screen, Smallest& smallest, bool upright = false,
           bool flying = false, const Prepare& prepare = {}) {
  for (const Window& w : kWindows) {
    const Measure m = measure(world, w, upright, flying, prepare);
    EXPECT_EQ(m.problems, "") << screen << " at " << w.size.x << "x" << w.size.y << ", "
                              << w.pixelsPerPoint << " px/pt, UI scale " << w.uiScale;
    smallest.button = std::min(smallest.button, m.button);
    smallest.text = std::min(smallest.text, m.text);
  }
}

struct TouchTargets : MenuScene {
  Smallest smallest;
  void check(const std::string& screen, bool upright = false, bool flying = false) {
    test::check(world, screen, smallest, upright, flying);
  }
};

struct RescueTouchTargets : RescueScene {
  Smallest smallest;
  void check(const std::string& screen, bool upright = false, bool flying = false) {
    test::check(world, screen, smallest, upright, flying);
  }
};

TEST_F(TouchTargets, EveryScreenIsFingerSizedAtEverySizeAndShape) {
  keepRunsOfTheFirstLevels();  // the level cards, and the panels' lists of runs
  std::vector<MenuScreen> screens = menuScreens();
  screens.insert(screens.end(), levelCards().begin(), levelCards().end());
  for (const MenuScreen& m : screens) {
    ASSERT_EQ(reach(m), "") << m.name;
    check(m.name, true);  // every menu screen has an upright layout
  }
  open();
  ASSERT_TRUE(click("/Canvas/Home/Top Buttons/Settings"));
  for (const char* page : {"Sound", "Controls", "Assists", "Keys", "Display"}) {
    ASSERT_TRUE(click(std::string("/Canvas/Settings Panel/Card/") + page + " Tab"));
    check(std::string("settings, ") + page, true);
  }
  ASSERT_TRUE(click("/Canvas/Settings Panel/Card/Sound Tab"));
  ASSERT_TRUE(click("/Canvas/Settings Panel/Card/Sound Page/Save File/Export"));
  ASSERT_TRUE(shown("/Canvas/Settings Panel/Card/Save Notice"));
  check("settings, the save notice", true);
  ASSERT_TRUE(click("/Canvas/Settings Panel/Card/Save Notice/OK"));
  play(0);
  ASSERT_TRUE(runUntil([this] { return on(manager().ObjPanel); }, 15.0));
  check("objective panel", true);
  readyToFly();
  ASSERT_TRUE(shown("/Canvas/Flight Controls/Keys"));
  check("flight screen", true, true);
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  check("pause panel", true);
  ASSERT_TRUE(click("/Canvas/Pause Panel/Resume"));
  flyInto("/Levels/Level 1/Route/Finish");
  ASSERT_TRUE(runUntil([this] { return on(manager().WinPanel); }, 20.0));
  frame();  // the WATCH buttons ask for the runs kept once the panel shows
  ASSERT_TRUE(find("/Canvas/Win Panel/Runs")->component<Button>()->clickable());
  check("win panel", true);
  ASSERT_TRUE(click("/Canvas/Win Panel/Runs"));
  ASSERT_TRUE(shown("/Canvas/Runs Panel/Card/Run 6"));
  check("win panel's runs", true);
  std::printf("smallest button %.0f px, smallest text %.0f px (device-independent)\n",
              smallest.button, smallest.text);
}

// A replay watched over a flight: only the layer's own buttons can be pressed (the scene's belong
// to the recording), and its time line is as tall as a button and inside the window.
TEST_F(TouchTargets, TheWatchedReplaysLayerIsFingerSizedAtEverySizeAndShape) {
  play(0);
  readyToFly();
  Replay replay;
  replay.frames.resize(125 * 60, ReplayFrame{1.0 / 60.0, {}});  // "2:05"
  ReplayControls controls{ReplayTimeline(replay)};
  controls.playedTo(replay.frames.size() / 3);
  ReplayScreen layer;
  layer.show(world);
  const auto rectOf = [this](const Window& w, const char* path) {
    const SceneObject* object = find(path);
    for (const UiElement& e : layoutUi(world, w.size))
      if (e.object == object) return e.rect;
    return Rect{};
  };
  for (const bool paused : {false, true}) {
    if (paused) controls.press(ReplayKey::Pause);
    test::check(
        world, paused ? "watched replay, paused" : "watched replay", smallest, true, false,
        [&](const Window& w, std::ostream& problems) {
          layer.update(world, w.size, controls);
          const SceneObject& root = *find("/Replay Screen");
          for (const FocusTarget& t : UiFocus::reachable(world, w.size))
            if (!t.button->object().isDescendantOf(root))
              problems << t.button->object().path() << " can be pressed\n";
          const Rect line = rectOf(w, "/Replay Screen/Panel/Time Line");
          if (line.size().y / w.pixelsPerPoint < kSmallestTarget)
            problems << "the time line is " << line.size().y / w.pixelsPerPoint << " high\n";
          for (const char* path : {"/Replay Screen/Panel", "/Replay Screen/Panel/Time Line"})
            if (!inside(rectOf(w, path), w.size)) problems << path << " runs past\n";
        });
  }
}

TEST_F(TouchTargets, TheFailPanelIsFingerSizedAtEverySizeAndShape) {
  keepRunsOfTheFirstLevels();
  play(4);  // level 5: a bomb straight after the first ring
  readyToFly();
  flyInto("/Levels/Level 5/Bombs/Bomb 1");
  ASSERT_TRUE(runUntil([this] { return on(manager().FailPanel); }, 10.0));
  frame();
  ASSERT_TRUE(find("/Canvas/Fail Panel/Runs")->component<Button>()->clickable());
  check("fail panel", true);
  ASSERT_TRUE(click("/Canvas/Fail Panel/Runs"));
  ASSERT_TRUE(shown("/Canvas/Runs Panel/Card/Run 6"));
  check("fail panel's runs", true);
}

TEST_F(TouchTargets, TheSurvivalScreensAreFingerSizedAtEverySizeAndShape) {
  store.writeInt("currentlvlindex2", 0);
  ASSERT_EQ(world.scenes().loadNow("2ndMode"), "");
  ads.send(ads.initialised, AdServiceConfiguration{});
  frame();
  auto shows = [this](const char* path) {
    SceneObject* o = find(path);
    return o && o->activeInHierarchy();
  };
  ASSERT_TRUE(runUntil([&] { return shows("/Canvas/Objective Panel"); }, 15.0));
  check("survival objective panel", true);
  ASSERT_TRUE(click("/Canvas/Objective Panel/Close"));
  ASSERT_TRUE(click("/Canvas/Start Engine"));
  ASSERT_TRUE(runUntil([&] { return shows("/Canvas/Flight Controls"); }, 2.0));
  check("survival flight screen", true, true);
}

TEST_F(RescueTouchTargets, TheMissionScreensAreFingerSizedAtEverySizeAndShape) {
  playRescue(0);
  check("objective panel", true);
  readyToStart();
  check("start rotors", true);
  ASSERT_TRUE(click("/Canvas/Start Engine/Button"));
  ASSERT_TRUE(runUntil([this] { return on(rescue().cf2Panel); }, 6.0));
  check("flying", true, true);
  std::printf("smallest button %.0f px, smallest text %.0f px (device-independent)\n",
              smallest.button, smallest.text);
}

TEST_F(TouchTargets, FlightSchoolScreensAreFingerSizedAtEverySizeAndShape) {
  keepRunsOfTheFirstLevels();  // lesson 1's list of runs, and the panels' WATCH buttons
  store.writeInt("Unlocked", 5);
  ASSERT_EQ(world.scenes().loadNow("FlightSchoolGrid"), "");
  frame();
  check("lesson grid", true);  // three lessons a row when upright
  // Keys and pads reach the way back and the offers as well as the lessons, whatever the shape.
  for (const glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(780, 360), glm::vec2(1600, 720),
                                 glm::vec2(360, 780), glm::vec2(1080, 2340)}) {
    std::vector<std::string> reached;
    for (const FocusTarget& t : UiFocus::reachable(world, window))
      reached.push_back(t.button->object().path());
    for (const char* path :
         {"/Canvas/Back", "/Canvas/Free Coins", "/Canvas/Unlock All", "/Canvas/Lessons/6"})
      EXPECT_NE(std::find(reached.begin(), reached.end(), path), reached.end())
          << path << " at " << window.x << "x" << window.y;
  }
  ASSERT_TRUE(click("/Canvas/Lessons/1"));
  ASSERT_TRUE(shown("/Canvas/Runs Panel/Card/Run 6"));
  check("lesson's runs", true);
  ASSERT_TRUE(click("/Canvas/Runs Panel/Card/Play"));
  check("briefing");
  ASSERT_TRUE(click("/Canvas/Instruction Panel/Play"));
  // On the runway both throttle hints show at once, over the key line's place upright.
  live<FlightSchoolManager>(world)->throttleHandleUpHint->setActive(true);
  frame();
  check("lesson 1 with its hints", false, true);
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  check("pause panel");
  ASSERT_TRUE(click("/Canvas/Pause Panel/Quit"));
  check("quit question");
  ASSERT_TRUE(click("/Canvas/Quit Panel/Card/No"));
  ASSERT_TRUE(click("/Canvas/Pause Panel/Resume"));
  live<FlightSchoolManager>(world)->ontimerstop();
  frame();
  check("fail panel");
  live<FlightSchoolManager>(world)->levelfailpanel->setActive(false);
  live<FlightSchoolManager>(world)->completeLesson();
  check("complete panel");
  ASSERT_TRUE(click("/Canvas/Complete Panel/Runs"));
  ASSERT_TRUE(shown("/Canvas/Runs Panel/Card/Run 6"));
  check("complete panel's runs", true);
}

}  // namespace
}  // namespace aloft::test
