/*
 * Adapts the UI's painter interface to the renderer, adding no state of its own beyond a reference
 * to it.
 */
#pragma once
// Paints the UI through the renderer's 2D pass.
#include "engine/ui/ui_painter.h"

namespace hauler {

class UiRenderer;

class RendererPainter : public UiPainter {
 public:
  explicit RendererPainter(UiRenderer& ui) : ui_(ui) {}
  UiTextureId uploadTexture(const std::uint8_t* rgba, int width, int height) override;
  void releaseTexture(UiTextureId id) override;
  void drawQuad(const Vec2 corners[4], UiTextureId texture, Vec4 uvRect, Color color) override;
  void drawPicture(const Vec2 corners[4], const RenderTexture& picture, Vec4 uvRect, Color color) override;

 private:
  // Not owned: the renderer must outlive this painter.
  UiRenderer& ui_;
};

}  // namespace hauler
