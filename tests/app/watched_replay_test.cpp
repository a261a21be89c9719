// A replay watched where it is seen: moved to any moment, backwards too, it is in the very state
// that playing straight to that frame gives, and the player takes over from that state; the free
// camera changes what is drawn and nothing of what is played; the layer's time line and buttons
// steer it like the keys; --seconds counts the window's time, paused or fast.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/frontend.h"
#include "app/program.h"
#include "app/state_hash.h"
#include "flight/aeroplane_controller.h"
#include "platform/core/scene_manager.h"
#include "platform/frame/frame_snapshot.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "support/scene_folder.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

constexpr glm::vec2 kView{1280.0f, 720.0f};

// Shows frames (so a replay is watched) and keeps only the last drawn camera.
class WatchingFrontend : public Frontend {
 public:
  // A fixed frame time makes the window's clock independent of the machine: 60 frames are one
  // second, which the test of --seconds counts on.
  std::optional<double> beginFrame(World&) override { return 1.0 / 60.0; }
  std::optional<glm::vec2> viewPixels() const override { return kView; }
  void drawScene(const FrameSnapshot& frame, FrameCosts&) override {
    camera = frame.camera;
    followed = frame.followed;
  }
  void drawUi(const FrameSnapshot& frame, FrameCosts&) override { ui = frame.ui; }
  std::optional<CameraView> camera;
  std::vector<UiView> ui;
  std::optional<glm::vec3> followed;
};

fs::path corpus(const char* name) {
  return fs::path(ALOFT_TEST_DATA) / "replays" / name;
}

// Sets up and starts one program that watches a replay, with a data folder of its own. A test
// checks `started` before it steps, since a constructor cannot return the status.
struct Watched {
  explicit Watched(const fs::path& replay, std::optional<double> seconds = std::nullopt) {
    Options o;
    o.headless = true;
    o.assets = ALOFT_ASSETS;
    o.dataDir = data.path().string();
    o.logLevel = "warning";
    o.replay = replay.string();
    o.seconds = seconds;
    program = std::make_unique<Program>(o);
    auto owned = std::make_unique<WatchingFrontend>();
    // The plain pointer is taken before ownership moves to the program; it is good for as long as
    // the program keeps the frontend.
    frontend = owned.get();
    program->useFrontend(std::move(owned));
    started = program->start();
  }
  // Needs a replay player: after a take-over replayPlayer() is null, so neither this nor frames()
  // may be called then.
  std::size_t frame() const { return program->replayPlayer()->frame(); }
  std::size_t frames() const { return program->replayPlayer()->replay().frames.size(); }
  // Window frames until the replay has played `frame` recorded frames.
  void playTo(std::size_t frame) {
    // Goes forward only: a frame already reached returns at once. `this->` is needed because the
    // parameter hides the method. A failed ASSERT leaves this method, not the test that called it.
    while (this->frame() < frame)
      ASSERT_TRUE(program->step());
  }
  std::uint64_t hash() { return stateHash(program->world()); }

  // Declared before the program, so it is destroyed after it and the folder outlives the program
  // that uses it.
  test::SceneFolder data{{}};
  std::unique_ptr<Program> program;
  WatchingFrontend* frontend = nullptr;
  int started = -1;
};

// The state after every recorded frame of a replay played straight through, by frame.
std::map<std::size_t, std::uint64_t> straightHashes(const fs::path& replay) {
  Watched w(replay);
  std::map<std::size_t, std::uint64_t> hashes;
  // The player is tested for null before it is asked whether it finished. Steps that end on the
  // same frame overwrite its hash, so the last one counts; a frame no step ended on has no entry,
  // and at() would throw for it.
  while (w.program->replayPlayer() && !w.program->replayPlayer()->finished() && w.program->step())
    hashes[w.frame()] = w.hash();
  return hashes;
}

