#include "engine/render/mip_levels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace hauler {
namespace {

// Where the centre of texel `i` of a side of `to` texels falls on a side of `from` texels:
// the two texels around it and the weight of the second, as a linear filter samples it.
struct Tap {
  int first, second;
  float weight;
};

Tap tapFor(int i, int from, int to) {
  const float at = (static_cast<float>(i) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f;
  const int first = std::clamp(static_cast<int>(std::floor(at)), 0, from - 1);
  return {first, std::min(first + 1, from - 1), std::clamp(at - static_cast<float>(first), 0.0f, 1.0f)};
}

}  // namespace

void halveRgba(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  const auto at = [&](int x, int y) {
    return rgba + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  };
  std::uint8_t* o = out.data();
  for (int y = 0; y < h; ++y) {
    const Tap ty = tapFor(y, height, h);
    for (int x = 0; x < w; ++x) {
      const Tap tx = tapFor(x, width, w);
      const std::uint8_t *a = at(tx.first, ty.first), *b = at(tx.second, ty.first);
      const std::uint8_t *c = at(tx.first, ty.second), *d = at(tx.second, ty.second);
      if (tx.weight == 0.5f && ty.weight == 0.5f) {
        // Both sides even: the plain mean of the four, in integers.
        for (int k = 0; k < 4; ++k) *o++ = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        continue;
      }
      for (int k = 0; k < 4; ++k) {
        const float top = a[k] + (b[k] - a[k]) * tx.weight;
        const float bottom = c[k] + (d[k] - c[k]) * tx.weight;
        *o++ = static_cast<std::uint8_t>(std::lround(top + (bottom - top) * ty.weight));
      }
    }
  }
}

}  // namespace hauler
