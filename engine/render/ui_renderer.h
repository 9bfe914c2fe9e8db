#pragma once
// The 2D pass for the UI, drawn over every camera: textured, tinted quads in screen pixels
// (top-left origin), clipped by a stack of rectangles and drawn in submission order. Every
// quad goes through one program, one sampler state and one texture format, so the software
// driver builds one pipeline for all of them: quads that show only opaque white texels
// (plain panels, the middle of a stretched rounded box) read the white texture, and
// textures shown at their own size (text, the corners of a rounded box) get their uv moved
// onto texel centres, so filtering reads one texel a pixel as it is.
// Submissions of one frame are kept until the first submission after they were drawn, so
// a screenshot taken between frames shows them too.
//
// The quads are drawn into a layer of their own, and only where they differ from the last
// frame's; the layer is then laid over the frame on the screen cells that hold any UI. A HUD
// that hardly changes thus costs one unfiltered copy of its area instead of every quad of
// every button again.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/ui_layer_cache.h"

namespace hauler {

class RenderTexture;
class Texture;
struct GlApi;
class RenderBackend;

using TextureId = std::uint32_t;

/// Pixel rectangle, top-left origin.
struct ClipRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class UiRenderer {
 public:
  explicit UiRenderer(RenderBackend& backend);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Uploads w × h RGBA pixels (first row at the top); the id stays valid until released.
  TextureId uploadTexture(const std::uint8_t* rgba, int w, int h);
  void updateTexture(TextureId id, const std::uint8_t* rgba, int w, int h);
  void releaseTexture(TextureId id);
  /// Size of an uploaded texture, or (0, 0) for an unknown id.
  Vec2 textureSize(TextureId id) const;

  /// Corners in screen pixels in the order bottom-left, top-left, top-right, bottom-right.
  /// `tex` 0 draws plain colour. `uvRect` is (u0, v0, u1, v1) with (u0, v0) at the top-left
  /// corner and v counted from the picture's first (top) row.
  void drawQuad(const Vec2 corners[4], TextureId tex, Vec4 uvRect, Color color);
  /// The same with a camera's picture (the minimap) or a material texture.
  void drawQuad(const Vec2 corners[4], const RenderTexture& tex, Vec4 uvRect, Color color);
  void drawQuad(const Vec2 corners[4], const Texture& tex, Vec4 uvRect, Color color);
  /// Axis-aligned helper: a rectangle at (x, y) from the top-left.
  void drawRect(float x, float y, float w, float h, TextureId tex, Color color, Vec4 uvRect = {0, 0, 1, 1});

  /// Later quads are clipped to `rect` within the current clip.
  void pushClipRect(ClipRect rect);
  void popClipRect();

  std::size_t quadCount() const { return quads_.size(); }

  /// Draws the submitted quads over `framebuffer` of `width` × `height` pixels.
  void render(std::uint32_t framebuffer, int width, int height);
  /// The pixels of a `width` × `height` screen that the submitted UI covers with solid colour
  /// (opaque, untextured, axis-aligned quads, whole pixels only), so the 3D view need not
  /// shade them; `out` is cleared first.
  void opaqueRects(int width, int height, std::vector<PixelRect>& out) const;
  /// Pixels of the UI layer redrawn by the last render (0 when nothing changed).
  int lastRedrawnPixels() const { return lastRedrawn_; }

 private:
  struct Quad {
    Vec2 corners[4];
    Vec4 uv;
    Color color;
    std::uint32_t glTexture;
    int clip;   // index into clips_, -1 for none
    bool live;  // a camera's picture or a material texture: may change every frame
  };
  // What decides whether a quad looks the same as in the last frame.
  struct DrawnQuad {
    Vec2 corners[4];
    Vec4 uv;
    Color color;
    std::uint32_t glTexture;
    PixelRect clip;
    bool operator==(const DrawnQuad&) const = default;
  };
  PixelRect clipOf(const Quad& q, int width, int height) const;
  /// Notes that the pixels behind a GL texture name changed (or the name was let go).
  void textureChanged(std::uint32_t glTexture);
  bool showsChangedTexture(const DrawnQuad& d) const;
  /// The parts of the layer this frame's quads change, as few rectangles (the whole screen
  /// when the layer is stale or most of it changed; none when nothing did).
  void changedAreas(int width, int height, std::vector<PixelRect>& out);
  void drawQuadsInto(const std::vector<PixelRect>& areas, int width, int height);
  void composite(std::uint32_t framebuffer, int width, int height);
  void beginSubmission();
  void submit(const Vec2 corners[4], std::uint32_t glTexture, Vec4 uv, Color color, bool live = false);

  RenderBackend& backend_;
  std::vector<Quad> quads_;
  std::vector<ClipRect> clips_;            // every rect used this frame
  std::vector<int> clipStack_;             // indices into clips_
  std::vector<std::uint32_t> glTextures_;  // by TextureId - 1; 0 marks a free slot
  std::vector<Vec2> sizes_;
  std::vector<Vec4> solidCores_;  // by TextureId - 1: uv rect of opaque white texels, empty if none
  std::vector<float> vertices_;
  bool drawn_ = false;
  // The layer: what it holds, and where it is copied to.
  std::vector<DrawnQuad> layerQuads_, frameQuads_;
  std::vector<PixelRect> coverRects_;
  CellCover cover_;
  // Changes far apart (the map, the speed, the clock) are redrawn each on its own.
  std::vector<PixelRect> redrawRects_;
  CellCover changed_;
  int layerWidth_ = 0, layerHeight_ = 0;
  bool layerStale_ = true;  // nothing drawn into the layer yet
  // Textures whose pixels changed since the last render: the quads showing them (in this
  // frame or in the layer) are drawn again, the rest of the layer is kept.
  std::vector<std::uint32_t> changedTextures_;
  int lastRedrawn_ = 0;
  std::uint32_t copyProgram_ = 0;
  int uCopyScreen_ = -1, uCopyTex_ = -1;
  std::uint32_t vao_ = 0, vbo_ = 0, program_ = 0;
  std::uint32_t sampler_ = 0;
  int uScreen_ = -1, uTex_ = -1;
};

}  // namespace hauler