TEST(WatchedReplay, MovedBackOrOnItIsInTheStateOfPlayingStraightThere) {
  for (const char* name : {"career.replay", "rescue.replay", "flight-school.replay"}) {
    SCOPED_TRACE(name);
    const std::map<std::size_t, std::uint64_t> straight = straightHashes(corpus(name));
    Watched w(corpus(name));
    ASSERT_EQ(w.started, 0);
    // Multiplied before dividing, as these are whole numbers: 1000 frames give 800 and 400, while
    // 4 / 5 alone would be 0.
    const std::size_t late = w.frames() * 4 / 5, early = w.frames() * 2 / 5;
    w.playTo(late);
    ReplayControls& controls = w.program->watchControls();
    const double earlySeconds = controls.timeline().secondsAt(early);
    // A move is given as a share of the whole length: 20 s into a replay of 50 s is 0.4. It is
    // carried out by the next step, which must land on the frame exactly.
    controls.moveToShare(static_cast<float>(earlySeconds / controls.timeline().length()));
    ASSERT_TRUE(w.program->step());
    ASSERT_EQ(w.frame(), early);
    EXPECT_EQ(w.hash(), straight.at(early)) << "back from frame " << late << " to " << early;

    controls.press(ReplayKey::JumpOn);  // 5 s on, played without drawing
    ASSERT_TRUE(w.program->step());
    EXPECT_GT(w.frame(), early);
    EXPECT_EQ(w.hash(), straight.at(w.frame()));

    controls.press(ReplayKey::ToStart);
    ASSERT_TRUE(w.program->step());
    EXPECT_EQ(w.frame(), 0u);
    // This second pass over the same frames starts from the state the move to the start left, so
    // anything that move failed to reset would show in the hash at `late`.
    w.playTo(late);
    EXPECT_EQ(w.hash(), straight.at(late));
    // And on to its end, every recorded check still met.
    while (w.program->replayPlayer() && !w.program->replayPlayer()->finished())
      ASSERT_TRUE(w.program->step());
    EXPECT_EQ(w.program->replayDifference(), "");
  }
}

TEST(WatchedReplay, TheTakeOverAfterAMoveBackFliesOnFromThatState) {
  const std::map<std::size_t, std::uint64_t> straight = straightHashes(corpus("career.replay"));
  Watched w(corpus("career.replay"));
  ASSERT_EQ(w.started, 0);
  const std::size_t late = w.frames() * 4 / 5, early = w.frames() * 3 / 5;
  w.playTo(late);
  ReplayControls& controls = w.program->watchControls();
  controls.press(ReplayKey::Pause);
  controls.moveToShare(
      static_cast<float>(controls.timeline().secondsAt(early) / controls.timeline().length()));
  ASSERT_TRUE(w.program->step());
  ASSERT_EQ(w.frame(), early);
  ASSERT_EQ(w.hash(), straight.at(early));
  World& world = w.program->world();
  // Looked up anew at each use, because a move back loads the scene again and a pointer kept from
  // before would belong to the old scene.
  const auto plane = [&world] { return world.findBehaviour<AeroplaneController>(); };
  ASSERT_TRUE(plane());
  const glm::vec3 at = plane()->object().transform().position();
  // Counted after the move back, so that the move's own loading is left out and a change can come
  // only from the take-over.
  const std::uint64_t loads = world.scenes().loadsCompleted();
  controls.press(ReplayKey::TakeControl);
  ASSERT_TRUE(w.program->step());
  EXPECT_EQ(w.program->replayPlayer(), nullptr);
  EXPECT_FALSE(w.program->replayWatched());
  EXPECT_EQ(world.scenes().loadsCompleted(), loads);  // flown on, not started again
  ASSERT_TRUE(plane());
  // One step is 1/60 s, so a plane that flies on has barely moved, whereas one put back at the
  // start of its flight would normally be much farther off.
  EXPECT_LT(glm::distance(plane()->object().transform().position(), at), 2.0f);
}

