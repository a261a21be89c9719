// The UI pass draws each triangle of the UI with the least work its pixels need: shapes of one
// colour without the font texture, the opaque ones without blending too, and text textured; runs
// of one kind stay in their order.

#include <gtest/gtest.h>

#include <vector>

#include "app/ui_pass.h"

namespace aloft {
namespace {

constexpr glm::vec2 kWhite{0.25f, 0.5f};

ImDrawVert vertex(glm::vec2 uv, ImU32 colour) {
  ImDrawVert v{};
  v.uv = ImVec2(uv.x, uv.y);
  v.col = colour;
  return v;
}

TEST(UiPass, TrianglesAreSplitIntoRunsOfOneFillInDrawOrder) {
  const ImU32 opaque = IM_COL32(10, 20, 30, 255), faint = IM_COL32(10, 20, 30, 254);
  const std::vector<ImDrawVert> vertices = {
      vertex(kWhite, opaque),       vertex(kWhite, opaque),        // 0, 1: a panel's inside
      vertex(kWhite, faint),                                       // 2: its soft edge
      vertex({0.7f, 0.1f}, opaque), vertex({0.8f, 0.2f}, opaque),  // 3, 4: a glyph
  };
  const std::vector<ImDrawIdx> indices = {
      0, 1, 0,  // opaque
      1, 0, 1,  // opaque
      0, 1, 2,  // one corner translucent: the whole triangle blends
      3, 4, 3,  // textured
      0, 3, 1,  // one corner off the white texel: textured
      0, 0, 1,  // opaque again
  };
  std::vector<UiRun> runs = {{UiFill::Opaque, 99, 3}};  // an earlier command's, left alone
  splitIntoRuns(vertices.data(), indices.data(), 3, 15, kWhite, runs);

  struct Expected {
    UiFill fill;
    std::size_t first, count;
  };
  const std::vector<Expected> expected = {{UiFill::Opaque, 99, 3},
                                          {UiFill::Opaque, 3, 3},
                                          {UiFill::Translucent, 6, 3},
                                          {UiFill::Textured, 9, 6},
                                          {UiFill::Opaque, 15, 3}};
  ASSERT_EQ(runs.size(), expected.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].fill, expected[i].fill) << "run " << i;
    EXPECT_EQ(runs[i].firstIndex, expected[i].first) << "run " << i;
    EXPECT_EQ(runs[i].indexCount, expected[i].count) << "run " << i;
  }
}

}  // namespace
}  // namespace aloft
