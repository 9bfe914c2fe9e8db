#pragma once
// How a surface looks: colour, optional texture with offset and tiling, emission, and
// whether it blends. Materials are shared between renderers until one asks for its own
// copy (MeshRenderer::material()).
#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace hauler {

struct Material {
  Color color = Color::white();
  std::shared_ptr<Texture> mainTexture;
  /// Added to the texture coordinates; scrolling surfaces animate it.
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  /// Light the surface gives off by itself (lamps, signs); black for none.
  Color emission = Color::black();
  /// Blended over what is behind it and drawn after opaque surfaces, far to near.
  bool transparent = false;
  /// Ignores the sun and ambient light (markers, sky props).
  bool unlit = false;
  /// Strength of the sun's highlight, 0 for matte.
  float specular = 0.15f;

  /// Drawn with blending: flagged transparent or faded below full alpha.
  bool blends() const { return transparent || color.a < 0.999f; }
};

}  // namespace hauler
