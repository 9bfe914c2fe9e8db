/*
 * Builds the pictures the UI draws, from image files, SDL surfaces or shapes computed pixel by
 * pixel. The builders end in makeTexture(), which checks the byte count and chooses between RGBA
 * and alpha-only storage, and makeSprite(), which wraps the result. alphaAt() and rgbaPixels()
 * hide that choice from whoever reads the pixels.
 */
#include "engine/ui/sprite.h"

#include "engine/ui/surface_sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace hauler {

float UiTexture::alphaAt(int x, int y) const {
  if (width <= 0 || height <= 0 || !hasPixels()) return 0;
  // Points outside repeat the nearest edge pixel; sampleAlpha() relies on this when it asks for
  // neighbours at -1 or at width.
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  return (alpha.empty() ? rgba[at * 4 + 3] : alpha[at]) / 255.0f;
}

// The result points either into this texture or into `scratch`, so it lasts only as long as that
// buffer is left alone. `scratch` is untouched when the texture already holds RGBA.
const std::uint8_t* UiTexture::rgbaPixels(std::vector<std::uint8_t>& scratch) const {
  if (alpha.empty()) return rgba.data();
  scratch.resize(alpha.size() * 4);
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    scratch[i * 4] = scratch[i * 4 + 1] = scratch[i * 4 + 2] = 255;
    scratch[i * 4 + 3] = alpha[i];
  }
  return scratch.data();
}

float UiTexture::sampleAlpha(float x, float y) const {
  // Pixel centres sit at half-integers.
  const float fx = x - 0.5f, fy = y - 0.5f;
  // floor, not a plain cast, which rounds towards zero: x = 0.2 gives fx = -0.3, x0 = -1 and tx =
  // 0.7, where a cast would give x0 = 0 and a negative weight.
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  const float top = alphaAt(x0, y0) * (1 - tx) + alphaAt(x0 + 1, y0) * tx;
  const float bottom = alphaAt(x0, y0 + 1) * (1 - tx) + alphaAt(x0 + 1, y0 + 1) * tx;
  return top * (1 - ty) + bottom * ty;
}

std::shared_ptr<UiTexture> makeTexture(int w, int h, std::vector<std::uint8_t> rgba, std::string name) {
  // Widened to size_t before multiplying, so large pictures don't overflow int; the sign checks
  // come first because a negative size would turn huge in the cast.
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
    throw SpriteError("picture '" + name + "' has " + std::to_string(rgba.size()) + " bytes for " + std::to_string(w) +
                      "x" + std::to_string(h) + " RGBA pixels");
  auto t = std::make_shared<UiTexture>();
  t->width = w;
  t->height = h;
  bool white = true;
  // Alpha plays no part in the test, so a single transparent black pixel (0, 0, 0, 0) is enough to
  // keep the whole picture as RGBA.
  for (std::size_t i = 0; white && i < rgba.size(); i += 4)
    white = rgba[i] == 255 && rgba[i + 1] == 255 && rgba[i + 2] == 255;
  if (white) {
    // A quarter of the memory; the colour comes back exactly, as white.
    t->alpha.resize(rgba.size() / 4);
    for (std::size_t i = 0; i < t->alpha.size(); ++i) t->alpha[i] = rgba[i * 4 + 3];
  } else {
    t->rgba = std::move(rgba);
  }
  t->name = std::move(name);
  return t;
}

std::shared_ptr<Sprite> makeSprite(std::shared_ptr<UiTexture> texture, Vec4 border) {
  auto s = std::make_shared<Sprite>();
  // Size and name are read before the pointer is moved away below. The texture must not be null.
  s->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  s->border = border;
  s->name = texture->name;
  s->texture = std::move(texture);
  return s;
}

