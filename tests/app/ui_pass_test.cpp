// The UI pass draws each triangle of the UI with the least work its pixels need: shapes of one
// colour without the font texture, the opaque ones without blending too, and text textured; runs
// of one kind stay in their order.

#include <gtest/gtest.h>

#include <vector>

#include "app/ui_pass.h"

namespace aloft {
namespace {

constexpr glm::vec2 kWhite{0.25f, 0.5f};

ImDrawVert vertex(glm::vec2 at, glm::vec2 uv, ImU32 colour) {
  ImDrawVert v{};
  v.pos = ImVec2(at.x, at.y);
  v.uv = ImVec2(uv.x, uv.y);
  v.col = colour;
  return v;
}

struct Expected {
  UiFill fill;
  std::size_t first, count;
};

void expectRuns(const std::vector<UiRun>& runs, const std::vector<Expected>& expected,
                const char* what) {
  ASSERT_EQ(runs.size(), expected.size()) << what;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].fill, expected[i].fill) << what << ", run " << i;
    EXPECT_EQ(runs[i].firstIndex, expected[i].first) << what << ", run " << i;
    EXPECT_EQ(runs[i].indexCount, expected[i].count) << what << ", run " << i;
  }
}

TEST(UiPass, TrianglesAreSplitIntoRunsOfTheCheapestFillInDrawOrder) {
  const ImU32 opaque = IM_COL32(10, 20, 30, 255), faint = IM_COL32(10, 20, 30, 254);
  const glm::vec2 glyph(0.7f, 0.1f);
  // Vertices 0-2 span 5,000 pixels, 3-5 eight; each triple in one colour and texel but for 6.
  const std::vector<ImDrawVert> vertices = {
      vertex({0, 0}, kWhite, opaque),    vertex({100, 0}, kWhite, opaque),
      vertex({0, 100}, kWhite, opaque),  vertex({0, 0}, kWhite, faint),
      vertex({4, 0}, kWhite, faint),     vertex({0, 4}, kWhite, faint),
      vertex({100, 100}, glyph, opaque),
  };
  struct Case {
    const char* what;
    std::vector<ImDrawIdx> indices;
    std::vector<Expected> runs;
  };
  const ImDrawIdx bigOpaque[] = {0, 1, 2}, smallFaint[] = {3, 4, 5}, bigText[] = {6, 1, 2},
                  bigFaint[] = {3, 1, 2}, smallText[] = {6, 4, 5};
  auto triangles = [](std::initializer_list<const ImDrawIdx*> list) {
    std::vector<ImDrawIdx> out;
    for (const ImDrawIdx* t : list)
      out.insert(out.end(), t, t + 3);
    return out;
  };
  for (const Case& c : {
           Case{"large ones keep their own kinds",
                triangles({bigOpaque, bigOpaque, bigFaint, bigText, bigOpaque}),
                {{UiFill::Opaque, 0, 6},
                 {UiFill::Translucent, 6, 3},
                 {UiFill::Textured, 9, 3},
                 {UiFill::Opaque, 12, 3}}},
           Case{"a panel's soft edge and its label: the panel, then one textured run",
                triangles({bigOpaque, smallFaint, smallFaint, smallText, bigText}),
                {{UiFill::Opaque, 0, 3}, {UiFill::Textured, 3, 12}}},
           Case{"a small shape among text goes with the text",
                triangles({bigText, smallFaint, bigText}),
                {{UiFill::Textured, 0, 9}}},
       }) {
    std::vector<UiRun> runs = {{UiFill::Opaque, 99, 3}};  // an earlier command's, left alone
    splitIntoRuns(vertices.data(), c.indices.data(), 0, c.indices.size(), kWhite, runs);
    std::vector<Expected> expected = {{UiFill::Opaque, 99, 3}};
    expected.insert(expected.end(), c.runs.begin(), c.runs.end());
    expectRuns(runs, expected, c.what);
  }
}

}  // namespace
}  // namespace aloft
