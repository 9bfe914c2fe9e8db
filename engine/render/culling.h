#pragma once
// Which renderers a camera sees: active ones on a layer in its culling mask, inside its
// view volume and within the layer's cull distance (0 = the far plane).
#include <array>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace hauler {

class Camera;
class MeshRenderer;

/// The six planes of a view volume, each as (normal, distance) with the normal inward.
struct Frustum {
  std::array<Vec4, 6> planes;
  static Frustum fromMatrix(const Mat4& viewProjection);
  bool intersectsSphere(const Vec3& centre, float radius) const;
  /// Whether the box `localMin`..`localMax`, placed by `toWorld`, may reach inside; the box is
  /// tested as the world-aligned box around it, tighter than its sphere for flat shapes.
  bool intersectsBox(const Vec3& localMin, const Vec3& localMax, const Mat4& toWorld) const;
  /// Whether the sphere may reach inside anywhere on its way from `centre` to `centre + sweep`
  /// (a shadow caster and the shadow it throws); never false for a sweep that does.
  bool intersectsSweptSphere(const Vec3& centre, float radius, const Vec3& sweep) const;
};

/// Appends to `out` (after clearing it) the candidates `camera` draws this frame. Renderers
/// wholly farther than `fogEnd` would be drawn in the plain fog colour, and are left out.
void selectVisible(const Camera& camera, std::span<MeshRenderer* const> candidates, std::vector<MeshRenderer*>& out,
                   float fogEnd = std::numeric_limits<float>::infinity());

}  // namespace hauler