namespace {

// Coverage of a pixel by a shape given its signed distance (negative inside), one pixel of smoothing.
std::uint8_t coverage(float distance) {
  // The edge itself is about half covered: distance 0 gives 127, -0.5 or less gives 255, 0.5 or
  // more gives 0.
  return static_cast<std::uint8_t>(std::clamp(0.5f - distance, 0.0f, 1.0f) * 255);
}

// Signed distance from a pixel centre to a rounded rectangle filling a size x size square.
float roundedDistance(int x, int y, int size, float radius) {
  const float c = static_cast<float>(size) * 0.5f;
  const float px = std::abs(static_cast<float>(x) + 0.5f - c), py = std::abs(static_cast<float>(y) + 0.5f - c);
  // By symmetry one quadrant is enough. c - radius is where the corner circle's centre sits. For
  // size 10 and radius 4, pixel (0, 0) has qx = qy = 3.5 and distance 0.95, so it is empty; pixel
  // (0, 4) has distance -0.5, so it is full.
  const float qx = px - (c - radius), qy = py - (c - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

template <class Alpha>
std::shared_ptr<UiTexture> whiteShape(int size, std::string name, Alpha alpha) {
  // All bytes start at 255 and only alpha is overwritten, so makeTexture() finds the picture white
  // and stores one byte a pixel.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 + 3] =
          alpha(x, y);
  return makeTexture(size, size, std::move(px), std::move(name));
}

}  // namespace

std::shared_ptr<Sprite> makeRoundedRectSprite(int radius) {
  radius = std::max(radius, 1);
  // Two pixels more than the corners need, which leaves a 2-pixel middle between the borders to
  // stretch: radius 24 gives 50 pixels, 24 + 2 + 24.
  const int size = radius * 2 + 2;
  const auto r = static_cast<float>(radius);
  auto tex = whiteShape(size, "rounded:" + std::to_string(radius),
                        [&](int x, int y) { return coverage(roundedDistance(x, y, size, r)); });
  return makeSprite(std::move(tex), {r, r, r, r});
}

std::shared_ptr<Sprite> makeRoundedFrameSprite(int radius, int thickness) {
  radius = std::max(radius, 1);
  thickness = std::clamp(thickness, 1, radius);
  const int size = radius * 2 + 2;
  const auto r = static_cast<float>(radius);
  const auto t = static_cast<float>(thickness);
  auto tex = whiteShape(size, "frame:" + std::to_string(radius) + ":" + std::to_string(thickness), [&](int x, int y) {
    const float d = roundedDistance(x, y, size, r);
    // Keeps what is inside the outline and outside the same outline moved in by t. With t = 4, d =
    // -2 gives -2, which is drawn, and d = -6 gives 2, which is the hole.
    return coverage(std::max(d, -d - t));
  });
  return makeSprite(std::move(tex), {r, r, r, r});
}

std::shared_ptr<Sprite> makeCircleSprite(int diameter) {
  diameter = std::max(diameter, 2);
  const float c = static_cast<float>(diameter) * 0.5f;
  auto tex = whiteShape(diameter, "circle:" + std::to_string(diameter), [&](int x, int y) {
    // The extra half pixel pulls the smoothing inside the square: for diameter 128, alpha falls
    // from full at 63 pixels from the centre to zero at 64, so the rim is not cut off.
    return coverage(std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c) - c + 0.5f);
  });
  return makeSprite(std::move(tex));
}

std::shared_ptr<Sprite> spriteFromSurface(SDL_Surface* picture, const std::string& name, std::string& error) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    error = std::string("cannot convert the picture to RGBA: ") + SDL_GetError();
    return nullptr;
  }
  std::vector<std::uint8_t> px(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because the surface's pitch may be larger than width * 4, while the vector
  // is packed tight.
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                rgba->w * 4, px.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
  SDL_UnlockSurface(rgba);
  const int w = rgba->w, h = rgba->h;
  SDL_FreeSurface(rgba);
  return makeSprite(makeTexture(w, h, std::move(px), name));
}

std::shared_ptr<Sprite> loadSpriteFile(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) throw SpriteError("cannot load picture '" + path + "': " + IMG_GetError());
  std::string error;
  auto sprite = spriteFromSurface(loaded, path, error);
  SDL_FreeSurface(loaded);
  if (!sprite) throw SpriteError("cannot load picture '" + path + "': " + error);
  return sprite;
}

bool isBuiltinSpriteName(std::string_view name) {
  return name == "white" || name == "rounded" || name.starts_with("rounded:") || name == "circle" ||
         name.starts_with("circle:") || name.starts_with("frame:");
}

std::shared_ptr<Sprite> builtinSprite(const std::string& name) {
  if (!isBuiltinSpriteName(name)) return nullptr;
  auto number = [&](std::size_t from, int fallback) {
    int v = fallback;
    // from_chars stops at the first character that is no digit and leaves v alone on failure, so
    // "rounded:" falls back to 24 and "frame:10:2" reads 10 here.
    if (from < name.size()) std::from_chars(name.data() + from, name.data() + name.size(), v);
    return v;
  };
  if (name == "white") return makeSprite(makeTexture(1, 1, {255, 255, 255, 255}, "white"));
  if (name == "rounded" || name.starts_with("rounded:")) return makeRoundedRectSprite(number(8, 24));
  if (name == "circle" || name.starts_with("circle:")) return makeCircleSprite(number(7, 128));
  if (name.starts_with("frame:")) {
    // Searches from 6, past the colon of "frame:"; "frame:10" has no second colon and gets
    // thickness 4.
    const std::size_t colon = name.find(':', 6);
    return makeRoundedFrameSprite(number(6, 24), colon == std::string::npos ? 4 : number(colon + 1, 4));
  }
  return nullptr;
}

}  // namespace hauler
