#pragma once
// Large solid surfaces kept between runs. The physics engine takes longer to sort a ground of tens
// of thousands of triangles into its tree, and to find its inner edges, than the rest of a scene's
// start together, and it comes to the same bytes every time for the same triangles. So the tree
// and the edges are written to the cache folder under a digest of the triangles (and the engine's
// version), and later runs read them back instead.
//
// A copy is used only when it is whole (its own checksum), of this format and engine, for these
// very triangles, and when every node and subtree it holds points inside the tree and at a
// triangle of the surface (surface_tree.h): a damaged or foreign file is passed over, the surface
// built anew and the copy written again. Copies are written under a name of their own and renamed
// into place, so two runs at once never read half a file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/service.h"

namespace aloft {

struct MeshSurface;

class SurfaceCache : public Service {
 public:
  // Surfaces of fewer triangles are built sooner than read.
  static constexpr std::size_t kKeptFrom = 2048;

  explicit SurfaceCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }

  // Puts the kept tree and edges of the surface's triangles in place (s.tree, s.shape, s.edges);
  // false, the surface untouched, when there is no usable copy.
  bool restore(MeshSurface& s) const;
  // Writes the surface's tree and edges for later runs; false when the folder refuses them.
  bool keep(const MeshSurface& s) const;

  // Where the copy of these triangles is kept.
  std::filesystem::path fileFor(const MeshSurface& s) const;

 private:
  std::filesystem::path fileFor(std::uint64_t key) const;

  std::filesystem::path folder_;
};

}  // namespace aloft
