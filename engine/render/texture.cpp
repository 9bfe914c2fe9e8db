/*
 * Holds RGBA8 pixels in memory and makes them from image files or from code. Loaded and generated
 * pictures alike are built as a byte vector and handed to the Texture constructor, which passes
 * them to setPixels(), the one place where size and byte count are checked together and the
 * version goes up. The generators work pixel by pixel from their arguments alone, so equal
 * arguments give equal pictures.
 */
#include "engine/render/texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

namespace hauler {

namespace {

// Clamps first, so colours pushed outside 0 to 1 saturate instead of wrapping: 1.2 gives 255, and
// 0.5 gives 127.5, rounded to 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void put(std::vector<std::uint8_t>& px, std::size_t i, Color c) {
  px[i * 4 + 0] = toByte(c.r);
  px[i * 4 + 1] = toByte(c.g);
  px[i * 4 + 2] = toByte(c.b);
  px[i * 4 + 3] = toByte(c.a);
}

std::vector<std::uint8_t> blank(int w, int h) { return std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4); }

// The generators call this before blank(), because a negative size cast to size_t would ask for a
// huge buffer.
void checkSize(int w, int h) {
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
    throw RenderError("texture size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range");
}

// Integer hash of a lattice point, for value noise.
float hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so the overflow here is harmless and the result
  // repeatable.
  std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps the low 16 bits, giving a value from 0 to 1 with both ends possible.
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba) { setPixels(width, height, std::move(rgba)); }

void Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  // Both checks run before any member changes, so a throw leaves the old picture and version in
  // place.
  checkSize(width, height);
  if (rgba.size() != static_cast<std::size_t>(width) * height * 4)
    throw RenderError("texture pixels do not match its size " + std::to_string(width) + "x" + std::to_string(height));
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++version_;
}

Color Texture::pixel(int x, int y) const {
  // There is no range check: x and y must lie inside the picture.
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) throw RenderError("cannot load texture '" + path + "': " + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
  SDL_FreeSurface(loaded);
  if (!rgba) throw RenderError("cannot convert texture '" + path + "': " + SDL_GetError());
  std::vector<std::uint8_t> px = blank(rgba->w, rgba->h);
  // Copied row by row because a surface's pitch may exceed width × 4 bytes, while pixels_ has no
  // padding between rows.
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                rgba->w * 4, px.data() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
  auto tex = std::make_shared<Texture>(rgba->w, rgba->h, std::move(px));
  SDL_FreeSurface(rgba);
  return tex;
}

namespace textures {

std::shared_ptr<Texture> checker(int size, int cells, Color a, Color b) {
  checkSize(size, size);
  cells = std::max(1, cells);
  auto px = blank(size, size);
  // Column and row cell numbers are added, and an odd sum takes b. With size 8 and 2 cells, pixel
  // (5, 1) has cells 1 and 0, so it is b; (5, 6) has 1 and 1, so it is a.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      put(px, static_cast<std::size_t>(y) * size + x, ((x * cells / size + y * cells / size) % 2) ? b : a);
  return std::make_shared<Texture>(size, size, std::move(px));
}

std::shared_ptr<Texture> stripes(int size, int count, Color a, Color b) {
  checkSize(size, size);
  count = std::max(1, count);
  auto px = blank(size, size);
  // Each count is a pair of bands, a then b: size 8 with count 2 gives four bands, each 2 pixels
  // wide.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      put(px, static_cast<std::size_t>(y) * size + x, ((x * count * 2 / size) % 2) ? b : a);
  return std::make_shared<Texture>(size, size, std::move(px));
}

std::shared_ptr<Texture> roadMarkings(int width, int height) {
  checkSize(width, height);
  auto px = blank(width, height);
  const Color white{0.92f, 0.92f, 0.9f, 1};
  const Color yellow{0.95f, 0.78f, 0.2f, 1};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Measured at the pixel's centre, so the markings keep their place and proportions at any
      // resolution.
      const float u = (x + 0.5f) / width;
      const float v = (y + 0.5f) / height;
      // Fine grain so the asphalt does not look like plastic.
      const float grain = hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 7) * 0.06f;
      Color c{0.22f + grain, 0.22f + grain, 0.24f + grain, 1};
      if ((u > 0.04f && u < 0.07f) || (u > 0.93f && u < 0.96f)) c = white;
      // Only the first half of v is painted, so each repeat of the texture along the road gives
      // one dash and one gap.
      if (std::abs(u - 0.5f) < 0.015f && v < 0.5f) c = yellow;
      put(px, static_cast<std::size_t>(y) * width + x, c);
    }
  return std::make_shared<Texture>(width, height, std::move(px));
}

std::shared_ptr<Texture> noise(int size, Color base, float amount, std::uint32_t seed) {
  checkSize(size, size);
  auto px = blank(size, size);
  // The coarse lattice has about 8 cells across: size 64 gives cells of 8 pixels, then of 2 pixels
  // in the second octave.
  const int cell = std::max(1, size / 8);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Two octaves of smoothed lattice noise, wrapping so the texture tiles.
      float n = 0, weight = 0.65f;
      // The weights 0.65 and 0.35 add up to 1, which keeps n between 0 and 1. Below size 32 the
      // second cell size would be 0, so the loop stops after one octave.
      for (int octave = 0, c = cell; octave < 2 && c > 0; ++octave, c /= 4, weight = 0.35f) {
        const int cells = std::max(1, size / c);
        const float fx = static_cast<float>(x) / c, fy = static_cast<float>(y) / c;
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const float tx = fx - x0, ty = fy - y0;
        auto at = [&](int i, int j) {
          // The modulo makes the last cell blend into the first: at size 64, x = 63 lies in cell 7
          // and its right neighbour, 8, becomes 0. Adding the octave gives each layer its own
          // pattern.
          return hash(static_cast<std::uint32_t>(i % cells), static_cast<std::uint32_t>(j % cells), seed + octave);
        };
        // Smoothstep flattens the slope at the lattice lines, so cell borders do not show as
        // creases.
        const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
        const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
        n += (top + (bottom - top) * sy) * weight;
      }
      // Maps 0 to 1 onto -amount to +amount: n = 0.75 with amount 0.1 adds 0.05. All three colour
      // channels shift equally.
      const float d = (n - 0.5f) * 2.0f * amount;
      put(px, static_cast<std::size_t>(y) * size + x, {base.r + d, base.g + d, base.b + d, base.a});
    }
  auto t = std::make_shared<Texture>(size, size, std::move(px));
  t->filter = TextureFilter::Bilinear;
  return t;
}

std::shared_ptr<Texture> solid(Color c) {
  auto px = blank(1, 1);
  put(px, 0, c);
  return std::make_shared<Texture>(1, 1, std::move(px));
}

}  // namespace textures

}  // namespace hauler
