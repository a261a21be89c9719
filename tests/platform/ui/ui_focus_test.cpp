// Keyboard and pad focus: moving through a grid, what cannot be reached, a panel in front, back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_focus.h"

namespace aloft::test {
namespace {

// Collects the name each clicked button passes, in click order, so a test can tell which buttons
// were pressed and which only got the focus.
struct Pressed : Behaviour {
  std::vector<std::string> names;
};

// The static_cast is unchecked, so a handler using this operation must target a Pressed, and its
// argument must hold a string or std::get throws.
const Operation kRecord{"Record", ArgumentKind::String, [](Behaviour& b, const Argument& a) {
                          static_cast<Pressed&>(b).names.push_back(std::get<std::string>(a));
                        }};

struct FocusGrid : ::testing::Test {
  static constexpr glm::vec2 kWindow{1280, 720};
  // Members are built in declaration order; canvas and pressed refer into the world, so it has to
  // stay above them.
  World world;
  SceneObject& canvas = world.createObject("Canvas");
  Pressed& pressed = world.createObject("Recorder").addComponent<Pressed>();
  UiFocus focus;

  // Canvas units are window pixels at 1280 x 720; positions are from the centre, +Y up.
  Button& button(const std::string& name, glm::vec2 at, SceneObject* parent = nullptr,
                 bool doesSomething = true) {
    SceneObject& o = world.createObject(name, parent ? parent : &canvas);
    RectTransform& rt = o.addComponent<RectTransform>();
    rt.position = at;
    rt.size = {160, 80};
    Button& b = o.addComponent<Button>();
    // The button passes its own name as the argument. The handler takes the address of kRecord,
    // which at namespace scope outlives the world of each test.
    if (doesSomething) b.onClick.push_back({Ref<Behaviour>(&pressed), &kRecord, Argument(name)});
    return b;
  }
  std::string focused() const {
    return focus.focused() ? focus.focused()->object().name() : std::string("none");
  }

  FocusGrid() {
    // Nothing in the grid has this name, so back() finds nothing to press until a test adds a
    // Close button.
    world.types().content<BackButtonNames>().names = {"Close"};
    canvas.addComponent<Canvas>();
    button("A", {-200, 100});
    button("B", {0, 100});
    button("C", {200, 100});
    button("D", {-200, -100});
    button("E", {0, -100});
    button("F", {200, -100});
    button("Lock", {0, -100}, nullptr, false);  // covers E, as a padlock covers a locked level
  }
};

// Right from C finds nothing and returns false, whereas Previous from A wraps round to F, the last
// in reading order. Left from F lands on D because E, between them, lies under Lock.
TEST_F(FocusGrid, ArrowsMoveToTheNearestButtonInLineAndSkipWhatIsCovered) {
  struct Step {
    FocusMove move;
    const char* focused;
    bool moved;
  };
  // The first key only shows the focus, on the first button in reading order.
  for (const Step& s :
       {Step{FocusMove::Down, "A", true}, Step{FocusMove::Right, "B", true},
        Step{FocusMove::Right, "C", true}, Step{FocusMove::Right, "C", false},
        Step{FocusMove::Down, "F", true}, Step{FocusMove::Left, "D", true},
        Step{FocusMove::Up, "A", true}, Step{FocusMove::Next, "B", true},
        Step{FocusMove::Previous, "A", true}, Step{FocusMove::Previous, "F", true}}) {
    EXPECT_EQ(focus.move(world, kWindow, s.move), s.moved) << s.focused;
    EXPECT_EQ(focused(), s.focused);
  }
  EXPECT_TRUE(focus.press(world, kWindow));
  EXPECT_EQ(pressed.names, std::vector<std::string>{"F"});
  ASSERT_NE(world.findPath("/Canvas/F/Focus"), nullptr) << "the focused button is highlighted";
}

TEST_F(FocusGrid, APanelInFrontTakesTheFocusAndBackPressesItsClose) {
  focus.move(world, kWindow, FocusMove::Next);
  EXPECT_FALSE(focus.back(world, kWindow)) << "no back button on the screen";
  // Created last, the panel lies in front of the grid, and 600 x 400 around the centre is enough
  // to cover it: the outer buttons reach 200 + 80 = 280 units sideways and 100 + 40 = 140 up or
  // down.
  SceneObject& panel = world.createObject("Panel", &canvas);
  panel.addComponent<RectTransform>().size = {600, 400};
  panel.addComponent<Image>();
  button("Ok", {-100, 0}, &panel);
  button("Close", {100, 0}, &panel);

  std::vector<std::string> names;
  for (const FocusTarget& t : UiFocus::reachable(world, kWindow))
    names.push_back(t.button->object().name());
  EXPECT_EQ(names, (std::vector<std::string>{"Ok", "Close"}));
  // The focus is still on A, now covered; refresh() moves it to the first reachable target without
  // a key press.
  focus.refresh(world, kWindow);
  EXPECT_EQ(focused(), "Ok") << "focus left behind the panel comes to it";
  EXPECT_FALSE(focus.move(world, kWindow, FocusMove::Up)) << "nothing above on the panel";
  EXPECT_TRUE(focus.back(world, kWindow));
  EXPECT_EQ(pressed.names, std::vector<std::string>{"Close"});
}

TEST_F(FocusGrid, PressBeforeAnyFocusOnlyShowsIt) {
  EXPECT_TRUE(focus.press(world, kWindow));
  EXPECT_EQ(focused(), "A");
  EXPECT_TRUE(pressed.names.empty());
  // The ring object stays in the hierarchy and is only deactivated, so findPath still returns it
  // here.
  focus.pointerUsed();
  EXPECT_FALSE(focus.inUse());
  EXPECT_FALSE(world.findPath("/Canvas/A/Focus")->activeSelf()) << "the mouse hides the ring";
}

// A screen's main action takes the first key, not the offer that happens to sit top left, and
// the focus goes back there when the button it was on goes away.
TEST_F(FocusGrid, TheFocusStartsOnTheHighestPriorityAndFallsBackThere) {
  // D and F tie at 2 and D comes first in reading order, so it beats A, which has no priority set
  // here, and B with 1.
  world.findPath("/Canvas/D")->component<Button>()->focusPriority = 2;
  world.findPath("/Canvas/F")->component<Button>()->focusPriority = 2;
  world.findPath("/Canvas/B")->component<Button>()->focusPriority = 1;
  EXPECT_TRUE(focus.press(world, kWindow));
  EXPECT_EQ(focused(), "D") << "the first of the equals in reading order";
  EXPECT_TRUE(pressed.names.empty());
  focus.move(world, kWindow, FocusMove::Up);
  EXPECT_EQ(focused(), "A");
  world.findPath("/Canvas/A")->setActive(false);
  focus.refresh(world, kWindow);
  EXPECT_EQ(focused(), "D");
}

}  // namespace
}  // namespace aloft::test