TEST(WatchedReplay, TheFreeCameraChangesTheViewAndNotThePlay) {
  const std::map<std::size_t, std::uint64_t> straight = straightHashes(corpus("career.replay"));
  Watched w(corpus("career.replay"));
  ASSERT_EQ(w.started, 0);
  w.playTo(w.frames() * 3 / 5);
  ASSERT_TRUE(w.frontend->camera && w.frontend->followed) << "the level's camera follows the plane";
  // Where the follow camera stood, copied before the drag; it is not the plane's own position. The
  // free camera must end up more than 1 unit from it.
  const glm::vec3 followedFrom = w.frontend->camera->position();
  World& world = w.program->world();
  auto pointer = [&](ReplayPointer::Kind kind, glm::vec2 at, float wheel = 0.0f) {
    w.program->watchScreen().pointer(world, kView, {kind, ReplayPointer::kMouse, at, wheel},
                                     w.program->watchControls(), w.program->watchCamera());
  };
  // A drag over the view frees the camera and turns it, the wheel brings it nearer.
  pointer(ReplayPointer::Kind::Down, {640, 200});
  pointer(ReplayPointer::Kind::Move, {900, 150});
  pointer(ReplayPointer::Kind::Up, {900, 150});
  pointer(ReplayPointer::Kind::Wheel, {}, 3.0f);
  EXPECT_TRUE(w.program->watchControls().freeCamera());
  for (int i = 0; i < 120 && !w.program->replayPlayer()->finished(); ++i) {
    ASSERT_TRUE(w.program->step());
    ASSERT_EQ(w.hash(), straight.at(w.frame())) << "frame " << w.frame();
  }
  const CameraView& free = *w.frontend->camera;
  const glm::vec3 followed = *w.frontend->followed;
  const glm::vec3 towards = glm::normalize(followed - free.position());
  // The third column of toWorld is taken as the direction of view. With two unit vectors, a dot
  // product above 0.999 means an angle under about 2.6 degrees.
  EXPECT_GT(glm::dot(glm::vec3(free.toWorld[2]), towards), 0.999f) << "it looks at the plane";
  EXPECT_NEAR(glm::distance(free.position(), followed), w.program->watchCamera().distance(), 1e-3f);
  EXPECT_GT(glm::distance(free.position(), followedFrom), 1.0f);

  // Two fingers drawn apart bring it nearer, pinched together take it farther.
  const auto finger = [&](ReplayPointer::Kind kind, std::int64_t id, glm::vec2 at) {
    w.program->watchScreen().pointer(world, kView, {kind, id, at, 0.0f}, w.program->watchControls(),
                                     w.program->watchCamera());
  };
  // Both fingers start `from` pixels either side of x = 640 and end `to` pixels from it. pinch(50,
  // 100) widens the gap from 100 to 200 pixels, so the distance should halve. The step lets the
  // camera take up the gesture before its distance is read.
  const auto pinch = [&](float from, float to) {
    finger(ReplayPointer::Kind::Down, 1, {640 - from, 200});
    finger(ReplayPointer::Kind::Down, 2, {640 + from, 200});
    finger(ReplayPointer::Kind::Move, 2, {640 + to, 200});
    finger(ReplayPointer::Kind::Move, 1, {640 - to, 200});
    finger(ReplayPointer::Kind::Up, 1, {640 - to, 200});
    finger(ReplayPointer::Kind::Up, 2, {640 + to, 200});
    EXPECT_TRUE(w.program->step());
    return w.program->watchCamera().distance();
  };
  const float before = w.program->watchCamera().distance();
  const float nearer = pinch(50, 100);
  EXPECT_NEAR(nearer, before / 2, before * 0.05f);
  EXPECT_GT(pinch(100, 50), nearer * 1.5f);
  EXPECT_EQ(w.hash(), straight.at(w.frame()));

  w.program->watchControls().press(ReplayKey::Camera);  // back to the follow camera
  ASSERT_TRUE(w.program->step());
  EXPECT_FALSE(w.program->watchControls().freeCamera());
  EXPECT_EQ(w.hash(), straight.at(w.frame()));
}

TEST(WatchedReplay, TheLayersTimeLineAndButtonsSteerIt) {
  Watched w(corpus("career.replay"));
  ASSERT_EQ(w.started, 0);
  w.playTo(w.frames() / 2);
  World& world = w.program->world();
  const auto rectOf = [&](const char* path) {
    const SceneObject* object = world.find(path);
    for (const UiElement& e : layoutUi(world, kView))
      if (e.object == object) return e.rect;
    // Fails the test but still returns an empty rectangle, so the caller can go on without a
    // special case.
    ADD_FAILURE() << path << " is not on the screen";
    return Rect{};
  };
  const auto click = [&](glm::vec2 at) {
    for (const auto kind : {ReplayPointer::Kind::Down, ReplayPointer::Kind::Up})
      w.program->watchScreen().pointer(world, kView, {kind, 7, at, 0.0f},
                                       w.program->watchControls(), w.program->watchCamera());
  };
  click(rectOf("/Replay Screen/Panel/Pause").centre());
  ASSERT_TRUE(w.program->step());
  EXPECT_TRUE(w.program->watchControls().paused());
  const std::size_t paused = w.frame();
  ASSERT_TRUE(w.program->step());
  EXPECT_EQ(w.frame(), paused);
  EXPECT_EQ(world.find("/Replay Screen/Panel/Pause/Label")->component<Text>()->text, "PLAY");

  // A finger put on three quarters of the time line's track and drawn back to a quarter, a frame
  // drawn at each place (each a move back, the scene loaded again under the finger).
  const Rect track = rectOf("/Replay Screen/Panel/Time Line/Track");
  const auto along = [&](float share) {
    return glm::vec2(track.min.x + share * track.size().x, track.centre().y);
  };
  const auto finger = [&](ReplayPointer::Kind kind, float share) {
    w.program->watchScreen().pointer(world, kView, {kind, 7, along(share), 0.0f},
                                     w.program->watchControls(), w.program->watchCamera());
    ASSERT_TRUE(w.program->step());
  };
  finger(ReplayPointer::Kind::Down, 0.75f);
  for (const float share : {0.6f, 0.45f, 0.3f, 0.25f})
    finger(ReplayPointer::Kind::Move, share);
  finger(ReplayPointer::Kind::Up, 0.25f);
  const ReplayTimeline& timeline = w.program->watchControls().timeline();
  // The replay is still paused, so no frame is played on top of the move and the frame can be
  // compared exactly.
  EXPECT_EQ(w.frame(), timeline.framesTo(0.25 * timeline.length()));
  EXPECT_EQ(world.find("/Replay Screen/Panel/Time")->component<Text>()->text,
            timeline.text(w.frame()));
  EXPECT_TRUE(w.program->watchControls().paused()) << "a move keeps the pause";

  click(rectOf("/Replay Screen/Panel/Back").centre());
  EXPECT_FALSE(w.program->step()) << "Back ends a --replay watched in the window";
}

