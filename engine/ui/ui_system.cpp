/*
 * Runs the UI of a frame: beginFrame() turns touches into pointer events, and afterLateUpdate()
 * paints the canvases and the current toast. Both drawing and hit testing use the list built by
 * collect(), painted from front to back of the list and searched from its end, so the topmost
 * graphic is hit first. A press is remembered in pointers_ until its release, and that record
 * decides who receives drags and whether the release is a click. Scripted presses go through the
 * same pointerDown() and pointerUp() as real touches, so whatever covers a control blocks them
 * too.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_library.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/renderer_painter.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_warm_up.h"

namespace hauler {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  canvases_.reserve(16);
  draw_.reserve(512);
  graphicsScratch_.reserve(8);
  handlerScratch_.reserve(8);
  pointers_.reserve(10);
}

UiSystem::~UiSystem() = default;

void UiSystem::setScreenSize(int w, int h) {
  // At least one pixel each way, so the fallback size is never zero.
  screenSize_ = {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

Vec2 UiSystem::screenSize() const {
  // The size is taken from the source function if it gives a usable one, then from the Screen,
  // then from setScreenSize().
  if (screenSource_) {
    const Vec2 s = screenSource_();
    if (s.x > 0 && s.y > 0) return s;
  }
  if (const auto* screen = engine_.get<Screen>(); screen && screen->screenWidth() > 0 && screen->screenHeight() > 0)
    return {static_cast<float>(screen->screenWidth()), static_cast<float>(screen->screenHeight())};
  return screenSize_;
}

void UiSystem::setPainter(UiPainter* p) {
  painter_ = p;
  // The texture cache must follow the painter, since ids uploaded to one mean nothing to another.
  textures_.setPainter(p);
}

void UiSystem::warmUpTexts(std::vector<TextRasterKey> keys) {
  // An empty list starts no thread and drops any warm-up still running.
  warmUpTexts(keys.empty() ? nullptr : std::make_unique<TextWarmUp>(std::move(keys)));
}

// Dropping an earlier warm-up joins its thread, so this can wait for the text being rendered at
// that moment.
void UiSystem::warmUpTexts(std::unique_ptr<TextWarmUp> warmUp) { warmUp_ = std::move(warmUp); }

FontLibrary& UiSystem::fonts() {
  if (!fonts_) fonts_ = std::make_unique<FontLibrary>();
  return *fonts_;
}

std::shared_ptr<Sprite> UiSystem::sprite(const std::string& nameOrPath) {
  if (auto it = sprites_.find(nameOrPath); it != sprites_.end()) return it->second;
  auto s = builtinSprite(nameOrPath);
  // If loading throws, nothing is stored and the next request tries the file again.
  if (!s) s = loadSpriteFile(nameOrPath);
  sprites_.emplace(nameOrPath, s);
  return s;
}

// --- Draw order and hit testing -------------------------------------------------------------

void UiSystem::collectGraphics(GameObject& obj, Canvas* canvas) {
  if (!obj.activeInHierarchy()) return;
  // The scratch list is shared by the whole recursion. That works because this object's graphics
  // are copied to draw_ before the children are visited.
  graphicsScratch_.clear();
  obj.getComponents<Graphic>(graphicsScratch_);
  for (Graphic* g : graphicsScratch_)
    if (g->enabled()) draw_.push_back({g, canvas});
  // Children come after their parent in the list, so they are painted over it and hit before it.
  for (const auto& child : obj.children()) collectGraphics(*child, canvas);
}

void UiSystem::collect() {
  canvases_.clear();
  draw_.clear();
  // Root canvases, in tree order; a canvas inside another is part of its parent's tree.
  auto findCanvases = [this](auto&& self, GameObject& o) -> void {
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.getComponent<Canvas>()) {
      if (c->enabled()) canvases_.push_back(c);
      // The search ends at the first canvas on a branch even when it is disabled, so a disabled
      // canvas hides the canvases nested in it as well.
      return;
    }
    for (const auto& child : o.children()) self(self, *child);
  };
  for (const auto& root : engine_.roots()) findCanvases(findCanvases, *root);
  // A stable insertion sort: a UI has a handful of canvases, and std::stable_sort takes a
  // buffer from the heap every frame.
  const auto lower = [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; };
  // Each canvas is rotated into place behind those with an equal or lower order. Orders 5, 1, 5
  // become 1, 5, 5, with the two fives still in tree order.
  for (auto it = canvases_.begin(); it != canvases_.end(); ++it)
    std::rotate(std::upper_bound(canvases_.begin(), it, *it, lower), it, std::next(it));
  for (Canvas* c : canvases_) collectGraphics(*c->gameObject(), c);
}

const std::vector<UiSystem::DrawItem>& UiSystem::drawOrder() {
  collect();
  return draw_;
}

// Returns the object of the topmost graphic that accepts the point, whether or not it handles
// presses. A plain panel with raycastTarget set therefore shields the buttons beneath it.
GameObject* UiSystem::raycast(Vec2 pos) {
  collect();
  for (auto it = draw_.rbegin(); it != draw_.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget) continue;
    const RectTransform* rt = g->rectTransform();
    if (!rt || !rt->containsScreenPoint(pos) || !g->acceptsTapAt(pos)) continue;
    // One refusing filter on the graphic's own object is enough to let the point through to what
    // lies below.
    bool refused = false;
    for (const auto& c : g->gameObject()->components()) {
      if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
      if (auto* f = dynamic_cast<const RaycastFilter*>(c.get()); f && !f->isRaycastLocationValid(pos)) refused = true;
    }
    if (!refused) return g->gameObject();
  }
  return nullptr;
}

// The nearest object upwards with an active handler takes the event, so a press on a button's
// label reaches the button.
GameObject* UiSystem::handlerOf(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent())
    for (const auto& c : o->components())
      if (!c->isDestroyed() && c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) return o;
  return nullptr;
}

GameObject* UiSystem::handlerAt(Vec2 pos) { return handlerOf(raycast(pos)); }

void UiSystem::deliver(GameObject* target, void (PointerHandler::*hook)(const PointerEvent&), const PointerEvent& e) {
  if (!target || target->isDestroyed() || !target->activeInHierarchy()) return;
  // Handlers may show, hide or add components while we call them: take a snapshot first.
  handlerScratch_.clear();
  for (const auto& c : target->components())
    if (dynamic_cast<PointerHandler*>(c.get())) handlerScratch_.push_back(c);
  for (std::size_t i = 0; i < handlerScratch_.size(); ++i) {
    // Locking keeps the component alive during its call, and the checks after it skip those that
    // an earlier handler destroyed or switched off.
    auto c = handlerScratch_[i].lock();
    if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
    (dynamic_cast<PointerHandler*>(c.get())->*hook)(e);
  }
}

// --- Pointer dispatch -----------------------------------------------------------------------

UiSystem::Pointer* UiSystem::findPointer(int id) {
  for (auto& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

GameObject* UiSystem::pressedBy(int pointerId) const {
  for (const auto& p : pointers_)
    if (p.id == pointerId) return p.pressed.get();
  return nullptr;
}

void UiSystem::setSelected(GameObject* obj) { selected_ = obj ? obj->ref() : Ref<GameObject>(); }

void UiSystem::pointerDown(int id, Vec2 pos) {
  // A second press with an id still held cancels the first one, so each id has at most one entry
  // in pointers_.
  if (findPointer(id)) pointerUp(id, pos, true);
  GameObject* hit = raycast(pos);
  GameObject* handler = handlerOf(hit);

  // Selection follows the press: the pressed button, or nothing when the press lands elsewhere.
  GameObject* selectable = nullptr;
  for (GameObject* o = hit; o && !selectable; o = o->parent())
    if (auto* b = o->getComponent<Button>(); b && b->isActiveAndEnabled()) selectable = o;
  // A disabled button also clears another button's selection, but is not selected itself.
  if (selectable != selected()) setSelected(nullptr);
  if (selectable && selectable->getComponent<Button>()->interactable()) setSelected(selectable);

  // Recorded even when nothing handles the press, so that its moves and release are recognised,
  // and before the event goes out, so a handler can already find it through pressedBy().
  pointers_.push_back({id, handler ? handler->ref() : Ref<GameObject>(), pos, pos});
  PointerEvent e{id, pos, pos, {0, 0}, handler, hit};
  deliver(handler, &PointerHandler::onPointerDown, e);
}

void UiSystem::pointerMove(int id, Vec2 pos) {
  Pointer* p = findPointer(id);
  if (!p || p->last == pos) return;
  PointerEvent e{id, pos, p->pressPosition, pos - p->last, p->pressed.get(), nullptr};
  // Updated before delivery, since a handler may change pointers_ and leave p dangling. The event
  // holds its own step: from {10, 10} to {14, 10} it is {4, 0}. It goes to the pressed object even
  // when the finger has left it.
  p->last = pos;
  deliver(e.pressed, &PointerHandler::onDrag, e);
}

GameObject* UiSystem::pointerUp(int id, Vec2 pos, bool cancelled) {
  Pointer* p = findPointer(id);
  if (!p) return nullptr;
  // Copied and removed before any handler runs, so a handler can start or end presses without
  // disturbing this one.
  const Pointer released = *p;
  std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });

  GameObject* pressed = released.pressed.get();
  // The hit is found before onPointerUp, which may move or hide things. A cancelled press looks
  // for none and gets onPointerUp without a click.
  GameObject* hit = cancelled ? nullptr : raycast(pos);
  PointerEvent e{id, pos, released.pressPosition, pos - released.last, pressed, hit};
  deliver(pressed, &PointerHandler::onPointerUp, e);
  // A click needs press and release to resolve to the same handler; sliding from a button's label
  // to its edge still counts.
  if (cancelled || !pressed || handlerOf(hit) != pressed) return nullptr;
  deliver(pressed, &PointerHandler::onPointerClick, e);
  return pressed;
}

void UiSystem::beginFrame() {
  auto* input = engine_.get<InputSystem>();
  if (!input) return;
  for (const Touch& t : input->touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        pointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
        pointerMove(t.fingerId, t.position);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
        pointerUp(t.fingerId, t.position);
        break;
      case TouchPhase::Cancelled:
        pointerUp(t.fingerId, t.position, true);
        break;
    }
  }
}

// --- Scripted presses -----------------------------------------------------------------------

bool UiSystem::reaches(GameObject* handler, GameObject& obj) const {
  return handler && (handler == &obj || obj.isChildOf(*handler));
}

bool UiSystem::tap(Vec2 pos) {
  const int id = nextScriptedId_++;
  // Press and release at one point under a fresh id; the result is true only if a handler was
  // clicked.
  pointerDown(id, pos);
  return pointerUp(id, pos) != nullptr;
}

bool UiSystem::pointerDownOn(GameObject& obj) {
  auto* rt = obj.getComponent<RectTransform>();
  if (!rt || !obj.activeInHierarchy()) {
    logWarning("press on '", obj.path(), "': ", rt ? "it is hidden" : "it has no RectTransform");
    return false;
  }
  // Aims at the centre and lets the usual hit test decide, so the press can land on something
  // lying over the object.
  const Vec2 c = rt->screenCenter();
  const int id = nextScriptedId_++;
  pointerDown(id, c);
  // Noted even if the press went elsewhere, so pointerUpOn() can still release it.
  scripted_.push_back({obj.ref(), id});
  GameObject* handler = pressedBy(id);
  if (reaches(handler, obj)) return true;
  if (handler)
    logWarning("press on '", obj.path(), "' went to '", handler->path(), "'");
  else
    logWarning("press on '", obj.path(), "' went to nothing");
  return false;
}

bool UiSystem::pointerUpOn(GameObject& obj) {
  for (auto it = scripted_.begin(); it != scripted_.end(); ++it) {
    if (it->object.get() != &obj) continue;
    const int id = it->pointerId;
    // Erased before the release, whose handlers may themselves add or remove scripted presses.
    scripted_.erase(it);
    auto* rt = obj.getComponent<RectTransform>();
    // Uses where the object is now, which may differ from where it was pressed. Without a
    // RectTransform the pointer's last position serves.
    const Vec2 at = rt ? rt->screenCenter() : (findPointer(id) ? findPointer(id)->last : Vec2{0, 0});
    pointerUp(id, at);
    return true;
  }
  return false;
}

bool UiSystem::pressObject(GameObject& obj) {
  if (!pointerDownOn(obj)) {
    pointerUpOn(obj);
    return false;
  }
  // pointerDownOn() adds its entry after the handlers have run, so the last entry is the press
  // just made.
  const int id = scripted_.back().pointerId;
  scripted_.pop_back();
  auto* rt = obj.getComponent<RectTransform>();
  // Judged before the click, which may itself switch the control off (a one-time claim).
  auto* own = obj.getComponent<Button>();
  const bool live = !own || own->interactable();
  GameObject* clicked = pointerUp(id, rt->screenCenter());
  if (!reaches(clicked, obj)) return false;
  // A click on a Button that was not interactable is delivered all the same, but does not count as
  // a successful press.
  if (clicked == &obj) return live;
  if (auto* b = clicked->getComponent<Button>(); b && !b->interactable()) return false;
  return true;
}

// --- Toasts and drawing ---------------------------------------------------------------------

void UiSystem::showToast(std::string message, float seconds) {
  logInfo("toast: ", message);
  // Toasts queue up and are shown one at a time. A duration of zero or less becomes 2.5 seconds.
  toasts_.push_back({std::move(message), seconds > 0 ? seconds : 2.5f});
}

void UiSystem::afterLateUpdate() {
  // Texts rendered ahead on another thread join the cache just before this frame's are set.
  if (warmUp_) {
    warmUp_->handOver(texts_);
    // finished() also requires that nothing is waiting, so pictures completed after the hand-over
    // above are collected next frame before the worker is dropped.
    if (warmUp_->finished()) warmUp_.reset();
  }
  if (!toasts_.empty()) {
    // Only the front toast ages, in unscaled time, and it does so even while there is no painter
    // to draw it.
    toasts_.front().shown += engine_.time().unscaledDeltaTime();
    if (toasts_.front().shown >= toasts_.front().seconds) toasts_.erase(toasts_.begin());
  }
  if (!painter_) {
    // With a window, draw through the renderer's UI pass unless a painter was set.
    auto* renderer = engine_.get<Renderer>();
    // Without a renderer nothing is painted; the next frame looks for one again.
    if (!renderer) return;
    rendererPainter_ = std::make_unique<RendererPainter>(renderer->ui());
    setPainter(rendererPainter_.get());
  }
  collect();
  UiPaintContext ctx(*painter_, textures_, fonts(), texts_, UiScreen{screenSize(), 1});
  Canvas* current = nullptr;
  for (const DrawItem& item : draw_) {
    // collect() lists each canvas's graphics together, so the screen changes only once per canvas.
    if (item.canvas != current) {
      current = item.canvas;
      ctx.setScreen(current->screen());
    }
    item.graphic->paint(ctx);
  }
  paintToast(ctx);
  // After painting, so textures that lost their last owner by the end of this frame give up their
  // ids.
  textures_.sweep();
}

void UiSystem::paintToast(UiPaintContext& ctx) {
  if (toasts_.empty()) return;
  const Toast& t = toasts_.front();
  // Scaled like a default canvas, so the toast looks the same on every screen.
  UiScreen screen{screenSize(), canvasScaleFor(screenSize(), {1280, 720}, 0.5f)};
  ctx.setScreen(screen);
  // Set at screen resolution to stay sharp: at scale 2 the font is 60 pixels and lines wrap at
  // 1800. Dividing by the scale below turns the picture's size back into canvas units.
  if (!toastRaster_.update(texts_, fonts(), t.text, "Lato-Bold", std::max(1, static_cast<int>(30 * screen.scale)), 0,
                           static_cast<int>(900 * screen.scale)) ||
      !toastRaster_.fill())
    return;
  // Fade in and out over a fifth of a second at each end.
  const float fade = std::clamp(std::min(t.shown, t.seconds - t.shown) / 0.2f, 0.0f, 1.0f);
  const Vec2 textSize =
      Vec2{static_cast<float>(toastRaster_.fill()->width), static_cast<float>(toastRaster_.fill()->height)} /
      screen.scale;
  const Vec2 pad{32, 16};
  const float width = screen.pixels.x / screen.scale;
  // Centred across the screen: with width 1280 and text 400 wide, the panel starts at 640 - 200 -
  // 32 = 408 and is 464 wide.
  const UiRect panel{{width * 0.5f - textSize.x * 0.5f - pad.x, 72}, textSize + pad * 2.0f};
  if (!toastPanel_) toastPanel_ = makeRoundedRectSprite(24);
  UiPlacement whole;
  whole.rect = {{0, 0}, screen.pixels / screen.scale};
  paintSprite(ctx, whole, panel, toastPanel_.get(), true, {0.08f, 0.08f, 0.1f, 0.82f * fade});
  ctx.quad(whole, {panel.min + pad, textSize}, ctx.texture(toastRaster_.fill()), {0, 0, 1, 1}, {1, 1, 1, fade});
}

}  // namespace hauler
