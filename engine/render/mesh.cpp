/*
 * Stores triangle geometry as parallel per-vertex arrays with an index list, and generates basic
 * shapes and road strips. The constructor checks its arrays, then finish() recomputes the bounds
 * and raises the version; append() ends the same way, while setPaint() leaves the bounds alone.
 * The shape functions check their sizes, collect vertices and triangles in a Builder and pass them
 * to the Mesh constructor, so generated geometry goes through the same checks. Positions, normals
 * and uvs must stay equally long, and paint is either empty or of that length too.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/texture.h"

namespace hauler {

Mesh::Mesh(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
           std::vector<std::uint32_t> indices)
    : positions_(std::move(positions)),
      normals_(std::move(normals)),
      uvs_(std::move(uvs)),
      indices_(std::move(indices)) {
  if (normals_.size() != positions_.size() || uvs_.size() != positions_.size())
    throw RenderError("mesh has " + std::to_string(positions_.size()) + " positions but " +
                      std::to_string(normals_.size()) + " normals and " + std::to_string(uvs_.size()) + " uvs");
  if (indices_.size() % 3 != 0) throw RenderError("mesh index count is not a multiple of 3");
  // Later code can index the vertex arrays without a check of its own, because an index past the
  // end is refused here.
  for (std::uint32_t i : indices_)
    if (i >= positions_.size()) throw RenderError("mesh index " + std::to_string(i) + " is past the last vertex");
  finish();
}

// Has to run after every change to the positions. The bounds start from the first vertex, not from
// zero, so a mesh far from the origin does not get a box stretched back to it.
void Mesh::finish() {
  if (positions_.empty()) {
    bounds_ = {};
  } else {
    bounds_.min = bounds_.max = positions_.front();
    for (const Vec3& p : positions_) {
      bounds_.min = glm::min(bounds_.min, p);
      bounds_.max = glm::max(bounds_.max, p);
    }
  }
  ++version_;
}

// An empty list removes the paint. The length is checked before anything is stored, so a refused
// call leaves the mesh as it was.
void Mesh::setPaint(std::vector<VertexPaint> paint) {
  if (!paint.empty() && paint.size() != positions_.size())
    throw RenderError("mesh has " + std::to_string(positions_.size()) + " positions but " +
                      std::to_string(paint.size()) + " paints");
  paint_ = std::move(paint);
  ++version_;
}

void Mesh::append(const Mesh& other, const Mat4& placement) {
  // Taken before any vertex is added: it is the number the other mesh's first vertex will have
  // here.
  const auto base = static_cast<std::uint32_t>(positions_.size());
  // Paint stays one per vertex: the side without any is plain white.
  if (!paint_.empty() || !other.paint_.empty()) {
    paint_.resize(base);
    if (other.paint_.empty())
      paint_.resize(base + other.positions_.size());
    else
      paint_.insert(paint_.end(), other.paint_.begin(), other.paint_.end());
  }
  // The inverse transpose keeps normals at right angles to their surface under uneven scaling,
  // where the placement itself would tilt them. The 3x3 part drops the translation, and the
  // normalize below undoes the change in length.
  const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(placement)));
  for (std::size_t i = 0; i < other.positions_.size(); ++i) {
    positions_.push_back(Vec3(placement * Vec4(other.positions_[i], 1)));
    normals_.push_back(glm::normalize(normalMat * other.normals_[i]));
    uvs_.push_back(other.uvs_[i]);
  }
  // The other mesh's indices count from its own first vertex: with 24 vertices already here, its
  // index 2 becomes 26.
  for (std::uint32_t i : other.indices_) indices_.push_back(base + i);
  finish();
}

namespace meshes {

namespace {

// Collects one shape's vertices and triangles. build() moves the arrays out, so a Builder makes a
// single mesh.
struct Builder {
  std::vector<Vec3> p, n;
  std::vector<Vec2> uv;
  std::vector<std::uint32_t> idx;
  std::uint32_t vertex(Vec3 pos, Vec3 normal, Vec2 t) {
    p.push_back(pos);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<std::uint32_t>(p.size() - 1);
  }
  // Triangle with front face toward `outward`, whatever order the corners came in.
  void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
    // The cross product gives the side the corners face; if that is against outward, swapping two
    // corners turns the triangle over. Callers therefore need only a rough outward direction, not
    // a careful corner order.
    if (glm::dot(glm::cross(p[b] - p[a], p[c] - p[a]), outward) < 0) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  // Quad a-b-c-d around its edge.
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Vec2 uvScale = {1, 1}) {
    // Four new vertices per quad, even where faces meet, so each face keeps its own normal and its
    // edges stay sharp. A uvScale of (4, 2) repeats the texture 4 times from a to b and twice from
    // b to c.
    const auto i0 = vertex(a, normal, Vec2(0, 0) * uvScale), i1 = vertex(b, normal, Vec2(1, 0) * uvScale);
    const auto i2 = vertex(c, normal, Vec2(1, 1) * uvScale), i3 = vertex(d, normal, Vec2(0, 1) * uvScale);
    tri(i0, i1, i2, normal);
    tri(i0, i2, i3, normal);
  }
  std::shared_ptr<Mesh> build() {
    return std::make_shared<Mesh>(std::move(p), std::move(n), std::move(uv), std::move(idx));
  }
};

void checkPositive(float v, const char* what) {
  // Written as !(v > 0) so that NaN fails as well; infinity passes that test and is caught by
  // isfinite.
  if (!(v > 0) || !std::isfinite(v)) throw RenderError(std::string(what) + " must be a positive number");
}

}  // namespace

std::shared_ptr<Mesh> box(Vec3 size) {
  checkPositive(size.x, "box width");
  checkPositive(size.y, "box height");
  checkPositive(size.z, "box depth");
  const Vec3 h = size * 0.5f;
  Builder b;
  // Each face: normal, then its corners walking around the edge.
  b.quad({h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0});
  b.quad({-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-1, 0, 0});
  b.quad({-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0});
  b.quad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0});
  b.quad({h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1});
  b.quad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 0, -1});
  return b.build();
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments) {
  checkPositive(radius, "cylinder radius");
  checkPositive(height, "cylinder height");
  // Fewer than 3 segments enclose no volume; the count is clamped rather than refused, unlike the
  // sizes.
  segments = std::clamp(segments, 3, 256);
  const float hh = height * 0.5f;
  Builder b;
  // Runs one step past the last segment: the first and last columns share a place but need u = 0
  // and u = 1, or the texture would run backwards across the final segment. 8 segments make 9
  // columns, 18 vertices.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    const Vec3 dir{std::cos(a), 0, std::sin(a)};
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    b.vertex(dir * radius + Vec3(0, -hh, 0), dir, {u, 0});
    b.vertex(dir * radius + Vec3(0, hh, 0), dir, {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    const auto k = static_cast<std::uint32_t>(i * 2);
    // Even numbers are bottom vertices, odd ones top. The sum of the two neighbouring normals
    // points out through the middle of the facet.
    const Vec3 out = b.n[k] + b.n[k + 2];
    b.tri(k, k + 2, k + 1, out);
    b.tri(k + 1, k + 2, k + 3, out);
  }
  // The caps get vertices of their own, because the side's normals point outwards while these
  // point straight down or up.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap ? hh : -hh;
    const Vec3 normal{0, cap ? 1.0f : -1.0f, 0};
    const auto centre = b.vertex({0, y, 0}, normal, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
      const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
      b.vertex({std::cos(a) * radius, y, std::sin(a) * radius}, normal,
               {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // The rim starts right after the centre vertex, and its repeated last point closes the fan
    // without wrapping the index.
    for (int i = 0; i < segments; ++i)
      b.tri(centre, centre + 1 + static_cast<std::uint32_t>(i), centre + 2 + static_cast<std::uint32_t>(i), normal);
  }
  return b.build();
}

std::shared_ptr<Mesh> sphere(float radius, int rings, int segments) {
  checkPositive(radius, "sphere radius");
  rings = std::clamp(rings, 2, 128);
  segments = std::clamp(segments, 3, 256);
  Builder b;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    // The angle runs from the bottom pole (v = 0) to the top pole (v = 1), since the height is
    // -cos(phi).
    const float phi = std::numbers::pi_v<float> * v;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float theta = 2.0f * std::numbers::pi_v<float> * u;
      const Vec3 dir{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
      b.vertex(dir * radius, dir, {u, v});
    }
  }
  // Each ring has one vertex more than it has segments, for the texture seam, so the vertex above
  // a is a + stride.
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
      const Vec3 out = b.n[a] + b.n[a + stride + 1];
      // At the poles a whole ring falls on one point, so one of the two triangles there would have
      // no area. The bottom row leaves out this one and the top row the next; 2 rings and 3
      // segments give 6 triangles, not 12.
      if (r > 0) b.tri(a, a + 1, a + stride + 1, out);
      if (r < rings - 1) b.tri(a, a + stride + 1, a + stride, out);
    }
  return b.build();
}

std::shared_ptr<Mesh> plane(Vec2 size, Vec2 uvTiling) {
  checkPositive(size.x, "plane width");
  checkPositive(size.y, "plane depth");
  const Vec2 h = size * 0.5f;
  Builder b;
  b.quad({-h.x, 0, -h.y}, {h.x, 0, -h.y}, {h.x, 0, h.y}, {-h.x, 0, h.y}, {0, 1, 0}, uvTiling);
  return b.build();
}

// A ramp rising from the bottom edge at -z to full height at +z.
std::shared_ptr<Mesh> wedge(Vec3 size) {
  checkPositive(size.x, "wedge width");
  checkPositive(size.y, "wedge height");
  checkPositive(size.z, "wedge depth");
  const Vec3 h = size * 0.5f;
  Builder b;
  // At right angles to the ramp's rise (0, size.y, size.z): a depth of 4 and a height of 3 give
  // (0, 0.8, -0.6).
  const Vec3 slope = glm::normalize(Vec3(0, size.z, -size.y));
  b.quad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, slope);
  b.quad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0});
  b.quad({h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1});
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 normal{side, 0, 0};
    const auto a = b.vertex({side * h.x, -h.y, -h.z}, normal, {0, 0});
    const auto c = b.vertex({side * h.x, -h.y, h.z}, normal, {1, 0});
    const auto d = b.vertex({side * h.x, h.y, h.z}, normal, {1, 1});
    // The same corner order serves both ends, since tri() turns over the one that faces inwards.
    b.tri(a, c, d, normal);
  }
  return b.build();
}

// Lays a left and a right vertex at each route point and joins neighbouring pairs with two
// triangles. Works in three passes: the edge points, the triangles, then the normals, which need
// the edge points in place.
std::shared_ptr<Mesh> roadStrip(const std::vector<Vec3>& route, float width, float uvLength) {
  if (route.size() < 2) throw RenderError("a road needs at least two route points");
  checkPositive(width, "road width");
  checkPositive(uvLength, "road texture length");
  Builder b;
  float along = 0;
  const std::size_t n = route.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Side direction at a joint: the average of the neighbouring segments' sides, stretched
    // so the road keeps its width through bends.
    const Vec3 inDir = i > 0 ? route[i] - route[i - 1] : route[1] - route[0];
    const Vec3 outDir = i + 1 < n ? route[i + 1] - route[i] : inDir;
    // Only the ground distance counts, because the side direction comes from x and z alone; a step
    // straight up is refused too.
    if (glm::length(Vec2(inDir.x, inDir.z)) < 1e-6f || glm::length(Vec2(outDir.x, outDir.z)) < 1e-6f)
      throw RenderError("road route points " + std::to_string(i) + " and its neighbour are at the same place");
    // A quarter turn to the right on the ground: travel along +z gives a side of +x.
    const Vec3 sideIn = glm::normalize(Vec3(inDir.z, 0, -inDir.x));
    const Vec3 sideOut = glm::normalize(Vec3(outDir.z, 0, -outDir.x));
    Vec3 side = glm::normalize(sideIn + sideOut);
    // In a right-angle bend the dot product is about 0.71, so the edge moves out 1.41 times as
    // far. The floor of 0.25 limits this to 4 times, or a hairpin's corner would shoot far away.
    const float stretch = 1.0f / std::max(0.25f, glm::dot(side, sideOut));
    side *= stretch * width * 0.5f;
    // Measured along the slope, so the texture is not stretched on hills; 25 units of road with a
    // uvLength of 10 reach v = 2.5.
    if (i > 0) along += glm::length(route[i] - route[i - 1]);
    const float v = along / uvLength;
    // Left edge is -side (side points to the right of travel).
    b.vertex(route[i] - side, kUp, {0, v});
    b.vertex(route[i] + side, kUp, {1, v});
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // k and k + 1 are this point's left and right edge, k + 2 and k + 3 the next point's.
    const auto k = static_cast<std::uint32_t>(i * 2);
    b.tri(k, k + 1, k + 3, kUp);
    b.tri(k, k + 3, k + 2, kUp);
  }
  // Normals of sloped roads follow the surface.
  for (std::size_t i = 0; i < n; ++i) {
    // Runs from the previous point to the next, which smooths the shading over a change of slope;
    // at either end, the one segment there is used.
    const Vec3 along3 = route[std::min(i + 1, n - 1)] - route[i > 0 ? i - 1 : 0];
    const Vec3 across = b.p[i * 2 + 1] - b.p[i * 2];
    Vec3 normal = glm::normalize(glm::cross(along3, across));
    if (normal.y < 0) normal = -normal;
    // Replaces the kUp given to both edge vertices earlier.
    b.n[i * 2] = b.n[i * 2 + 1] = normal;
  }
  return b.build();
}

}  // namespace meshes

}  // namespace hauler
