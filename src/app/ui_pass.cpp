/*
 * Replays ImGui's command lists through two small GL programs, choosing program and blending per
 * run of triangles. After start has succeeded, draw sets the shared state through setUp and hands
 * each list to drawList, which uploads its buffers once. For each command it then sets the
 * scissor, points the attributes at the command's vertices, cuts the triangles into runs and lets
 * use switch state between them. The vertex array doubles as the sign that start finished: without
 * it draw does nothing. The GL context must be current for every UiPass call.
 */
#include "app/ui_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/gl_program.h"

namespace aloft {

namespace {

// Both programs share this stage; locations 0 to 2 must match the pointers set in
// pointAttributesAt.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* kTexturedFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uTexture, vUv);
}
)";

// Gives what the textured shader gives wherever the texture reads white, which is why white-texel
// triangles can skip the sampling.
const char* kSolidFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

constexpr std::uint32_t kOpaqueAlpha = 0xFFu << IM_COL32_A_SHIFT;
// Below this many pixels a triangle or a run saves less by a cheaper kind than a draw of its own
// costs.
constexpr float kSmallArea = 2000.0f;

// The uv test is exact equality, so whiteUv must be the very value ImGui wrote into the vertices.
// With all three corners on it the interpolated uv never leaves it.
UiFill fillOf(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c, glm::vec2 whiteUv) {
  const auto white = [whiteUv](const ImDrawVert& v) {
    return v.uv.x == whiteUv.x && v.uv.y == whiteUv.y;
  };
  if (!white(a) || !white(b) || !white(c)) return UiFill::Textured;
  // ANDing the alphas leaves 0xFF only if all three are full: 0xFF, 0xFF and 0x80 give 0x80, so a
  // fading edge counts as translucent.
  const bool opaque = (a.col & b.col & c.col & IM_COL32_A_MASK) == kOpaqueAlpha;
  return opaque ? UiFill::Opaque : UiFill::Translucent;
}

// Pixels, about, of a triangle in display units.
float areaOf(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c) {
  // Half the cross product, made positive so winding does not matter. Legs of 100 and 40 at a
  // right angle give 2000, which is no longer small, as the tests use a strict less-than.
  const glm::vec2 ab(b.pos.x - a.pos.x, b.pos.y - a.pos.y);
  const glm::vec2 ac(c.pos.x - a.pos.x, c.pos.y - a.pos.y);
  return 0.5f * std::abs(ab.x * ac.y - ab.y * ac.x);
}

}  // namespace

void splitIntoRuns(const ImDrawVert* vertices, const ImDrawIdx* indices, std::size_t first,
                   std::size_t count, glm::vec2 whiteUv, std::vector<UiRun>& runs) {
  // Only runs added by this call may be merged into; earlier ones in the vector can belong to
  // another command.
  const std::size_t firstRun = runs.size();
  float runArea = 0.0f;
  for (std::size_t i = first; i + 3 <= first + count; i += 3) {
    const ImDrawVert& a = vertices[indices[i]];
    const ImDrawVert& b = vertices[indices[i + 1]];
    const ImDrawVert& c = vertices[indices[i + 2]];
    const UiFill fill = fillOf(a, b, c, whiteUv);
    const float area = areaOf(a, b, c);
    if (runs.size() > firstRun) {
      UiRun& run = runs.back();
      // The same kind, or a small triangle the run's dearer kind draws just as well.
      if (fill == run.fill || (fill < run.fill && area < kSmallArea)) {
        run.indexCount += 3;
        runArea += area;
        continue;
      }
      // A small run of a cheaper kind becomes the dearer one it meets.
      if (fill > run.fill && runArea < kSmallArea) {
        // Earlier triangles of the run change kind too, so the area test looks at the whole run.
        // With 500 pixels of translucent edge followed by a glyph, all become one textured run;
        // after 6000 opaque pixels the glyph starts its own.
        run.fill = fill;
        run.indexCount += 3;
        runArea += area;
        continue;
      }
    }
    runs.push_back({fill, i, 3});
    runArea = area;
  }
}

