#include "game/camera/hud_layout.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace hauler {

namespace {

UiRect scaledAbout(const UiRect& r, Vec2 about, Vec2 scale) {
  return {about + (r.min - about) * scale, r.size * scale};
}

UiRect unite(const UiRect& a, const UiRect& b) {
  const Vec2 lo = glm::min(a.min, b.min), hi = glm::max(a.max(), b.max());
  return {lo, hi - lo};
}

bool overlap(const UiRect& a, const UiRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

RectTransform* rectOf(const Ref<GameObject>& o) { return o ? o->getComponent<RectTransform>() : nullptr; }

}  // namespace

UiRect HudLayout::footprint(const GameObject& control, Vec2 size) const {
  const auto* rt = control.getComponent<RectTransform>();
  if (!rt) return {};
  const RectTransform::Anchored own = rt->anchoredIn({{0, 0}, size});
  UiRect all = own.rect;
  for (const auto& child : control.children())
    if (const auto* c = child->getComponent<RectTransform>(); c && child->activeSelf())
      all = unite(all, c->anchoredIn(own.rect).rect);
  // Only a scale the layout set counts: a control popping in grows to full size anyway.
  const bool scaledHere =
      std::any_of(homes_.begin(), homes_.end(), [&](const Home& h) { return h.rect == rt && h.scaled; });
  return scaledHere ? scaledAbout(all, own.pivot, Vec2(control.transform().localScale())) : all;
}

void HudLayout::start() {
  // Once only: a layout arranged before its start already moved the controls.
  if (!homes_.empty() || !followerHomes_.empty()) return;
  for (const auto* list : {&bottomUp, &topDown, &bottomExtras, &topExtras, &panels, &topPanels}) remember(*list);
  // One entry a follower, so each stays paired with its leader by index.
  for (const auto& f : followers) {
    RectTransform* rt = rectOf(f);
    followerHomes_.push_back({rt, rt ? rt->anchoredPosition : Vec2{0}});
  }
}

void HudLayout::remember(const std::vector<Ref<GameObject>>& list) {
  for (const auto& o : list)
    if (RectTransform* rt = rectOf(o)) homes_.push_back({rt, rt->anchoredPosition});
}

void HudLayout::lateUpdate() {
  const auto* canvas = gameObject()->getComponent<Canvas>();
  if (!canvas) return;
  const Vec2 size = canvas->placement().rect.size;
  if (size != laidOutFor_) arrange(size);
}

void HudLayout::reset() {
  for (const Home& h : homes_) h.rect->anchoredPosition = h.position;
  // Only what the layout scaled goes back to full size: pop-in tweens own the others'.
  for (Home& h : homes_)
    if (GameObject* o = h.rect->gameObject(); o && h.scaled) {
      o->transform().setLocalScale(Vec3{1});
      h.scaled = false;
    }
}

void HudLayout::arrange(Vec2 size) {
  if (homes_.empty() && followerHomes_.empty()) start();
  laidOutFor_ = size;
  reset();
  // The driving controls first; the top column clear of them (shrinking where it can); the
  // first-run hints up from the driving controls and aside from the top column; the views'
  // extras clear of what stays.
  std::vector<UiRect> bottoms, tops, hints, extras;
  stack(bottomUp, 1, {}, bottoms, size);
  if (bannerSpace.x > 0 && bannerSpace.y > 0) tops.push_back(bannerRect(size));
  stack(topDown, -1, {&bottoms}, tops, size);
  stack(bottomExtras, 1, {&bottoms, &tops}, hints, size);
  stack(topExtras, -1, {&bottoms, &tops}, extras, size);
  for (const auto& p : panels)
    if (p) fitPanel(*p, false, tops, bottoms, size);
  for (const auto& p : topPanels)
    if (p) fitPanel(*p, true, tops, bottoms, size);
  moveFollowers();
}

UiRect HudLayout::bannerRect(Vec2 size) const {
  const auto* canvas = gameObject() ? gameObject()->getComponent<Canvas>() : nullptr;
  const Vec2 reference = canvas ? canvas->referenceResolution : Vec2{1280, 720};
  const float match = canvas ? canvas->matchWidthOrHeight : 0.5f;
  // Both scales grow with the screen alike, so their ratio follows from the canvas's shape.
  const float ratio = canvasShrinkScaleFor(size, reference) / canvasScaleFor(size, reference, match);
  // A gap beside and under it, as between any two controls.
  const Vec2 banner = bannerSpace * ratio + Vec2{2 * gap, gap};
  return {{(size.x - banner.x) * 0.5f, size.y - banner.y}, banner};
}

void HudLayout::stack(const std::vector<Ref<GameObject>>& list, float direction,
                      std::initializer_list<const std::vector<UiRect>*> others, std::vector<UiRect>& placed,
                      Vec2 size) {
  auto firstHit = [&](const UiRect& mine) -> const UiRect* {
    for (const auto* group : others)
      for (const UiRect& r : *group)
        if (overlap(mine, r)) return &r;
    for (const UiRect& r : placed)
      if (overlap(mine, r)) return &r;
    return nullptr;
  };
  for (const auto& o : list) {
    RectTransform* rt = rectOf(o);
    if (!rt) continue;
    keepAcross(*o, *rt, size);
    // Each pass clears one control in the way; a top control may shrink towards its top
    // instead of leaving the screen when the bottom column is in the way.
    for (int pass = 0; pass < 16; ++pass) {
      const UiRect mine = footprint(*o, size);
      const UiRect* hit = firstHit(mine);
      if (!hit) break;
      const bool fromOtherColumn = hit < placed.data() || hit >= placed.data() + placed.size();
      const bool hitAbove = hit->center().y > mine.center().y;
      if (direction < 0 && fromOtherColumn && shrinkAbove(*o, mine, hit->max().y + gap, size)) continue;
      if (direction > 0 && fromOtherColumn && hitAbove) {
        // A bottom control under a top one steps aside, towards the middle of the screen,
        // where the screen is wide enough for that.
        const float aside =
            mine.center().x < size.x * 0.5f ? hit->max().x + gap - mine.min.x : hit->min.x - gap - mine.max().x;
        if (mine.min.x + aside >= gap && mine.max().x + aside <= size.x - gap) {
          rt->anchoredPosition.x += aside;
          continue;
        }
      }
      rt->anchoredPosition.y += direction > 0 ? hit->max().y + gap - mine.min.y : hit->min.y - gap - mine.max().y;
    }
    placed.push_back(footprint(*o, size));
  }
}

void HudLayout::keepAcross(const GameObject& control, RectTransform& rt, Vec2 size) const {
  const UiRect mine = footprint(control, size);
  if (mine.min.x < gap)
    rt.anchoredPosition.x += gap - mine.min.x;
  else if (mine.max().x > size.x - gap)
    rt.anchoredPosition.x -= mine.max().x - (size.x - gap);
}

bool HudLayout::shrinkAbove(GameObject& control, const UiRect& mine, float floor, Vec2 size) {
  const float top = mine.max().y;
  const float scale = control.transform().localScale().x * (top - floor) / mine.size.y;
  if (scale < kSmallest || scale >= 1) return false;
  // Shrinks about the pivot; the move afterwards keeps the top where it was.
  setScale(control, scale);
  auto* rt = control.getComponent<RectTransform>();
  rt->anchoredPosition.y += top - footprint(control, size).max().y;
  return true;
}

void HudLayout::fitPanel(GameObject& panel, bool top, const std::vector<UiRect>& tops,
                         const std::vector<UiRect>& bottoms, Vec2 size) {
  RectTransform* rt = panel.getComponent<RectTransform>();
  if (!rt) return;
  // The room is bounded by whatever stands above or below the panel's width; a smaller
  // panel is narrower, so the room is measured again once the scale is known.
  float scale = 1;
  float ceiling = size.y - gap, floor = gap;
  for (int round = 0; round < 3; ++round) {
    setScale(panel, scale);
    const UiRect mine = footprint(panel, size);
    ceiling = size.y - gap;
    floor = gap;
    for (const UiRect& r : tops)
      if (r.min.x < mine.max().x && mine.min.x < r.max().x) ceiling = std::min(ceiling, r.min.y - gap);
    for (const UiRect& r : bottoms)
      if (r.min.x < mine.max().x && mine.min.x < r.max().x) floor = std::max(floor, r.max().y + gap);
    // A card at the top (shown while driving) leaves the lower part of the view, where the
    // truck is, in sight.
    if (top) floor = std::max(floor, size.y * kTruckView);
    const float tall = mine.size.y / scale, wide = mine.size.x / scale;
    scale = std::min({1.0f, (ceiling - floor) / tall, (size.x - 2 * gap) / wide});
    scale = std::max(scale, kSmallestPanel);
  }
  setScale(panel, scale);
  const UiRect mine = footprint(panel, size);
  const float targetTop = top ? ceiling : (ceiling + floor + mine.size.y) * 0.5f;
  rt->anchoredPosition.y += targetTop - mine.max().y;
}

void HudLayout::setScale(GameObject& control, float scale) {
  control.transform().setLocalScale(Vec3{scale, scale, 1});
  for (Home& h : homes_)
    if (h.rect == control.getComponent<RectTransform>()) h.scaled = true;
}

void HudLayout::moveFollowers() {
  for (std::size_t i = 0; i < followerHomes_.size() && i < followers.size() && i < leaders.size(); ++i) {
    GameObject* leader = leaders[i].get();
    GameObject* follower = followers[i].get();
    if (!leader || !follower || !followerHomes_[i].rect) continue;
    auto it = std::find_if(homes_.begin(), homes_.end(),
                           [&](const Home& h) { return h.rect == leader->getComponent<RectTransform>(); });
    if (it == homes_.end()) continue;
    followerHomes_[i].rect->anchoredPosition = followerHomes_[i].position + (it->rect->anchoredPosition - it->position);
    // A scale the layout gave the leader is the follower's too; otherwise its own stays.
    if (it->scaled || followerHomes_[i].scaled) {
      follower->transform().setLocalScale(it->scaled ? leader->transform().localScale() : Vec3{1});
      followerHomes_[i].scaled = it->scaled;
    }
  }
}

}  // namespace hauler
