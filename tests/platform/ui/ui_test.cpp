/*
 * Checks the UI in two halves: turning rectangles, canvases and window sizes into pixels, and
 * turning pointer or scripted input into clicks and dragged values. The fixture holds a world with
 * one canvas, and tests hang elements under it, then lay it out or send input at window positions
 * worked out from the same geometry. Layout results and pointer positions are window pixels with y
 * growing downwards, while element positions and anchors have y growing upwards. Clicks are
 * observed through the world's log, so capture is switched on before the first one.
 */
#include <gtest/gtest.h>

#include "platform/ads/test_ad_network.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/click_queue.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_dispatch.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_scaling.h"

namespace aloft {
namespace {

// The expected rectangles are in the parent's space, where y grows upwards. For the top-left row
// the anchor is (0, 720), the offset moves the pivot to (20, 700), and since the pivot is the
// rectangle's own top-left corner, 360 x 200 extends right and down to give y 500 to 700. Where
// the anchors differ, size is added to the span between them: 1280 - 40 leaves 1240, centred as x
// 20 to 1260.
TEST(RectTransform, AnchorsPivotAndSizePlaceTheRectangle) {
  const Rect parent{{0, 0}, {1280, 720}};
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
  };
  for (const Case& c : std::vector<Case>{{"centred",
                                          {.5f, .5f},
                                          {.5f, .5f},
                                          {.5f, .5f},
                                          {0, 0},
                                          {100, 50},
                                          {{590, 335}, {690, 385}}},
                                         {"top-left corner",
                                          {0, 1},
                                          {0, 1},
                                          {0, 1},
                                          {20, -20},
                                          {360, 200},
                                          {{20, 500}, {380, 700}}},
                                         {"stretched with margins",
                                          {0, 0},
                                          {1, 1},
                                          {.5f, .5f},
                                          {0, 0},
                                          {-40, -40},
                                          {{20, 20}, {1260, 700}}},
                                         {"bottom-right",
                                          {1, 0},
                                          {1, 0},
                                          {1, 0},
                                          {-40, 40},
                                          {220, 90},
                                          {{1020, 40}, {1240, 130}}}}) {
    RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.position = c.position;
    rt.size = c.size;
    EXPECT_EQ(rt.rectIn(parent), c.expected) << c.name;
  }
}

// World is declared before canvas because the canvas initialiser uses it, and members are built in
// declaration order.
struct UiFixture : ::testing::Test {
  World world;
  SceneObject& canvas = world.createObject("Canvas");
  UiFixture() { canvas.addComponent<Canvas>(); }

