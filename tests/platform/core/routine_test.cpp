// Timed routines: the three waits at every time scale, ownership, stopping and delayed calls.

#include <gtest/gtest.h>

#include "platform/core/routine_frames.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace aloft {
namespace {

// Runs coroutine routines inside a World and checks when they resume and what stops them. Owner
// supplies the routines and notes their progress in its own fields; a test adds it to a scene
// object, passes a routine to startRoutine and then calls run to advance whole 60 Hz frames.
// Scale, input and activity are changed between calls to run, so the expected times can be worked
// out in frames. The later tests cover the reuse of memory blocks for routine frames and calls
// delayed on the game clock.
struct Owner : Behaviour {
  Routine waitGame(double s) {
    ++started;
    co_await waitSeconds(s);
    resumedAt = world().time().realTime();
  }
  Routine waitReal(double s) {
    ++started;
    co_await waitRealSeconds(s);
    resumedAt = world().time().realTime();
  }
  Routine waitFrame() {
    ++started;
    co_await nextFrame();
    resumedFrame = world().time().frameCount();
  }
  Routine waitSkippable(double s, bool real) {
    ++started;
    // The conditional operator needs one common type from both calls, so the real and the game
    // wait can share this single co_await.
    co_await (real ? waitRealSecondsOrSkip(s) : waitSecondsOrSkip(s));
    resumedAt = world().time().realTime();
  }
  Routine ticker() {
    // The loop has no exit: only stopping the routine, or the end of its owner or world, finishes
    // it. That makes ticks a count of the frames it lived through.
    for (;;) {
      co_await nextFrame();
      ++ticks;
    }
  }
  Routine inner() {
    co_await waitRealSeconds(0.1);
    trail += "inner ";
  }
  Routine outer() {
    trail += "outer ";
    // Control returns here only after inner has finished, so "back " must follow "inner " in the
    // trail.
    co_await inner();
    trail += "back ";
  }
  int started = 0;
  int ticks = 0;
  // No clock reading is negative, so -1 means that the wait has not ended yet.
  double resumedAt = -1;
  std::uint64_t resumedFrame = 0;
  std::string trail;
};

struct WaitCase {
  double scale;
  // One game second takes 1 / scale real seconds: 2.0 at scale 0.5, and a third of a second at
  // scale 3.
  double gameResumeReal;  // real time at which 1 game second has passed; <0: never
};

class WaitsPerScale : public ::testing::TestWithParam<WaitCase> {};

// Runs 60 Hz frames for `seconds` of real time.
void run(World& world, double seconds) {
  // Adding 0.5 rounds to the nearest frame before the cast cuts off the fraction: 0.1 s gives 6
  // frames, and 1.0 / 60.0 gives exactly one even if the product falls just short of 1.
  for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
    world.runFrame(1.0 / 60.0);
}

TEST_P(WaitsPerScale, GameRealAndFrameWaits) {
  const WaitCase c = GetParam();
  World world;
  world.time().setTimeScale(c.scale);
  // Each wait gets its own Owner, because waitGame and waitReal both write resumedAt.
  Owner& game = world.createObject("G").addComponent<Owner>();
  Owner& real = world.createObject("R").addComponent<Owner>();
  Owner& frame = world.createObject("F").addComponent<Owner>();
  game.startRoutine(game.waitGame(1.0));
  real.startRoutine(real.waitReal(1.0));
  frame.startRoutine(frame.waitFrame());
  EXPECT_EQ(game.started + real.started + frame.started, 3) << "routines run at once to their wait";

  // Three seconds outlast the slowest finite case, which needs 2 real seconds at scale 0.5. A wait
  // can end only in a frame, hence the tolerance of one frame below.
  run(world, 3.0);
  if (c.gameResumeReal < 0)
    EXPECT_EQ(game.resumedAt, -1) << "game time never passes at scale 0";
  else
    EXPECT_NEAR(game.resumedAt, c.gameResumeReal, 1.0 / 60.0 + 1e-9);
  EXPECT_NEAR(real.resumedAt, 1.0, 1.0 / 60.0 + 1e-9) << "real waits ignore the scale";
  EXPECT_EQ(frame.resumedFrame, 1u) << "started before frame 1, resumed in it";
}

INSTANTIATE_TEST_SUITE_P(Scales, WaitsPerScale,
                         ::testing::Values(WaitCase{0.0, -1}, WaitCase{0.5, 2.0},
                                           WaitCase{1.0, 1.0}, WaitCase{2.0, 0.5},
                                           WaitCase{3.0, 1.0 / 3.0}));

// A press of the skip button ends the waits that may be skipped, at once and as if their time had
// run out; the other waits, and skippable ones begun after the press, run their time.
TEST(Routines, ASkipPressEndsOnlySkippableWaitsBegunBeforeIt) {
  World world;
  Owner& intro = world.createObject("Intro").addComponent<Owner>();
  Owner& cut = world.createObject("Cut").addComponent<Owner>();
  Owner& plain = world.createObject("Plain").addComponent<Owner>();
  Owner& later = world.createObject("Later").addComponent<Owner>();
  // Both waits are far longer than the test, so a resume time near 0.5 s can come only from the
  // press.
  intro.startRoutine(intro.waitSkippable(10.0, false));
  cut.startRoutine(cut.waitSkippable(20.0, true));
  plain.startRoutine(plain.waitGame(2.0));
  run(world, 0.5);
  world.input().setButton(kSkipButton, true);
  // The button is down for exactly one frame, the 31st, and both skippable waits must end in it.
  run(world, 1.0 / 60.0);
  world.input().setButton(kSkipButton, false);
  // Begun at 31/60 s with the button already up, this wait must last its full second and end near
  // 1.517 s.
  later.startRoutine(later.waitSkippable(1.0, false));
  EXPECT_NEAR(intro.resumedAt, 0.5 + 1.0 / 60.0, 1e-6);
  EXPECT_NEAR(cut.resumedAt, 0.5 + 1.0 / 60.0, 1e-6);
  EXPECT_EQ(plain.resumedAt, -1);
  run(world, 3.0);
  EXPECT_NEAR(plain.resumedAt, 2.0, 1.0 / 60.0 + 1e-9);
  EXPECT_NEAR(later.resumedAt, 0.5 + 1.0 / 60.0 + 1.0, 1.0 / 60.0 + 1e-9);
}

TEST(Routines, DeactivationStopsThemForGood) {
  World world;
  SceneObject& object = world.createObject("O");
  Owner& owner = object.addComponent<Owner>();
  owner.startRoutine(owner.ticker());
  run(world, 0.1);
  const int before = owner.ticks;
  EXPECT_GT(before, 0);

  owner.setEnabled(false);  // disabling the behaviour alone keeps them
  run(world, 0.1);
  EXPECT_GT(owner.ticks, before);
  owner.setEnabled(true);

  // Switching off and on with no frame between shows that the stop does not depend on a frame
  // seeing the object inactive.
  object.setActive(false);
  object.setActive(true);
  const int stopped = owner.ticks;
  run(world, 0.5);
  EXPECT_EQ(owner.ticks, stopped) << "reactivation does not resume a stopped routine";
  EXPECT_EQ(world.routines().count(), 0u);
  // A started routine has a nonzero id; 0 is the answer when the start is refused.
  EXPECT_EQ(owner.startRoutine(owner.ticker()) != 0, true);
  object.setActive(false);
  EXPECT_EQ(owner.startRoutine(owner.ticker()), 0u) << "an inactive object starts no routine";
}

TEST(Routines, ParentDeactivationStopsChildOwnersToo) {
  World world;
  SceneObject& parent = world.createObject("P");
  Owner& owner = world.createObject("C", &parent).addComponent<Owner>();
  owner.startRoutine(owner.ticker());
  parent.setActive(false);
  // No frame has run since the parent was switched off, so the routine must be gone as soon as
  // setActive returns.
  EXPECT_EQ(world.routines().count(), 0u);
}

TEST(Routines, AwaitingARoutineRunsItToItsEnd) {
  World world;
  Owner& owner = world.createObject("O").addComponent<Owner>();
  owner.startRoutine(owner.outer());
  // Starting runs outer into inner and up to inner's wait, which is why "inner " is still absent.
  EXPECT_EQ(owner.trail, "outer ");
  run(world, 0.5);
  EXPECT_EQ(owner.trail, "outer inner back ");
  EXPECT_EQ(world.routines().count(), 0u);
}

TEST(Routines, StoppingOneRoutineLeavesTheOthers) {
  World world;
  Owner& owner = world.createObject("O").addComponent<Owner>();
  const RoutineId a = owner.startRoutine(owner.ticker());
  owner.startRoutine(owner.waitReal(0.2));
  // Stopped before its first frame, the ticker never gets past its wait, so ticks stays 0.
  owner.stopRoutine(a);
  run(world, 0.5);
  EXPECT_EQ(owner.ticks, 0);
  EXPECT_NEAR(owner.resumedAt, 0.2, 1.0 / 60.0 + 1e-9);
}

TEST(Routines, OneStartedAfterAnotherEndedRunsAsTheFirstDid) {
  World world;
  Owner& owner = world.createObject("O").addComponent<Owner>();
  const RoutineId first = owner.startRoutine(owner.waitFrame());
  run(world, 0.1);  // it ends: the next routine takes over its place and its memory
  ASSERT_FALSE(world.routines().isRunning(first));
  const RoutineId second = owner.startRoutine(owner.ticker());
  EXPECT_NE(second, first);
  EXPECT_TRUE(world.routines().isRunning(second));
  owner.stopRoutine(first);  // the ended one's id stops nothing
  run(world, 0.1);
  // 0.1 s is 6 frames with one tick each. Had the old id stopped the new routine, this would be 0.
  EXPECT_EQ(owner.ticks, 6);
  EXPECT_EQ(world.routines().count(), 1u);
}

struct FrameReuseCase {
  std::size_t freed;  // bytes of the frame given back
  std::size_t asked;  // bytes of the next frame
  bool sameBlock;
};

class RoutineFrameReuse : public ::testing::TestWithParam<FrameReuseCase> {};

TEST_P(RoutineFrameReuse, ABlockServesOnlyFramesOfItsOwnSize) {
  // Without the pool the general heap picks the address, and neither outcome could be relied on.
  if (!routine_frames::kPooled) GTEST_SKIP() << "frames go straight to the heap";
  const FrameReuseCase c = GetParam();
  void* freed = routine_frames::allocate(c.freed);
  routine_frames::release(freed, c.freed);
  void* next = routine_frames::allocate(c.asked);
  // Only the addresses are compared; the released block is not read.
  EXPECT_EQ(next == freed, c.sameBlock);
  routine_frames::release(next, c.asked);
}

constexpr std::size_t kGranule = routine_frames::kGranule;
// Sizes share blocks when they round up to the same number of granules. The rows place 100 above
// one granule and within two, so it matches kGranule + 1 and 2 * kGranule but neither kGranule nor
// 2 * kGranule + 1.
INSTANTIATE_TEST_SUITE_P(Sizes, RoutineFrameReuse,
                         ::testing::Values(FrameReuseCase{100, 100, true},
                                           FrameReuseCase{100, kGranule + 1, true},
                                           FrameReuseCase{100, 2 * kGranule, true},
                                           FrameReuseCase{100, kGranule, false},
                                           FrameReuseCase{100, 2 * kGranule + 1, false},
                                           FrameReuseCase{routine_frames::kLargest, 100, false}));

TEST(DelayedCalls, FireOnceOnTheGameClockAndDieWithTheirOwner) {
  World world;
  SceneObject& object = world.createObject("O");
  Owner& owner = object.addComponent<Owner>();
  int fired = 0;
  owner.callAfter(0.5, [&] { ++fired; });
  world.time().setTimeScale(0.0);
  run(world, 1.0);
  EXPECT_EQ(fired, 0);
  world.time().setTimeScale(1.0);
  // The call is due halfway through this second; the other half would reveal a second firing.
  run(world, 1.0);
  EXPECT_EQ(fired, 1);

  owner.callAfter(0.1, [&] { ++fired; });
  // The owner goes before the 0.1 s are up, so the count must stay at 1.
  object.destroy();
  run(world, 1.0);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace aloft
