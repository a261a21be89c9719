#pragma once
// What a watched replay shows over its scene and how the pointer steers it. A layer of its own on
// top of the scene's canvases takes every click and touch while a replay plays (the scene's own
// buttons belong to the recording): a row of buttons (back, start, 5 s back, pause, 5 s on,
// slower, faster, camera, take over), a time line with the time played and the whole
// ("0:23 / 0:51") that a mouse or a finger drags to any moment, and the keys on a line above
// (hidden while the player uses touch). A drag anywhere else turns the free camera round the
// aircraft; the wheel or two fingers pinching move it in and out.
//
// The layer is laid out for each window in code: the buttons are as wide as their labels need
// and fall onto a second row when one row does not fit (an upright phone). It lives in the scene,
// so a scene load takes it away; show() puts it back.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "app/replay_camera.h"
#include "app/replay_controls.h"
#include "platform/core/handle.h"
#include "platform/core/service.h"

namespace aloft {

class World;
class SceneObject;
class Button;
class Image;
class Text;
struct FrameSnapshot;
struct UiElement;

// One pointer event in window pixels (+Y down).
struct ReplayPointer {
  enum class Kind { Down, Move, Up, Wheel };
  static constexpr std::int64_t kMouse = -1;  // fingers go by the number the system gives them

  Kind kind = Kind::Move;
  std::int64_t id = kMouse;
  glm::vec2 at{0.0f};
  float wheel = 0.0f;  // notches, positive away from the player
};

// The keys the layer's buttons pressed, until the program takes them.
struct ReplayButtonPresses : Service {
  std::vector<ReplayKey> keys;
};

class ReplayScreen {
 public:
  // Puts the layer over the scene when it is not there (at the start, after a scene load).
  void show(World& world);
  void hide(World& world);
  bool shown() const;

  // Follows one pointer event: a button under it is pressed when it is let go over it, the time
  // line moves the replay while held, anything else turns or moves the camera.
  void pointer(World& world, glm::vec2 view, const ReplayPointer& event, ReplayControls& controls,
               ReplayCamera& camera);
  // The buttons clicked since the last call.
  std::vector<ReplayKey> takePresses(World& world);
  // Lays the layer out for the window and shows the controls as they stand.
  void update(World& world, glm::vec2 view, const ReplayControls& controls);
  // Leaves out of the drawn frame the scene's key lines and what of the scene lies under the
  // bar (the flight buttons), which would otherwise show through it; `elements` are the frame's
  // UI as laid out. Only what is drawn changes, never what is played.
  void coverScene(const std::vector<UiElement>& elements, FrameSnapshot& frame) const;

 private:
  struct Held {
    std::int64_t id = 0;
    enum class On { Button, TimeLine, View } on = On::View;
    Ref<Button> button;
    glm::vec2 at{0.0f};
  };
  void press(World& world, glm::vec2 view, const ReplayPointer& event, ReplayControls& controls);
  void release(World& world, glm::vec2 view, const ReplayPointer& event);
  void drag(World& world, glm::vec2 view, const ReplayPointer& event, ReplayControls& controls,
            ReplayCamera& camera);
  float timeLineShare(World& world, glm::vec2 view, glm::vec2 at) const;
  std::vector<Held>::iterator heldBy(std::int64_t id);

  Ref<SceneObject> root_;
  Ref<SceneObject> panel_, caption_, timeRow_, timeText_, timeLine_, track_, played_, knob_,
      speedText_;
  std::vector<Ref<SceneObject>> buttons_;  // in the order of the button table
  std::vector<Held> held_;
  float pinchSpan_ = 0.0f;  // window pixels between two fingers on the view
};

}  // namespace aloft
