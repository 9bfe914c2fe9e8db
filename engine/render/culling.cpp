#include "engine/render/culling.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace hauler {

Frustum Frustum::fromMatrix(const Mat4& m) {
  // Rows of the matrix combined pairwise give the clip planes (x, y, z against ±w).
  const Vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
  const Vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
  const Vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
  const Vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
  Frustum f{{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
  for (Vec4& p : f.planes) p /= glm::length(Vec3(p));
  return f;
}

bool Frustum::intersectsSphere(const Vec3& c, float radius) const {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
  return true;
}

bool Frustum::intersectsBox(const Vec3& localMin, const Vec3& localMax, const Mat4& toWorld) const {
  const Vec3 centre = Vec3(toWorld * Vec4((localMin + localMax) * 0.5f, 1));
  const Vec3 half = (localMax - localMin) * 0.5f;
  // Half-extents of the world-aligned box around the placed one.
  const glm::mat3 m(toWorld);
  const Vec3 extent = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
  for (const Vec4& p : planes) {
    const Vec3 n(p);
    if (glm::dot(n, centre) + p.w < -glm::dot(glm::abs(n), extent)) return false;
  }
  return true;
}

bool Frustum::intersectsSweptSphere(const Vec3& c, float radius, const Vec3& sweep) const {
  // The sweep is convex: it misses the volume if both its ends lie beyond one plane.
  const Vec3 end = c + sweep;
  for (const Vec4& p : planes) {
    const Vec3 n(p);
    if (glm::dot(n, c) + p.w < -radius && glm::dot(n, end) + p.w < -radius) return false;
  }
  return true;
}

void selectVisible(const Camera& camera, std::span<MeshRenderer* const> candidates, std::vector<MeshRenderer*>& out,
                   float fogEnd) {
  out.clear();
  const Frustum frustum = Frustum::fromMatrix(camera.viewProjectionMatrix());
  const Vec3 eye = camera.transform().position();
  for (MeshRenderer* r : candidates) {
    if (!r->mesh || !r->isActiveAndEnabled() || !r->sharedMaterial()) continue;
    const int layer = r->gameObject()->layer();
    if ((camera.cullingMask & (1u << layer)) == 0) continue;
    Vec3 centre;
    float radius;
    r->worldBoundingSphere(centre, radius);
    const float limit = camera.layerCullDistances[static_cast<std::size_t>(layer)];
    // The layer distance is measured to the object's placement, so a long object is kept or
    // dropped as a whole, the same way from every view direction.
    if (limit > 0 && glm::distance(eye, r->transform().position()) > limit) continue;
    if (glm::distance(eye, centre) - radius > fogEnd) continue;
    if (!frustum.intersectsSphere(centre, radius)) continue;
    out.push_back(r);
  }
}

}  // namespace hauler