  // The position is an offset from the canvas centre. In a 1280 x 720 window, position (-300, 0)
  // and size (200, 100) cover x 240 to 440 and y 310 to 410.
  Button& button(const char* name, glm::vec2 position, glm::vec2 size) {
    SceneObject& o = world.createObject(name, &canvas);
    RectTransform& rt = o.addComponent<RectTransform>();
    rt.position = position;
    rt.size = size;
    Button& b = o.addComponent<Button>();
    return b;
  }
};

// The scale is the smaller of the two window-to-reference ratios. At 2340 x 1080 these are about
// 1.83 and 1.5, so 100 units become 150 pixels and the canvas is 1560 units wide; the panel must
// still touch the right edge.
TEST_F(UiFixture, CanvasScalesTheReferenceToTheWindowAndSpansIt) {
  SceneObject& panel = world.createObject("Panel", &canvas);
  RectTransform& rt = panel.addComponent<RectTransform>();
  // The pivot is in the same corner as the anchors, so a zero offset leaves the panel flush with
  // the edges.
  rt.anchor = AnchorPreset{{1, 1}, {1, 1}, {1, 1}};  // top-right
  rt.size = {100, 100};
  for (const auto& [window, expected] : std::vector<std::pair<glm::vec2, Rect>>{
           {{1280, 720}, {{1180, 0}, {1280, 100}}},
           {{2560, 1440}, {{2360, 0}, {2560, 200}}},
           {{2340, 1080}, {{2190, 0}, {2340, 150}}}}) {  // a wide phone: more width shows
    const auto elements = layoutUi(world, window);
    // The canvas is itself element 0 and the panel element 1. The assertion stops the test before
    // an index past the end.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[1].rect, expected) << window.x << "x" << window.y;
  }
}

// Canvases are ordered by sortOrder first and creation second, with children straight after their
// canvas. Overlay is created before Second and Back but still comes last, because 5 is the highest
// order.
TEST_F(UiFixture, ALayoutKeptFromFrameToFrameHoldsWhatIsOnShowInDrawOrder) {
  SceneObject& panel = world.createObject("Panel", &canvas);
  panel.addComponent<RectTransform>();
  SceneObject& overlay = world.createObject("Overlay");
  overlay.addComponent<Canvas>().sortOrder = 5;
  world.createObject("Second").addComponent<Canvas>();  // the first's order: drawn after it
  world.createObject("Back").addComponent<Canvas>().sortOrder = -1;
  auto names = [](const UiLayout& layout) {
    std::vector<std::string> out;
    for (const UiElement& e : layout.elements)
      out.push_back(e.object->name());
    return out;
  };
  // Both calls fill this same object, so the second must replace the old entries: neither the
  // hidden panel nor the hidden overlay may linger.
  UiLayout layout;
  layoutUi(world, {1280, 720}, layout);
  EXPECT_EQ(names(layout),
            (std::vector<std::string>{"Back", "Canvas", "Panel", "Second", "Overlay"}));
  panel.setActive(false);
  overlay.setActive(false);
  layoutUi(world, {1280, 720}, layout);
  EXPECT_EQ(names(layout), (std::vector<std::string>{"Back", "Canvas", "Second"}));
}

TEST_F(UiFixture, AnUprightCanvasPlacesAnElementAtItsPortraitPosition) {
  SceneObject& card = world.createObject("Card", &canvas);
  RectTransform& rt = card.addComponent<RectTransform>();
  rt.size = {100, 100};
  rt.position = {-380, 0};
  rt.portraitPosition = glm::vec2(0, 380);
  // Sideways: 1 px a unit, centred 380 left of the middle.
  EXPECT_EQ(layoutUi(world, {1280, 720})[1].rect, (Rect{{210, 310}, {310, 410}}));
  // Upright 360 x 780: the floor of 0.5 px a unit makes the canvas 720 x 1560, the card 380 up.
  EXPECT_EQ(layoutUi(world, {360, 780})[1].rect, (Rect{{155, 175}, {205, 225}}));
  // At half a pixel a unit, 200 x 60 becomes 100 x 30 pixels around the unchanged centre (180,
  // 200).
  rt.portraitSize = glm::vec2(200, 60);
  EXPECT_EQ(layoutUi(world, {360, 780})[1].rect, (Rect{{130, 185}, {230, 215}}));
  EXPECT_EQ(layoutUi(world, {1280, 720})[1].rect, (Rect{{210, 310}, {310, 410}})) << "sideways";
  // With no portrait values the ordinary position applies upright too: 380 units left is 190
  // pixels, which puts the centre at x = 180 - 190 = -10.
  rt.portraitPosition.reset();
  rt.portraitSize.reset();
  EXPECT_EQ(layoutUi(world, {360, 780})[1].rect, (Rect{{-35, 365}, {15, 415}}))
      << "without them it keeps its place, off the side";
}

// The player's scale is held to 0.5 to 1 and multiplies the fit; the floor of half a pixel a unit,
// times pixelsPerPoint, is applied last. At 1920 x 1080 a player scale of 0.5 gives 1.5 * 0.5 =
// 0.75, above the floor. At 720 x 1560 with two pixels a point the fit is only 0.5625, so the
// floor of 1 wins.
TEST(UiScaling, FitsTheWindowTimesThePlayersScaleButNeverBelowTheFloor) {
  const glm::vec2 reference{1280, 720};
  struct Case {
    glm::vec2 window;
    float pixelsPerPoint, playerScale, expected;
  };
  for (const Case& c : std::vector<Case>{
           {{1280, 720}, 1.0f, 1.0f, 1.0f},
           {{1920, 1080}, 1.0f, 1.0f, 1.5f},
           {{1920, 1080}, 1.0f, 0.5f, 0.75f},
           {{780, 360}, 1.0f, 1.0f, 0.5f},   // the floor and the fit meet
           {{640, 360}, 1.0f, 1.0f, 0.5f},   // narrower: the fit would be 0.5 too
           {{360, 780}, 1.0f, 1.0f, 0.5f},   // upright: the fit alone would be 0.28
           {{1280, 720}, 1.0f, 0.4f, 0.5f},  // below the range: held at its end, 0.5
           {{1560, 720}, 2.0f, 1.0f, 1.0f},  // two pixels a point: the floor doubles
           {{720, 1560}, 2.0f, 1.0f, 1.0f},
           {{1280, 720}, 1.0f, 3.0f, 1.0f},  // above the range: held at 1
       }) {
    UiScaling scaling;
    scaling.pixelsPerPoint = c.pixelsPerPoint;
    scaling.playerScale = c.playerScale;
    EXPECT_FLOAT_EQ(scaling.scaleFor(reference, c.window), c.expected)
        << c.window.x << "x" << c.window.y << " at " << c.pixelsPerPoint << " px/pt, scale "
        << c.playerScale;
  }
}

TEST_F(UiFixture, TopmostInteractableButtonTakesTheClick) {
  Button& under = button("Under", {0, 0}, {200, 100});
  Button& over = button("Over", {50, 0}, {200, 100});  // drawn later: on top
  const glm::vec2 window{1280, 720};
  // Under covers x 540 to 740 and Over x 590 to 790, so this point lies in both.
  const glm::vec2 overlap{660, 360};
  EXPECT_EQ(PointerDispatch::buttonAt(world, overlap, window), &over);
  // A button that cannot be pressed doesn't block the one beneath it.
  over.interactable = false;
  EXPECT_EQ(PointerDispatch::buttonAt(world, overlap, window), &under);
  over.object().setActive(false);
  // Made pressable again so that being inactive is the only reason left to skip it.
  over.interactable = true;
  EXPECT_EQ(PointerDispatch::buttonAt(world, overlap, window), &under);
  EXPECT_EQ(PointerDispatch::buttonAt(world, {10, 10}, window), nullptr);
}

TEST_F(UiFixture, PressAndReleaseOnTheSameButtonClicksItOnce) {
  world.log().capture(true);
  button("Play", {-300, 0}, {200, 100});
  button("Quit", {300, 0}, {200, 100});
  PointerDispatch pointer;
  const glm::vec2 window{1280, 720};
  // The centre of Play. The release below is a few pixels off but still inside it, which counts as
  // the same button.
  pointer.down(world, {340, 360}, window);
  EXPECT_TRUE(pointer.overUi());
  EXPECT_TRUE(pointer.up(world, {345, 362}, window));
  EXPECT_TRUE(world.log().contains("Click /Canvas/Play"));
  // Pressed on one, released on the other: no click.
  pointer.down(world, {340, 360}, window);
  EXPECT_FALSE(pointer.up(world, {940, 360}, window));
  // Off every button the press is not the UI's.
  pointer.down(world, {640, 700}, window);
  EXPECT_FALSE(pointer.overUi());
  EXPECT_FALSE(pointer.up(world, {640, 700}, window));
}

// A poll that finds its button unpressable returns false and keeps the entry, so the same push
// succeeds later without being repeated. The log shows the path as it was pushed, without the
// leading slash that a pointer click logs.
TEST_F(UiFixture, ScriptedClickWaitsForItsButtonAndGoesThroughTheSameDispatch) {
  world.log().capture(true);
  Button& b = button("Start", {0, 0}, {100, 100});
  b.interactable = false;
  ClickQueue queue;
  queue.push("Canvas/Start");
  EXPECT_FALSE(queue.poll(world));
  b.interactable = true;
  EXPECT_TRUE(queue.poll(world));
  EXPECT_TRUE(queue.empty());
  EXPECT_TRUE(world.log().contains("Click Canvas/Start"));
}

TEST_F(UiFixture, ScriptedClickWaitsWhileAFullScreenAdvertCoversTheGame) {
  world.log().capture(true);
  // The cast holds because the service installed here is a TestAdNetwork. The 5.0 is the countdown
  // that the long frame further down runs out.
  auto& ads = static_cast<TestAdNetwork&>(world.installService<Ads>(std::make_unique<TestAdNetwork>(
      TestNetworkSettings{0.0, 0.0, 5.0}, AdFill::Fill, AdViewer::Person)));
  ads.initialise();
  ads.load(AdKind::Interstitial, "unit");
  // Loading and showing each take effect by the next frame, so a frame runs before each check.
  world.runFrame(0.1);
  ASSERT_TRUE(ads.isReady(AdKind::Interstitial, "unit"));
  ads.show(AdKind::Interstitial, "unit");
  world.runFrame(0.1);
  ASSERT_TRUE(ads.fullscreenShowing());

  button("Next", {0, 0}, {100, 100});
  ClickQueue queue;
  queue.push("Canvas/Next");
  EXPECT_FALSE(queue.poll(world));
  EXPECT_FALSE(world.log().contains("Click Canvas/Next")) << "pressed beneath the advert";
  EXPECT_TRUE(ads.fullscreenShowing()) << "closed during its countdown";
  // Once the countdown has run out the waiting click closes the advert (no person is watching a
  // scripted run), and is pressed on the next poll.
  world.runFrame(5.0);
  // False because this poll was spent on closing the advert; the queued click stays for the poll
  // after the next frame.
  EXPECT_FALSE(queue.poll(world));
  world.runFrame(0.1);
  ASSERT_FALSE(ads.fullscreenShowing());
  EXPECT_TRUE(queue.poll(world));
  EXPECT_TRUE(world.log().contains("Click Canvas/Next"));
}

// Value 0 is at the bottom and 1 at the top. The handle takes 0.2 of 400 pixels, leaving 320 of
// travel, so dragging up from y 520 to 360 moves 160 pixels, or 0.5. Dragging past the top holds
// at 1.
TEST_F(UiFixture, DraggingTheThrottleScrollbarFollowsThePointer) {
  SceneObject& o = world.createObject("Throttle", &canvas);
  RectTransform& rt = o.addComponent<RectTransform>();
  rt.size = {50, 400};  // window y 160 (top) .. 560 (bottom)
  Scrollbar& bar = o.addComponent<Scrollbar>();
  bar.size = 0.2f;
  PointerDispatch pointer;
  const glm::vec2 window{1280, 720};
  pointer.down(world, {640, 520}, window);  // on the handle at the bottom
  pointer.move(world, {640, 360}, window);
  EXPECT_NEAR(bar.value(), 0.5f, 0.02f);
  pointer.move(world, {640, 0}, window);
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  pointer.up(world, {640, 0}, window);
  // The bottom of the bar, where a drag still in progress would bring the value down.
  pointer.move(world, {640, 560}, window);
  EXPECT_FLOAT_EQ(bar.value(), 1.0f) << "released: no longer follows";
}

TEST(Slider, ValueStaysInsideItsRange) {
  Slider s;
  s.minValue = 0;
  s.maxValue = 10;
  // Whole numbers round to the nearest, so 5.6 gives 6 and not 5. NaN gives the minimum: the row
  // before leaves 6, so reading 0 shows that the old value isn't kept either.
  for (const auto& [in, whole, expected] :
       std::vector<std::tuple<float, bool, float>>{{5.5f, false, 5.5f},
                                                   {-1, false, 0},
                                                   {11, false, 10},
                                                   {5.6f, true, 6},
                                                   {NAN, false, 0}}) {
    s.wholeNumbers = whole;
    s.setValue(in);
    EXPECT_FLOAT_EQ(s.value(), expected) << in;
  }
  // The last row left wholeNumbers off; 5 is halfway from 0 to 10.
  s.setValue(5);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0.5f);
}

}  // namespace
}  // namespace aloft
