#pragma once
// Draws the user interface with Dear ImGui's draw lists: every canvas element in draw order, the
// test adverts over everything, the frame statistics and the on-screen touch controls. Fonts are
// DejaVu Sans, rasterised for the current canvas scale so text stays crisp at any window size.

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/text_backdrop.h"
#include "platform/frame/frame_snapshot.h"
#include "platform/ui/rect_transform.h"

struct ImFont;
struct ImFontAtlas;
struct ImDrawList;

namespace aloft {

class UiPass;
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
};
TouchLayout touchLayout(glm::vec2 window);

// The bottom edge, in window pixels, of a notice box of `size` centred along the window's foot:
// `margin` above the bottom, or above the screen's own texts across the middle there that it
// would cover (the key line in flight); when no place below the window's middle is clear of
// them, at the foot after all.
bool acrossTheMiddle(const Rect& r, glm::vec2 window);
float noticeBottom(const std::vector<UiView>& ui, glm::vec2 window, glm::vec2 size, float margin);

struct TouchState {
  bool shown = false;
  bool stickShown = true;  // false while tilt steers
  glm::vec2 stick{0.0f};   // -1..1 each way, +Y up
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
  std::size_t uiDraws = 0;
};

class UiDrawer {
 public:
  UiDrawer();
  ~UiDrawer();
  UiDrawer(const UiDrawer&) = delete;
  UiDrawer& operator=(const UiDrawer&) = delete;

  // Starts rasterising the fonts for a window of `expectedWindow` pixels on a thread of their own,
  // so the window and GL can start meanwhile; needs no GL yet. A missing font is only a log line:
  // ImGui's own font serves.
  void start(World& world, glm::vec2 expectedWindow);
  // Once GL is current: the UI's GL side. Returns "" or what went wrong. Called by the first
  // beginFrame if not before.
  std::string startGl();
  // `uiScale`: window pixels per canvas unit as the UI was laid out (0: the plain fit); the fonts
  // are rasterised for it, so text stays sharp at any UI scale and in an upright window.
  void beginFrame(glm::vec2 window, float seconds, float uiScale = 0.0f);
  void drawCanvases(const FrameSnapshot& frame);
  Adverts drawAdverts(const AdScreen& ads, glm::vec2 window);
  // The runtime's notice (progress not kept) in a dark box at the bottom centre, over everything,
  // adverts included; it takes no input.
  void drawNotice(const std::string& notice, const std::vector<UiView>& ui, glm::vec2 window);
  void drawTouch(const TouchState& touch, glm::vec2 window);
  void drawStats(const FrameStats& stats);
  // Draws what the frame laid out; returns the draw calls that took.
  std::size_t endFrame();
  // The font atlas's texture in pixels, once its fonts are built (waits for them).
  glm::ivec2 fontAtlasSize();

 private:
  void loadFonts(float scale);
  // The fonts at `scale` into atlas_, rasterised and ready to upload (any thread).
  void buildFonts(float scale);
  void awaitFonts();
  ImFont* font(float pixels, bool bold) const;
  void text(ImDrawList* list, std::string_view s, const Rect& r, float pixels, glm::vec4 colour,
            glm::vec2 align, bool bold, bool shadow);

  // The game's icons, by name, for the overlays the front-end draws itself (the advert's close,
  // the touch throttle and brake); null when the game has none of that name.
  const IconDrawing* icon(std::string_view name) const;
  const IconShapes* icons_ = nullptr;  // the world's table
  TextBackdrops backdrops_;            // what this frame's text is drawn over
  bool started_ = false;               // the ImGui context
  bool glStarted_ = false;             // its GL side
  float fontScale_ = 0.0f;
  std::unique_ptr<ImFontAtlas> atlas_;  // the context's fonts, ours to keep
  std::unique_ptr<UiPass> pass_;        // null: ImGui's own renderer draws
  std::thread fontsBuilding_;           // the first fonts, until the first frame
  std::vector<std::pair<float, ImFont*>> regular_;
  std::vector<std::pair<float, ImFont*>> bold_;
  std::string regularFile_;
  std::string boldFile_;
};

}  // namespace aloft
