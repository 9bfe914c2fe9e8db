#pragma once
// The UI layer: pointer dispatch, hit testing, the selected control, toasts and drawing.
//
// beginFrame() turns this frame's touches (from InputSystem, which must be added before this
// subsystem) into pointer events, so UI handlers run before any component's update in the
// same frame. afterLateUpdate() lays out every canvas and submits its graphics to the painter,
// if one is set; add this subsystem after the tween subsystem so that the frame's tweened
// positions are the ones drawn. Without a painter (headless, tests) everything but the
// drawing still works.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/subsystem.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/text_cache.h"
#include "engine/ui/text_raster.h"
#include "engine/ui/ui_paint.h"

namespace hauler {

class Engine;
class GameObject;
class Canvas;
class Component;
class Graphic;
class FontLibrary;
class TextWarmUp;
struct Sprite;

class UiSystem : public Subsystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void beginFrame() override;
  void afterLateUpdate() override;

  // Screen size in pixels: from the source when one is set, else the engine's Screen when
  // there is one (the window's size), else the size set here (headless, tests).
  void setScreenSize(int width, int height);
  void setScreenSizeSource(std::function<Vec2()> source) { screenSource_ = std::move(source); }
  Vec2 screenSize() const;

  /// Where drawing goes. Without one, the renderer's UI pass is used once a Renderer exists.
  void setPainter(UiPainter* painter);
  UiPainter* painter() const { return painter_; }

  /// The topmost graphic that takes a tap at this screen point, or null.
  GameObject* raycast(Vec2 screenPos);
  /// The object whose pointer handlers a press at this point would reach, or null.
  GameObject* handlerAt(Vec2 screenPos);

  // Pointer dispatch, driven by the touch list; may also be called directly.
  void pointerDown(int pointerId, Vec2 screenPos);
  void pointerMove(int pointerId, Vec2 screenPos);
  /// The element clicked, if the pointer was released over the element it went down on.
  GameObject* pointerUp(int pointerId, Vec2 screenPos, bool cancelled = false);
  /// The element a pointer is holding down, or null.
  GameObject* pressedBy(int pointerId) const;

  // Scripted input for the scenario runner and tests, through the same dispatch.
  /// Press and release at a screen point; true when something was clicked.
  bool tap(Vec2 screenPos);
  /// Press and release at the centre of an element; true when the click reached it.
  bool pressObject(GameObject& obj);
  /// Holds a pointer down at the centre of an element; true when the press reached it.
  bool pointerDownOn(GameObject& obj);
  /// Releases the pointer held by pointerDownOn; true when one was held.
  bool pointerUpOn(GameObject& obj);

  /// The control pressed last (a button), or null.
  GameObject* selected() const { return selected_.get(); }
  void setSelected(GameObject* obj);

  /// A short message at the bottom of the screen, above everything, for `seconds` of real
  /// time. Messages shown while one is up wait their turn.
  void showToast(std::string message, float seconds = 2.5f);
  /// The message on screen now, or null.
  const std::string* currentToast() const { return toasts_.empty() ? nullptr : &toasts_.front().text; }
  std::size_t queuedToasts() const { return toasts_.size(); }

  /// A picture by built-in name or file path, loaded once; throws SpriteError when it cannot be.
  std::shared_ptr<Sprite> sprite(const std::string& nameOrPath);
  FontLibrary& fonts();
  /// Pictures of text, shared by every label and kept while they may be shown again.
  const TextCache& textCache() const { return texts_; }
  TextCache& textCache() { return texts_; }
  /// Renders these texts on a thread of its own; each joins the cache in the first frame after
  /// it is ready, so a scene about to show them finds them there.
  void warmUpTexts(std::vector<TextRasterKey> keys);
  /// The same with a warm-up started earlier (before the window opened).
  void warmUpTexts(std::unique_ptr<TextWarmUp> warmUp);

  struct DrawItem {
    Graphic* graphic;
    Canvas* canvas;
  };
  /// Every visible graphic in draw order (rebuilt now).
  const std::vector<DrawItem>& drawOrder();

 private:
  struct Pointer {
    int id;
    Ref<GameObject> pressed;
    Vec2 pressPosition;
    Vec2 last;
  };
  struct Toast {
    std::string text;
    float seconds;
    float shown = 0;
  };
  struct Scripted {
    Ref<GameObject> object;
    int pointerId;
  };

  void collect();
  void collectGraphics(GameObject& obj, Canvas* canvas);
  void deliver(GameObject* target, void (PointerHandler::*hook)(const PointerEvent&), const PointerEvent& e);
  GameObject* handlerOf(GameObject* hit);
  bool reaches(GameObject* handler, GameObject& obj) const;
  Pointer* findPointer(int id);
  void paintToast(UiPaintContext& ctx);

  Engine& engine_;
  Vec2 screenSize_{1280, 720};
  std::function<Vec2()> screenSource_;
  UiPainter* painter_ = nullptr;
  std::unique_ptr<UiPainter> rendererPainter_;
  UiTextureCache textures_;
  std::unique_ptr<FontLibrary> fonts_;
  TextCache texts_;
  std::unique_ptr<TextWarmUp> warmUp_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;

  std::vector<Canvas*> canvases_;
  std::vector<DrawItem> draw_;
  std::vector<Graphic*> graphicsScratch_;
  std::vector<std::weak_ptr<Component>> handlerScratch_;
  std::vector<Pointer> pointers_;
  std::vector<Scripted> scripted_;
  int nextScriptedId_ = 1000;
  Ref<GameObject> selected_;
  std::vector<Toast> toasts_;
  TextRaster toastRaster_;
  std::shared_ptr<Sprite> toastPanel_;
};

}  // namespace hauler
