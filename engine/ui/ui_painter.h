#pragma once
// What the UI needs from a 2D drawing pass: textures made from RGBA pixels and textured,
// tinted quads drawn in submission order. The renderer's UI pass provides one; tests use a
// recording one. Without a painter the UI still lays out and handles taps.
#include <cstdint>

#include "engine/core/math.h"

namespace hauler {

class RenderTexture;

/// 0 means plain white.
using UiTextureId = std::uint32_t;

class UiPainter {
 public:
  virtual ~UiPainter() = default;
  /// Pixels are 8-bit RGBA rows, first row at the top of the picture.
  virtual UiTextureId uploadTexture(const std::uint8_t* rgba, int width, int height) = 0;
  virtual void releaseTexture(UiTextureId id) = 0;
  /// Corners in screen pixels, top-left origin, in the order bottom-left, top-left, top-right,
  /// bottom-right. uvRect is (uMin, vMin, uMax, vMax) with v = 0 at the picture's top row.
  virtual void drawQuad(const Vec2 corners[4], UiTextureId texture, Vec4 uvRect, Color color) = 0;
  /// The same with a camera's picture; painters without cameras draw nothing.
  virtual void drawPicture(const Vec2 /*corners*/[4], const RenderTexture& /*picture*/, Vec4 /*uvRect*/,
                           Color /*color*/) {}
};

}  // namespace hauler
