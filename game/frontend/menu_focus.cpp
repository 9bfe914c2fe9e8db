#include "game/frontend/menu_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace hauler {

namespace {

constexpr float kStickThreshold = 0.6f;
constexpr float kFrameMargin = 8.0f;  // canvas units around the focused button

// The last shown FocusPage in draw order: later siblings and children draw on top.
void findTop(GameObject& obj, FocusPage*& top) {
  if (!obj.activeInHierarchy()) return;
  if (auto* page = obj.getComponent<FocusPage>(); page && page->enabled()) top = page;
  for (const auto& child : obj.children()) findTop(*child, top);
}

bool locked(const GameObject& obj) {
  for (const auto& child : obj.children()) {
    if (child->name() != "Lock") continue;
    if (auto* img = child->getComponent<Image>(); img && img->isActiveAndEnabled()) return true;
  }
  return false;
}

Vec2 centreOf(const GameObject& obj) {
  auto* rt = obj.getComponent<RectTransform>();
  return rt ? rt->screenCenter() : Vec2{0, 0};
}

// How far apart two buttons are across a move's direction: the gap between their edges, 0 when
// they overlap that way, so a wide button's whole width counts as being in line with it.
float gapAcross(const GameObject& a, const GameObject& b, Vec2 side) {
  auto extent = [&](const GameObject& o) {
    Vec2 c[4];
    if (auto* rt = o.getComponent<RectTransform>()) rt->getWorldCorners(c);
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (const Vec2& p : c) {
      const float v = std::abs(side.x) * p.x + std::abs(side.y) * p.y;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return std::pair{lo, hi};
  };
  const auto [aLo, aHi] = extent(a);
  const auto [bLo, bHi] = extent(b);
  return std::max(0.0f, std::max(aLo, bLo) - std::min(aHi, bHi));
}

bool pressed(const InputSystem& in, Key a, Key b, GamepadButton pad) {
  return in.keyDown(a) || in.keyDown(b) || in.gamepadButtonDown(pad);
}

}  // namespace

FocusPage* MenuFocus::topPage() const {
  FocusPage* top = nullptr;
  if (auto* obj = gameObject()) findTop(*obj, top);
  return top;
}

bool MenuFocus::focusable(const Button& b) const {
  if (!b.isActiveAndEnabled() || !b.interactable() || !b.gameObject() || locked(*b.gameObject())) return false;
  auto* ui = engine().get<UiSystem>();
  const Vec2 c = centreOf(*b.gameObject());
  const Vec2 screen = ui ? ui->screenSize() : Vec2{1280, 720};
  return c.x >= 0 && c.y >= 0 && c.x <= screen.x && c.y <= screen.y;
}

void MenuFocus::collect(FocusPage& page) {
  buttons_.clear();
  page.gameObject()->getComponentsInChildren<Button>(buttons_);
  std::erase_if(buttons_, [this](const Button* b) { return !focusable(*b); });
}

void MenuFocus::ensureFocus(FocusPage& page) {
  for (Button* b : buttons_)
    if (b->gameObject() == focused_.get()) return;
  focused_ = Ref<GameObject>();
  if (auto* first = page.firstSelected.get()) {
    for (Button* b : buttons_)
      if (b->gameObject() == first) focused_ = first->ref();
    if (focused_) return;
  }
  // Top-left first: reading order on a page.
  float best = std::numeric_limits<float>::max();
  for (Button* b : buttons_) {
    const Vec2 c = centreOf(*b->gameObject());
    const float score = c.y * 4 + c.x;
    if (score < best) {
      best = score;
      focused_ = b->gameObject()->ref();
    }
  }
}

void MenuFocus::move(Move direction) {
  FocusPage* page = topPage();
  if (!page) return;
  collect(*page);
  GameObject* current = focused_.get();
  const bool wasValid = current && frameShown_;
  ensureFocus(*page);
  frameShown_ = true;
  if (!wasValid || focused_.get() != current) return;  // the first press only shows the focus
  const Vec2 from = centreOf(*current);
  const Vec2 dir = direction == Move::Left    ? Vec2{-1, 0}
                   : direction == Move::Right ? Vec2{1, 0}
                   : direction == Move::Up    ? Vec2{0, -1}
                                              : Vec2{0, 1};
  const Vec2 side{dir.y, dir.x};
  // Prefer buttons within 45 degrees of the direction (Right from the last open level stays on
  // the strip's row); when there is none, the nearest button that way at all (Down from the
  // garage's side arrow reaches the buy control).
  float best = std::numeric_limits<float>::max();
  float bestOutside = best;
  GameObject* outside = nullptr;
  for (Button* b : buttons_) {
    if (b->gameObject() == current) continue;
    const Vec2 d = centreOf(*b->gameObject()) - from;
    const float along = d.x * dir.x + d.y * dir.y;
    const float across = std::abs(d.x * side.x + d.y * side.y);
    if (along <= 1.0f) continue;
    // The nearest row or column in line comes first (Down from a wide button reaches the row
    // right under it, not a farther button whose centre happens to sit straight below).
    const float score = along + 2.0f * gapAcross(*current, *b->gameObject(), side) + 0.5f * across;
    if (across <= along && score < best) {
      best = score;
      focused_ = b->gameObject()->ref();
    } else if (across > along && score < bestOutside) {
      bestOutside = score;
      outside = b->gameObject();
    }
  }
  if (focused_.get() == current && outside) focused_ = outside->ref();
}

void MenuFocus::press() {
  FocusPage* page = topPage();
  if (!page) return;
  collect(*page);
  ensureFocus(*page);
  frameShown_ = true;
  auto* ui = engine().get<UiSystem>();
  if (auto* obj = focused_.get(); obj && ui) ui->pressObject(*obj);
}

void MenuFocus::back() {
  FocusPage* page = topPage();
  auto* ui = engine().get<UiSystem>();
  if (!page || !ui) return;
  auto* button = page->backButton.get();
  if (button && button->activeInHierarchy()) ui->pressObject(*button);
}

void MenuFocus::readPad() {
  auto* in = engine().get<InputSystem>();
  const float x = in->gamepadAxis(GamepadAxis::LeftX);
  const float y = in->gamepadAxis(GamepadAxis::LeftY);
  int dir = -1;
  if (std::abs(x) >= kStickThreshold && std::abs(x) >= std::abs(y))
    dir = x < 0 ? 0 : 1;
  else if (std::abs(y) >= kStickThreshold)
    dir = y < 0 ? 2 : 3;
  if (dir != stickDirection_ && dir >= 0) move(static_cast<Move>(dir));
  stickDirection_ = dir;
}

void MenuFocus::update() {
  auto* in = engine().get<InputSystem>();
  if (!in) return;
  for (const Touch& t : in->touches())
    if (t.phase == TouchPhase::Began) frameShown_ = false;
  if (pressed(*in, Key::Left, Key::A, GamepadButton::DpadLeft)) move(Move::Left);
  if (pressed(*in, Key::Right, Key::D, GamepadButton::DpadRight)) move(Move::Right);
  if (pressed(*in, Key::Up, Key::W, GamepadButton::DpadUp)) move(Move::Up);
  if (pressed(*in, Key::Down, Key::S, GamepadButton::DpadDown)) move(Move::Down);
  readPad();
  if (pressed(*in, Key::Return, Key::Space, GamepadButton::South)) press();
  if (in->keyDown(Key::Escape) || in->gamepadButtonDown(GamepadButton::East)) back();
}

void MenuFocus::lateUpdate() {
  // A page change moves a shown focus onto the page that came up.
  if (frameShown_) {
    if (FocusPage* page = topPage()) {
      collect(*page);
      ensureFocus(*page);
    }
  }
  placeFrame();
}

void MenuFocus::placeFrame() {
  auto* frame = focusFrame.get();
  if (!frame || !frame->gameObject()) return;
  GameObject* target = frameShown_ ? focused_.get() : nullptr;
  auto* rt = target && target->activeInHierarchy() ? target->getComponent<RectTransform>() : nullptr;
  GameObject& frameObj = *frame->gameObject();
  if (!rt) {
    if (frameObj.activeSelf()) frameObj.setActive(false);
    return;
  }
  Vec2 corners[4];
  rt->getWorldCorners(corners);
  const UiScreen screen = frame->screen();
  const Vec2 lo = screen.screenToCanvas(corners[0]);
  const Vec2 hi = screen.screenToCanvas(corners[2]);
  frame->anchorMin = frame->anchorMax = frame->pivot = {0, 0};
  frame->anchoredPosition = lo - Vec2{kFrameMargin, kFrameMargin};
  frame->sizeDelta = hi - lo + Vec2{2 * kFrameMargin, 2 * kFrameMargin};
  if (!frameObj.activeSelf()) frameObj.setActive(true);
}

}  // namespace hauler
