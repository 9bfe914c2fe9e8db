/*
 * Works out how many screen pixels one canvas unit covers, then divides the screen size by that to
 * get the canvas's own rectangle.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace hauler {

float canvasScaleFor(Vec2 px, Vec2 ref, float match) {
  if (ref.x <= 0 || ref.y <= 0 || px.x <= 0 || px.y <= 0) return 1;
  const float logW = std::log2(px.x / ref.x);
  const float logH = std::log2(px.y / ref.y);
  const float m = std::clamp(match, 0.0f, 1.0f);
  // Blending logs multiplies ratios: 2560x720 on a 1280x720 reference at match 0.5 gives logs 1
  // and 0, so 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * m);
}

float canvasShrinkScaleFor(Vec2 px, Vec2 ref) {
  if (ref.x <= 0 || ref.y <= 0 || px.x <= 0 || px.y <= 0) return 1;
  return std::min(px.x / ref.x, px.y / ref.y);
}

UiScreen Canvas::screen() const {
  UiScreen s;
  if (gameObject())
    if (auto* ui = engine().get<UiSystem>()) s.pixels = ui->screenSize();
  s.scale = scaleFor(s.pixels);
  return s;
}

UiPlacement Canvas::placement() const {
  const UiScreen s = screen();
  UiPlacement p;
  // Stays finite for an empty screen, since both scale functions then return 1.
  p.rect = {{0, 0}, s.pixels / s.scale};
  return p;
}

bool Canvas::isRoot() const {
  if (!gameObject()) return false;
  for (GameObject* o = gameObject()->parent(); o; o = o->parent())
    if (o->getComponent<Canvas>()) return false;
  return true;
}

}  // namespace hauler
