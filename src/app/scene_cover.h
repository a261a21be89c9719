#pragma once
// How much of the window's 3D scene the user interface leaves to be seen. Bars of solid colour
// across the whole width (a cut-scene's letterbox, a mission panel) and a full-screen advert hide
// what lies under them, so the scene is drawn only between them: a software renderer pays for
// every pixel it shades, seen or not.

#include <glm/glm.hpp>

#include <vector>

#include "platform/ads/ads.h"
#include "platform/frame/frame_snapshot.h"

namespace aloft {

// Window rows, from the top (+Y down, as the UI lays out), top inclusive, bottom exclusive.
struct SceneRows {
  float top = 0.0f;
  float bottom = 0.0f;
  bool empty() const { return bottom <= top; }
};

// The rows of a `window`-sized window that no solid full-width bar of `ui` (nor the full-screen
// advert) covers, with a pixel to spare at each edge for the bars' soft edges.
SceneRows sceneRowsShown(const std::vector<UiView>& ui, const AdScreen& ads, glm::vec2 window);

}  // namespace aloft
