/*
 * Paints the save sign pixel by pixel into an RGBA buffer and hands that buffer to a clamped
 * texture. Later shapes cover earlier ones, so the order of drawing matters.
 */
#include "game/world/sign_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/texture.h"

namespace hauler {

namespace {

struct Canvas {
  int w, h;
  std::vector<std::uint8_t> px;
  Canvas(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width * height * 4), 255) {}
  // Pixels outside the canvas are skipped, so shapes may overhang its edges. Components must lie
  // in 0 to 1, as they are scaled without clamping; alpha is ignored and written as opaque.
  void set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    auto* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
    p[0] = static_cast<std::uint8_t>(c.r * 255);
    p[1] = static_cast<std::uint8_t>(c.g * 255);
    p[2] = static_cast<std::uint8_t>(c.b * 255);
    p[3] = 255;
  }
  // The right and bottom bounds are exclusive, so neighbouring rectangles share an edge without
  // overlapping.
  void rect(int x0, int y0, int x1, int y1, Color c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) set(x, y, c);
  }
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlue{0.08f, 0.42f, 0.86f, 1};
constexpr Color kInk{0.06f, 0.08f, 0.12f, 1};
constexpr Color kGreen{0.25f, 0.85f, 0.35f, 1};

// A thick line from (x0, y0) to (x1, y1).
void stroke(Canvas& c, float x0, float y0, float x1, float y1, float width, Color color) {
  // Roughly two stamps per pixel of length keep the line free of gaps, and the added 1 avoids
  // dividing by zero for a line of no length.
  const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2) + 1;
  // Width 9 gives radius 4, a disc 9 pixels across with its centre pixel.
  const int r = static_cast<int>(width * 0.5f);
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const int cx = static_cast<int>(x0 + (x1 - x0) * t), cy = static_cast<int>(y0 + (y1 - y0) * t);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= r * r) c.set(cx + dx, cy + dy, color);
  }
}

}  // namespace

std::shared_ptr<Texture> saveSignTexture() {
  constexpr int kW = 256, kH = 112;
  Canvas c(kW, kH);
  c.rect(0, 0, kW, kH, kWhite);
  c.rect(8, 8, kW - 8, kH - 8, kBlue);
  // A chequered flag on a pole, left of centre.
  c.rect(44, 22, 50, 94, kWhite);
  // Six by four cells of 9 pixels cover x 50 to 104 and y 22 to 58, starting right at the pole's
  // edge.
  constexpr int kCell = 9;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 6; ++col)
      c.rect(50 + col * kCell, 22 + row * kCell, 50 + (col + 1) * kCell, 22 + (row + 1) * kCell,
             (row + col) % 2 ? kInk : kWhite);
  // A tick in a green disc, right of centre: this place is saved.
  const float cx = 176, cy = 56, radius = 32;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (std::hypot(x - cx, y - cy) <= radius) c.set(x, y, kGreen);
  stroke(c, cx - 16, cy + 2, cx - 4, cy + 14, 9, kWhite);
  stroke(c, cx - 4, cy + 14, cx + 18, cy - 12, 9, kWhite);
  // The pixels are moved out, so the canvas must not be drawn on after this.
  auto t = std::make_shared<Texture>(kW, kH, std::move(c.px));
  t->wrap = TextureWrap::Clamp;
  return t;
}

}  // namespace hauler