UiPass::~UiPass() {
  // Zero names are skipped, so a pass that was never started makes no GL calls here.
  for (GLuint p : {textured_.id, solid_.id})
    if (p) glDeleteProgram(p);
  for (GLuint b : {vertexBuffer_, indexBuffer_})
    if (b) glDeleteBuffers(1, &b);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

std::string UiPass::start() {
  // A failure returns before the vertex array exists, which keeps draw inert.
  if (std::string e = compileProgram(textured_.id, kUiVertex, kTexturedFragment); !e.empty())
    return "textured UI shader: " + e;
  if (std::string e = compileProgram(solid_.id, kUiVertex, kSolidFragment); !e.empty())
    return "solid UI shader: " + e;
  for (Program* p : {&textured_, &solid_})
    p->projection = glGetUniformLocation(p->id, "uProjection");
  glUseProgram(textured_.id);
  glUniform1i(glGetUniformLocation(textured_.id, "uTexture"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Enabling is remembered by the vertex array; the pointers are set later, command by command.
  for (GLuint a = 0; a < 3; ++a)
    glEnableVertexAttribArray(a);
  glBindVertexArray(0);
  return "";
}

std::size_t UiPass::draw(const ImDrawData& data, glm::vec2 whiteUv) {
  const int width = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
  const int height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
  if (width <= 0 || height <= 0 || !vao_) return 0;
  // scissor needs this height to flip rows, so it is set before any list is drawn.
  framebufferHeight_ = height;
  glViewport(0, 0, width, height);
  setUp(data);
  std::size_t draws = 0;
  for (int i = 0; i < data.CmdListsCount; ++i)
    draws += drawList(data, *data.CmdLists[i], whiteUv);
  // Culling and depth testing stay off after the pass, as setUp left them.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  return draws;
}

void UiPass::setUp(const ImDrawData& data) {
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glBlendEquation(GL_FUNC_ADD);
  // The separate alpha factors keep an opaque target opaque: a + 1 * (1 - a) = 1. Unblended opaque
  // runs write the same alpha.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Display coordinates to clip space, the top left at the display's position.
  const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
  const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
  // Columns, not rows. For a 1920 by 1080 display at the origin, x = 1920 gives 2 - 1 = 1, y = 0
  // gives 1 and y = 1080 gives -2 + 1 = -1.
  const glm::mat4 projection(glm::vec4(2.0f / (r - l), 0, 0, 0), glm::vec4(0, 2.0f / (t - b), 0, 0),
                             glm::vec4(0, 0, -1, 0),
                             glm::vec4((r + l) / (l - r), (t + b) / (b - t), 0, 1));
  for (const Program* p : {&textured_, &solid_}) {
    glUseProgram(p->id);
    glUniformMatrix4fv(p->projection, 1, GL_FALSE, glm::value_ptr(projection));
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  // The loop above left the solid program bound, so the next use must set program and blending
  // afresh.
  anyInUse_ = false;
}

std::size_t UiPass::drawList(const ImDrawData& data, const ImDrawList& list, glm::vec2 whiteUv) {
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
               list.VtxBuffer.Data, GL_STREAM_DRAW);
  // This binding is stored in the vertex array, which setUp has already bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
               list.IdxBuffer.Data, GL_STREAM_DRAW);
  constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  std::size_t draws = 0;
  for (const ImDrawCmd& command : list.CmdBuffer) {
    if (command.UserCallback) {
      // The only callback the game's lists hold asks for the state back, which every command
      // here sets anyway.
      if (command.UserCallback != ImDrawCallback_ResetRenderState)
        command.UserCallback(&list, &command);
      setUp(data);
      continue;
    }
    if (command.ElemCount == 0 || !scissor(data, command)) continue;
    // Indices count from the command's own first vertex, so the offset goes into the attribute
    // pointers here and into the vertex pointer given to splitIntoRuns.
    pointAttributesAt(command.VtxOffset);
    glBindTexture(GL_TEXTURE_2D,
                  static_cast<GLuint>(reinterpret_cast<std::intptr_t>(command.GetTexID())));
    runs_.clear();
    splitIntoRuns(list.VtxBuffer.Data + command.VtxOffset, list.IdxBuffer.Data, command.IdxOffset,
                  command.ElemCount, whiteUv, runs_);
    for (const UiRun& run : runs_) {
      use(run.fill);
      // firstIndex counts from the start of the list's index buffer and becomes a byte offset:
      // index 6 with 2-byte indices is byte 12.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), kIndexType,
                     reinterpret_cast<void*>(run.firstIndex * sizeof(ImDrawIdx)));
      ++draws;
    }
  }
  return draws;
}

// The command's clip rectangle in framebuffer pixels (GL counts rows from the bottom); false when
// nothing of it is left.
bool UiPass::scissor(const ImDrawData& data, const ImDrawCmd& command) {
  const ImVec2 at = data.DisplayPos, scale = data.FramebufferScale;
  const float left = (command.ClipRect.x - at.x) * scale.x;
  const float top = (command.ClipRect.y - at.y) * scale.y;
  const float right = (command.ClipRect.z - at.x) * scale.x;
  const float bottom = (command.ClipRect.w - at.y) * scale.y;
  if (right <= left || bottom <= top) return false;
  // With a scale of 2 and a height of 2160, a clip from y 10 to 60 spans rows 20 to 120, so the
  // box starts at 2160 - 120 = 2040 and is 100 high.
  glScissor(static_cast<GLint>(left), static_cast<GLint>(framebufferHeight_ - bottom),
            static_cast<GLsizei>(right - left), static_cast<GLsizei>(bottom - top));
  return true;
}

// Each pointer captures the buffer bound to GL_ARRAY_BUFFER at the call, so the vertex buffer must
// be bound first.
void UiPass::pointAttributesAt(std::size_t firstVertex) {
  const std::size_t base = firstVertex * sizeof(ImDrawVert);
  const auto offset = [base](std::size_t member) { return reinterpret_cast<void*>(base + member); };
  constexpr GLsizei stride = sizeof(ImDrawVert);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(ImDrawVert, uv)));
  // Normalised, so colour bytes 0 to 255 reach the shader as 0 to 1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset(offsetof(ImDrawVert, col)));
}

// Opaque and translucent share the solid program and differ only in blending.
void UiPass::use(UiFill fill) {
  if (anyInUse_ && fill == inUse_) return;
  glUseProgram(fill == UiFill::Textured ? textured_.id : solid_.id);
  if (fill == UiFill::Opaque)
    glDisable(GL_BLEND);
  else
    glEnable(GL_BLEND);
  inUse_ = fill;
  anyInUse_ = true;
}

}  // namespace aloft
