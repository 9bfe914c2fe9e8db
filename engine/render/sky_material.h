#pragma once
// The sky behind every perspective camera that clears to the sky: a gradient from the
// colour overhead through the horizon to the colour below, an optional sun disc and an
// optional panorama texture (u around the horizon, v from the top down).
#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace hauler {

struct SkyMaterial {
  Color topColor{0.22f, 0.45f, 0.85f, 1};
  Color horizonColor{0.72f, 0.84f, 0.96f, 1};
  Color bottomColor{0.45f, 0.47f, 0.45f, 1};
  /// Higher values keep the horizon colour in a thinner band.
  float gradientPower = 0.6f;
  bool sunDisc = true;
  Color sunColor{1.0f, 0.96f, 0.85f, 1};
  /// Angular radius of the disc in degrees; a soft glow spreads around it.
  float sunSize = 1.5f;
  /// Overrides the light's direction for the disc when non-zero (direction toward the sun).
  Vec3 sunDirection{0, 0, 0};
  std::shared_ptr<Texture> texture;
  /// How much of the texture shows over the gradient (0 to 1).
  float textureBlend = 1.0f;
  /// Colour that fog fades distant surfaces into, so that they melt into the horizon.
  Color fogColor() const { return horizonColor; }

  /// Clear blue day over a highway.
  static std::shared_ptr<SkyMaterial> highway();
  /// Pale, warm, dusty sky over the desert.
  static std::shared_ptr<SkyMaterial> desert();
};

inline std::shared_ptr<SkyMaterial> SkyMaterial::highway() { return std::make_shared<SkyMaterial>(); }

inline std::shared_ptr<SkyMaterial> SkyMaterial::desert() {
  auto s = std::make_shared<SkyMaterial>();
  s->topColor = {0.55f, 0.62f, 0.72f, 1};
  s->horizonColor = {0.93f, 0.80f, 0.62f, 1};
  s->bottomColor = {0.70f, 0.55f, 0.38f, 1};
  s->gradientPower = 0.35f;
  s->sunColor = {1.0f, 0.88f, 0.65f, 1};
  s->sunSize = 2.5f;
  return s;
}

}  // namespace hauler
