#pragma once
// A fingerprint of every object's world position and rotation, bit for bit, for the
// determinism tests: two runs with the same inputs must give the same value.
#include <cstdint>

#include "engine/core/engine.h"

namespace hauler::test {

inline std::uint64_t transformHash(const Engine& e) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  e.forEachObject([&](GameObject& o) {
    const Vec3 p = o.transform().position();
    const Quat q = o.transform().rotation();
    mix(&p, sizeof p);
    mix(&q, sizeof q);
  });
  return h;
}

}  // namespace hauler::test