// A hidden element keeps its place in the frame's list with all of these parts absent, so the list
// can be matched to the layout by index.
bool drawn(const UiView& view) {
  return view.image || view.text || view.slider || view.scrollbar;
}

// Over a flight, the scene's key line and the flight buttons the bar lies over are not drawn
// (they showed through it); the bar's own buttons and the rest of the scene's screen are.
TEST(WatchedReplay, TheBarHidesTheKeyLineAndTheFlightButtonsUnderIt) {
  Watched w(corpus("career.replay"));
  ASSERT_EQ(w.started, 0);
  World& world = w.program->world();
  const auto flying = [&] {
    const SceneObject* keys = world.find("/Canvas/Flight Controls/Keys");
    return keys && keys->activeInHierarchy() && keys->component<Text>()->enabled();
  };
  while (!flying() && !w.program->replayPlayer()->finished())
    ASSERT_TRUE(w.program->step());
  ASSERT_TRUE(flying());
  ASSERT_TRUE(w.program->step());  // drawn with the flight on show

  const std::vector<UiElement> elements = layoutUi(world, kView);
  // The loop below pairs the two lists by index, which holds only while they have the same length.
  ASSERT_EQ(elements.size(), w.frontend->ui.size());
  const SceneObject& layer = *world.find("/Replay Screen");
  Rect bar{};
  for (const UiElement& e : elements)
    if (e.object == world.find("/Replay Screen/Panel")) bar = e.rect;
  int sceneDrawn = 0, barDrawn = 0, flightButtonsUnderBar = 0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const SceneObject& object = *elements[i].object;
    const UiView& view = w.frontend->ui[i];
    if (object.isDescendantOf(layer)) {
      barDrawn += drawn(view);
      continue;
    }
    const Rect& r = elements[i].rect;
    // Width and height of the overlap, cut off at 0; without that, two negative sides would
    // multiply to a positive area for rectangles that lie apart.
    const glm::vec2 over = glm::max(glm::min(r.max, bar.max) - glm::max(r.min, bar.min), 0.0f);
    const glm::vec2 size = r.size();
    // More than half of the element is covered. A button of 100 x 100 with 60 rows under the bar
    // gives 6000 * 2 > 10000, so it counts; one of no size never does.
    const bool underBar = over.x * over.y * 2 > size.x * size.y;
    if (underBar && object.isDescendantOf(*world.find("/Canvas/Flight Controls")))
      ++flightButtonsUnderBar;
    // The key line must be gone wherever it lies, the other elements only when the bar covers
    // them.
    if (underBar || object.path() == "/Canvas/Flight Controls/Keys")
      EXPECT_FALSE(drawn(view)) << object.path() << " shows through the bar";
    else
      sceneDrawn += drawn(view);
  }
  // These counts keep the test from passing on an empty screen, where the loop would have nothing
  // to object to.
  EXPECT_GT(flightButtonsUnderBar, 0) << "the bar lies over some of the flight buttons";
  EXPECT_GT(barDrawn, 10);
  EXPECT_GT(sceneDrawn, 0);
  EXPECT_EQ(w.program->replayDifference(), "");
}

TEST(WatchedReplay, SecondsCountTheWindowsTimePausedOrFast) {
  struct Case {
    const char* name;
    std::vector<ReplayKey> keys;
  };
  const Case cases[] = {
      {"paused", {ReplayKey::Pause}},
      {"at 4x", {ReplayKey::Faster, ReplayKey::Faster}},
  };
  for (const Case& c : cases) {
    Watched w(corpus("career.replay"), 2.0);
    ASSERT_EQ(w.started, 0);
    for (const ReplayKey key : c.keys)
      w.program->watchControls().press(key);
    int windowFrames = 0;
    std::optional<int> status;
    // The limit of 600 ends the loop if the program never does, as would happen if a paused replay
    // stopped the clock.
    while (!status && windowFrames < 600) {
      status = w.program->frame();
      ++windowFrames;
    }
    EXPECT_EQ(status, 0) << c.name;
    // 2 s at 60 frames a second is 120, give or take one for rounding. Counting the replay's time
    // instead would give about 30 at 4x.
    EXPECT_NEAR(windowFrames, 120, 1) << c.name;
  }
}

}  // namespace
}  // namespace aloft
