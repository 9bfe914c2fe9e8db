#pragma once
// Keeps the HUD's controls clear of each other at any window shape, from portrait through
// 4:3 to 21:9 and wider. Each listed control starts where the scene puts it (its anchored
// position, read once) and is moved along its column past every control placed before it
// that it would overlap: `bottomUp` controls move up, `topDown` controls move down (so the
// objective banner drops under the corner buttons when the top row is too narrow for it).
// `panels` (instruction cards) are centred across and fitted, scaled down if need be, into
// the room between the placed top and bottom controls they would otherwise cover. A
// follower moves and scales with its leader (a card's shadow, the timer board that takes
// the banner's place). Worked out again whenever the canvas changes size.
#include <initializer_list>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace hauler {

class GameObject;

class HudLayout : public Component {
 public:
  std::vector<Ref<GameObject>> bottomUp;
  std::vector<Ref<GameObject>> topDown;
  /// Stacked like bottomUp and topDown, after them, but the panels may cover them (hints
  /// of the first run, views' extras such as the mirrors).
  std::vector<Ref<GameObject>> bottomExtras;
  std::vector<Ref<GameObject>> topExtras;
  /// Centred in their room.
  std::vector<Ref<GameObject>> panels;
  /// At the top of their room.
  std::vector<Ref<GameObject>> topPanels;
  std::vector<Ref<GameObject>> followers;
  std::vector<Ref<GameObject>> leaders;
  /// A top control shrinks to no less than this before it moves instead.
  static constexpr float kSmallest = 0.6f;
  /// Panels stay readable: below this they keep the size and stand over what they must.
  static constexpr float kSmallestPanel = 0.5f;
  /// Share of the screen's height, from the bottom, that top panels leave clear.
  static constexpr float kTruckView = 0.45f;
  /// Canvas units kept between controls and from the screen's edges.
  float gap = 12;
  /// The ad banner's size at the top centre, in units of its own canvas, which fits the
  /// reference resolution on the screen (see prefabs/ad_banner.json); the top controls keep
  /// out of it, shown or not, so nothing jumps when it comes. Zero: no banner.
  Vec2 bannerSpace{0, 0};

  /// Where the banner may stand and the gap around it, in this canvas's units, for a canvas
  /// of `size` units.
  UiRect bannerRect(Vec2 size) const;

  /// Lays the controls out for a canvas of `size` units (done by itself each frame the size
  /// changes; public for tests).
  void arrange(Vec2 size);

  void start() override;
  void lateUpdate() override;

 private:
  struct Home {
    RectTransform* rect = nullptr;
    Vec2 position{0};
    bool scaled = false;
  };
  void remember(const std::vector<Ref<GameObject>>& list);
  void reset();
  void stack(const std::vector<Ref<GameObject>>& list, float direction,
             std::initializer_list<const std::vector<UiRect>*> others, std::vector<UiRect>& placed, Vec2 size);
  /// Brings a control that pokes past a side of the screen back inside it.
  void keepAcross(const GameObject& control, RectTransform& rt, Vec2 size) const;
  /// Shrinks a control about its pivot so that its bottom clears `floor`; false when it
  /// would have to shrink below kSmallest.
  bool shrinkAbove(GameObject& control, const UiRect& mine, float floor, Vec2 size);
  void setScale(GameObject& control, float scale);
  /// The rectangle (canvas units, y up) a control and its direct children cover as placed
  /// by its anchors, for a canvas of `size`; motion tweens are left out.
  UiRect footprint(const GameObject& control, Vec2 size) const;
  void fitPanel(GameObject& panel, bool top, const std::vector<UiRect>& tops, const std::vector<UiRect>& bottoms,
                Vec2 size);
  void moveFollowers();

  std::vector<Home> homes_;
  std::vector<Home> followerHomes_;
  Vec2 laidOutFor_{-1, -1};
};

}  // namespace hauler
