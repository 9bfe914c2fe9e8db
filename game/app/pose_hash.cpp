/*
 * Folds the pose of each live rigid body into one running 64-bit value, so both the visiting order
 * and every bit count.
 */
#include "game/app/pose_hash.h"

#include <cstring>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"

namespace hauler {
namespace {

void mix(std::uint64_t& h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) {
    h ^= p[i];
    // Unsigned overflow wraps modulo 2^64, which the hash relies on.
    h *= 1099511628211ull;
  }
}

}  // namespace

std::uint64_t hashBodyPoses(const Engine& engine) {
  std::uint64_t h = 14695981039346656037ull;
  engine.forEachObject([&](GameObject& o) {
    if (o.isDestroyed() || !o.getComponent<Rigidbody>()) return;
    const Vec3 p = o.transform().position();
    const Quat q = o.transform().rotation();
    // Seven packed floats leave no padding bytes to hash and fix the component order.
    const float values[7] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
    mix(h, values, sizeof values);
  });
  return h;
}

}  // namespace hauler
