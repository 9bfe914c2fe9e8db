#pragma once
// Where the renderer puts UI controls, in their canvas's units, for the layout tests.
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace hauler::test {

/// The box a control and its shown direct children cover on the canvas.
inline UiRect drawnRect(const GameObject& o) {
  auto corners = [](const RectTransform& rt) {
    const UiPlacement p = rt.placement();
    const Vec2 a = p.toCanvas(p.rect.min), b = p.toCanvas(p.rect.max());
    return UiRect{glm::min(a, b), glm::abs(b - a)};
  };
  UiRect all = corners(*o.getComponent<RectTransform>());
  for (const auto& child : o.children())
    if (auto* rt = child->getComponent<RectTransform>(); rt && child->activeSelf()) {
      const UiRect c = corners(*rt);
      const Vec2 lo = glm::min(all.min, c.min), hi = glm::max(all.max(), c.max());
      all = {lo, hi - lo};
    }
  return all;
}

/// Whether two boxes share any area (touching edges do not count).
inline bool overlap(const UiRect& a, const UiRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

}  // namespace hauler::test
