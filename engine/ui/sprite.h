#pragma once
// Pictures for UI images: pixels kept in memory (so taps can be tested against their
// transparency) and a rectangle of them with optional nine-slice borders.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace hauler {

struct UiTexture {
  int width = 0;
  int height = 0;
  /// Rows from the top. A picture that is white all over (text, rounded boxes, discs: the UI
  /// tints them) keeps only its alpha, one byte a pixel in `alpha`, and leaves this empty.
  std::vector<std::uint8_t> rgba;
  std::vector<std::uint8_t> alpha;
  std::string name;

  bool hasPixels() const { return !rgba.empty() || !alpha.empty(); }
  /// Bytes the picture would take as RGBA, whichever way it is kept.
  std::size_t rgbaBytes() const { return hasPixels() ? std::size_t(width) * std::size_t(height) * 4 : 0; }
  /// The pixels as RGBA: `rgba` itself, or for a white picture `scratch` filled with white and
  /// its alpha.
  const std::uint8_t* rgbaPixels(std::vector<std::uint8_t>& scratch) const;
  /// Alpha (0..1) at a pixel, clamped to the edges.
  float alphaAt(int x, int y) const;
  /// Bilinear alpha at a point in pixel units (0, 0 is the top-left corner of the first pixel).
  float sampleAlpha(float x, float y) const;
};

struct Sprite {
  std::shared_ptr<UiTexture> texture;
  /// Pixel rectangle in the texture: x, y (from the top-left), width, height.
  Vec4 rect{0, 0, 0, 0};
  /// Nine-slice borders in pixels: left, bottom, right, top. Zero draws the picture stretched.
  Vec4 border{0, 0, 0, 0};
  /// Texture pixels per canvas unit (for the borders of sliced images).
  float pixelsPerUnit = 1;
  std::string name;

  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

class SpriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A texture of `w` x `h` RGBA pixels (kept as alpha alone when they are all white); throws
/// SpriteError when the pixel count does not match.
std::shared_ptr<UiTexture> makeTexture(int w, int h, std::vector<std::uint8_t> rgba, std::string name);
/// A sprite covering the whole texture.
std::shared_ptr<Sprite> makeSprite(std::shared_ptr<UiTexture> texture, Vec4 border = {0, 0, 0, 0});
/// A white rounded rectangle with smooth edges, sliced so its corners stay round at any size.
std::shared_ptr<Sprite> makeRoundedRectSprite(int radius);
/// A white ring of a rounded rectangle (a frame), sliced like makeRoundedRectSprite.
std::shared_ptr<Sprite> makeRoundedFrameSprite(int radius, int thickness);
/// A white disc with a smooth edge.
std::shared_ptr<Sprite> makeCircleSprite(int diameter);
/// A picture file (PNG, JPEG, ...); throws SpriteError naming the file and the reason.
std::shared_ptr<Sprite> loadSpriteFile(const std::string& path);
/// A built-in picture by name: "rounded", "rounded:<radius>", "frame:<radius>:<thickness>",
/// "circle", "circle:<diameter>", "white". Null for a name that is not built in.
std::shared_ptr<Sprite> builtinSprite(const std::string& name);
/// Whether builtinSprite knows the name, without drawing the picture.
bool isBuiltinSpriteName(std::string_view name);

}  // namespace hauler
