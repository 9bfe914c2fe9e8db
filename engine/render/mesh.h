#pragma once
// Triangle mesh kept on the CPU (the physics layer builds mesh colliders from positions()
// and indices()) and uploaded by the renderer on first use. Triangles wind so that the
// cross product (b - a) × (c - a) points out of the front face.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gpu_resource.h"

namespace hauler {

struct Bounds {
  Vec3 min{0};
  Vec3 max{0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

/// Colour and surface of one vertex, for a mesh that merges pieces of several plain
/// materials into one draw: the colour multiplies the material's, the glow adds to its
/// emission and the highlight scales its specular strength.
struct VertexPaint {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  std::uint8_t glowR = 0, glowG = 0, glowB = 0;
  std::uint8_t highlight = 255;
  bool operator==(const VertexPaint&) const = default;
};

class Mesh {
 public:
  Mesh() = default;
  Mesh(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
       std::vector<std::uint32_t> indices);

  const std::vector<Vec3>& positions() const { return positions_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec2>& uvs() const { return uvs_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  /// One paint per vertex, or none (the material alone colours the mesh).
  const std::vector<VertexPaint>& paint() const { return paint_; }
  void setPaint(std::vector<VertexPaint> paint);
  std::size_t triangleCount() const { return indices_.size() / 3; }
  const Bounds& bounds() const { return bounds_; }
  std::uint64_t version() const { return version_; }

  /// Appends another mesh moved by `placement` (for merging static pieces into one draw).
  void append(const Mesh& other, const Mat4& placement = Mat4(1));

  mutable std::unique_ptr<GpuResource> gpu;

 private:
  void finish();
  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<std::uint32_t> indices_;
  std::vector<VertexPaint> paint_;
  Bounds bounds_;
  std::uint64_t version_ = 1;
};

/// Primitive shapes, centred on the origin unless said otherwise.
namespace meshes {
std::shared_ptr<Mesh> box(Vec3 size);
/// Upright (along y) cylinder with caps.
std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 24);
std::shared_ptr<Mesh> sphere(float radius, int rings = 12, int segments = 24);
/// Flat plane on y = 0 facing up, `size` across x and z; the texture repeats `uvTiling` times.
std::shared_ptr<Mesh> plane(Vec2 size, Vec2 uvTiling = {1, 1});
/// A ramp: full height at +z, zero height at -z, bottom on y = -size.y / 2.
std::shared_ptr<Mesh> wedge(Vec3 size);
/// A flat road along a polyline (at least two points), `width` across, facing up. u runs
/// across the road (0 at its left edge), v along it: one texture repeat per `uvLength` units
/// of road, so scrolling the texture offset's y moves the markings along the road.
std::shared_ptr<Mesh> roadStrip(const std::vector<Vec3>& route, float width, float uvLength = 10.0f);
}  // namespace meshes

}  // namespace hauler
