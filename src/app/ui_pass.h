#pragma once
// Puts a frame of Dear ImGui's draw lists on the screen, in their order, each triangle with the
// least work its pixels need. On a software renderer every UI pixel is paid for one at a time, so
// of the triangles that fill a shape with one colour (the font atlas's white texel under all three
// corners), the opaque ones are drawn without reading the texture or blending, the translucent
// ones without the texture; only text and textured lines sample the atlas. Runs of the same kind
// go in one draw, and the picture is the same as drawing every triangle textured and blended.

#include <imgui.h>

#include <glm/glm.hpp>

#include <cstddef>
#include <string>
#include <vector>

#include "app/gl.h"

namespace aloft {

// How a triangle of the UI is drawn, cheapest first: each kind draws the ones before it the same.
enum class UiFill { Opaque, Translucent, Textured };

// Runs of triangles of one kind, in draw order, over `indices` (three a triangle).
struct UiRun {
  UiFill fill = UiFill::Textured;
  std::size_t firstIndex = 0;
  std::size_t indexCount = 0;
};

// The runs of the `count` indices from `first` (whole triangles); `whiteUv` is where the atlas is
// white. Small triangles and small runs go with the dearer kind beside them, so the soft edge of
// a panel or a short label costs no draw of its own. Appends to `runs`.
void splitIntoRuns(const ImDrawVert* vertices, const ImDrawIdx* indices, std::size_t first,
                   std::size_t count, glm::vec2 whiteUv, std::vector<UiRun>& runs);

class UiPass {
 public:
  UiPass() = default;
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Compiles the shaders. Returns "" or the compiler's message.
  std::string start();
  // Draws the frame's lists; `whiteUv`: the font atlas's white texel. Returns the draw calls.
  std::size_t draw(const ImDrawData& data, glm::vec2 whiteUv);

 private:
  struct Program {
    GLuint id = 0;
    GLint projection = -1;
  };
  void setUp(const ImDrawData& data);
  std::size_t drawList(const ImDrawData& data, const ImDrawList& list, glm::vec2 whiteUv);
  bool scissor(const ImDrawData& data, const ImDrawCmd& command);
  void pointAttributesAt(std::size_t firstVertex);
  void use(UiFill fill);

  Program textured_, solid_;
  GLuint vao_ = 0;
  GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
  int framebufferHeight_ = 0;
  UiFill inUse_ = UiFill::Textured;
  bool anyInUse_ = false;
  std::vector<UiRun> runs_;  // kept from frame to frame
};

}  // namespace aloft
