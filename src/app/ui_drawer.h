#pragma once
// Draws the user interface with Dear ImGui's draw lists: every canvas element in draw order, the
// test adverts over everything, the frame statistics and the on-screen touch controls. Fonts are
// DejaVu Sans, rasterised for the current canvas scale so text stays crisp at any window size.

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

#include "platform/frame/frame_snapshot.h"
#include "platform/ui/rect_transform.h"

struct ImFont;
struct ImDrawList;

namespace aloft {

class World;

// Where the drawn adverts are, for the pointer (window pixels).
struct Adverts {
  std::optional<Rect> fullscreen;
  std::optional<Rect> closeButton;  // only once the advert may be closed
  std::optional<Rect> banner;
  std::optional<Rect> mrec;
};

// The touch layout, in window pixels.
struct TouchLayout {
  glm::vec2 stickCentre{0.0f};
  float stickRadius = 0.0f;
  Rect yawPad;
  Rect brakeButton;
  Rect throttleButton;
};
TouchLayout touchLayout(glm::vec2 window);

struct TouchState {
  bool shown = false;
  glm::vec2 stick{0.0f};  // -1..1 each way, +Y up
  float yaw = 0.0f;
  bool brake = false;
};

struct FrameStats {
  double fps = 0.0;
  double simulationMs = 0.0;
  double renderMs = 0.0;
  double uiMs = 0.0;
  double audioMs = 0.0;
  std::size_t draws = 0;
  std::size_t triangles = 0;
};

class UiDrawer {
 public:
  UiDrawer() = default;
  ~UiDrawer();
  UiDrawer(const UiDrawer&) = delete;
  UiDrawer& operator=(const UiDrawer&) = delete;

  // Returns "" or what went wrong (a missing font is only a log line: ImGui's own font serves).
  std::string start(World& world);
  void beginFrame(glm::vec2 window, float seconds);
  void drawCanvases(const FrameSnapshot& frame);
  Adverts drawAdverts(const AdScreen& ads, glm::vec2 window);
  void drawTouch(const TouchState& touch, glm::vec2 window);
  void drawStats(const FrameStats& stats);
  void endFrame();

 private:
  void loadFonts(float scale);
  ImFont* font(float pixels, bool bold) const;
  void text(ImDrawList* list, const std::string& s, const Rect& r, float pixels, glm::vec4 colour,
            glm::vec2 align, bool bold, bool shadow);

  bool started_ = false;
  float fontScale_ = 0.0f;
  std::vector<std::pair<float, ImFont*>> regular_;
  std::vector<std::pair<float, ImFont*>> bold_;
  std::string regularFile_;
  std::string boldFile_;
};

}  // namespace aloft
