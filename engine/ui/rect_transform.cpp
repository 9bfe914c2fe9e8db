/*
 * Turns anchors, pivot and size into a rectangle, then into a scale and offset that carry its
 * points to the canvas and on to screen pixels. placement() recurses up the parents until a root
 * canvas or the bare screen stops it, and placeIn() composes the levels on the way back. No result
 * is stored here, so a query sees the fields as they are now.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace hauler {

Vec2 UiPlacement::toLocal(Vec2 canvas) const {
  // A zero scale has no inverse, so 1e-6 stands in and the division stays finite: a point 5 units
  // from the offset lands about 5,000,000 units away.
  const Vec2 s{scale.x != 0 ? scale.x : 1e-6f, scale.y != 0 ? scale.y : 1e-6f};
  return (canvas - offset) / s;
}

void RectTransform::stretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void RectTransform::anchorAt(Vec2 point, Vec2 size, Vec2 position) {
  anchorMin = anchorMax = pivot = point;
  sizeDelta = size;
  anchoredPosition = position;
}

RectTransform::Anchored RectTransform::anchoredIn(const UiRect& parent) const {
  const Vec2 aMin = parent.min + anchorMin * parent.size;
  const Vec2 aMax = parent.min + anchorMax * parent.size;
  // For a 400x300 parent at (0, 0) with stretched anchors, sizeDelta (-20, -20) and a centred
  // pivot: size 380x280, pivot at (200, 150), min at (10, 10).
  const Vec2 size = (aMax - aMin) + sizeDelta;
  const Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
  return {pivotPos, {pivotPos - pivot * size, size}};
}

UiPlacement RectTransform::placeIn(const UiPlacement& parent) const {
  const auto [pivotPos, rect] = anchoredIn(parent.rect);
  UiPlacement out;
  out.rect = rect;
  // The object's transform moves and scales the element about its pivot.
  Vec2 shift{0, 0}, scale{1, 1};
  if (GameObject* o = gameObject()) {
    shift = Vec2(o->transform().localPosition());
    scale = Vec2(o->transform().localScale());
  }
  // Chosen so the pivot lands on pivot + shift whatever the scale: with pivot x 100, scale 2 and
  // no shift the offset is -100, so 100 stays at 100 and 150 goes to 200.
  const Vec2 ownOffset = pivotPos + shift - scale * pivotPos;
  out.scale = parent.scale * scale;
  out.offset = parent.scale * ownOffset + parent.offset;
  return out;
}

UiPlacement RectTransform::placement() const {
  GameObject* obj = gameObject();
  if (!obj) return {};
  // On a root canvas the canvas's own placement wins, and anchors on the same object are ignored.
  if (auto* c = obj->getComponent<Canvas>(); c && c->isRoot()) return c->placement();
  if (GameObject* p = obj->parent()) {
    if (auto* prt = p->getComponent<RectTransform>()) return placeIn(prt->placement());
    if (auto* pc = p->getComponent<Canvas>()) return placeIn(pc->placement());
  }
  // Outside any canvas: laid out against the whole screen at one pixel per unit.
  const UiScreen s = screen();
  UiPlacement whole;
  whole.rect = {{0, 0}, s.pixels / s.scale};
  return placeIn(whole);
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // Goes on past the first canvas found, so of nested canvases the topmost wins.
  for (GameObject* o = gameObject(); o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>()) found = c;
  return found;
}

UiScreen RectTransform::screen() const {
  if (Canvas* c = rootCanvas()) return c->screen();
  UiScreen s;
  if (gameObject())
    if (auto* ui = engine().get<UiSystem>()) s.pixels = ui->screenSize();
  return s;
}

void RectTransform::getWorldCorners(Vec2 out[4]) const {
  const UiPlacement p = placement();
  const UiScreen s = screen();
  const UiRect& r = p.rect;
  out[0] = s.canvasToScreen(p.toCanvas(r.min));
  out[1] = s.canvasToScreen(p.toCanvas({r.min.x, r.max().y}));
  out[2] = s.canvasToScreen(p.toCanvas(r.max()));
  out[3] = s.canvasToScreen(p.toCanvas({r.max().x, r.min.y}));
}

Vec2 RectTransform::screenCenter() const {
  const UiPlacement p = placement();
  return screen().canvasToScreen(p.toCanvas(p.rect.center()));
}

bool RectTransform::containsScreenPoint(Vec2 screenPos) const {
  const UiPlacement p = placement();
  // Undoing scale and offset first lets a plain rectangle test serve scaled elements; points on
  // the edges count as inside.
  return p.rect.contains(p.toLocal(screen().screenToCanvas(screenPos)));
}

Vec2 RectTransform::screenToLocalFromPivot(Vec2 screenPos) const {
  const UiPlacement p = placement();
  const Vec2 local = p.toLocal(screen().screenToCanvas(screenPos));
  return local - (p.rect.min + pivot * p.rect.size);
}

}  // namespace hauler
