/*
 * Forwards the UI's paint calls unchanged to the renderer; uploaded textures and render textures
 * both end in drawQuad(), told apart by the overload chosen from the argument's type.
 */
#include "engine/ui/renderer_painter.h"

#include "engine/render/ui_renderer.h"

namespace hauler {

UiTextureId RendererPainter::uploadTexture(const std::uint8_t* rgba, int w, int h) {
  return ui_.uploadTexture(rgba, w, h);
}

void RendererPainter::releaseTexture(UiTextureId id) { ui_.releaseTexture(id); }

void RendererPainter::drawQuad(const Vec2 corners[4], UiTextureId tex, Vec4 uv, Color color) {
  ui_.drawQuad(corners, tex, uv, color);
}

void RendererPainter::drawPicture(const Vec2 corners[4], const RenderTexture& picture, Vec4 uv, Color color) {
  ui_.drawQuad(corners, picture, uv, color);
}

}  // namespace hauler
