/*
 * Draws the advert that plays over the game and times it. create() builds a hidden overlay from a
 * prefab, open() stops game time and shows it, and update() counts down until the time is used up,
 * unless closeEarly() cuts it short. Both ways go through end(), which hides the overlay, restores
 * the time scale and reports the outcome.
 */
#include "sdk/ads/video_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/scene/asset_folder.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace hauler::ads {

namespace {

// Each network shows its own made-up advert, so a viewer can tell which one is playing.
struct Creative {
  const char* title;
  const char* line;
  Color colour;
};
const std::array<Creative, 3> kCreatives{{
    {"HARBOUR CRANES", "Stack containers, beat the tide. Free on the store.", Color{0.13f, 0.42f, 0.78f, 1}},
    {"DESERT RALLY", "Race the dunes in 40 stages. Free on the store.", Color{0.86f, 0.45f, 0.12f, 1}},
    {"SKY FREIGHT", "Fly cargo between 30 islands. Free on the store.", Color{0.16f, 0.6f, 0.36f, 1}},
}};

// shared_from_this() returns the base type, hence the cast back to T. A null component gives an
// empty Ref, which users of the Ref test for.
template <class T>
Ref<T> refTo(T* c) {
  return c ? Ref<T>(std::static_pointer_cast<T>(c->shared_from_this())) : Ref<T>();
}

void setText(GameObject& root, std::string_view path, std::string text) {
  if (auto* o = root.findChild(path))
    if (auto* t = o->getComponent<Text>()) t->setText(std::move(text));
}

}  // namespace

VideoOverlay& VideoOverlay::create(Engine& engine, int code) {
  const SceneLoader loader(AssetFolder::of(engine));
  GameObject& root = loader.instantiate(engine, "prefabs/ad_video.json", nullptr);
  root.setName("AdNetwork" + std::to_string(code) + "Video");
  engine.markPersistent(root);
  // Codes outside 1 to 3 borrow the nearest advert: 0 gives index 0 and 7 gives index 2. The title
  // still shows the code as passed.
  const Creative& c = kCreatives[static_cast<std::size_t>(std::clamp(code, 1, 3) - 1)];
  setText(root, "Header/Title", "Ad network " + std::to_string(code) + " \xC2\xB7 rewarded video");
  setText(root, "Creative/Title", c.title);
  setText(root, "Creative/Line", c.line);
  if (auto* card = root.findChild("Creative"))
    if (auto* image = card->getComponent<Image>()) image->setColor(c.colour);
  auto& overlay = root.addComponent<VideoOverlay>();
  if (auto* o = root.findChild("Header/Countdown")) overlay.countdown_ = refTo(o->getComponent<Text>());
  if (auto* o = root.findChild("Progress/Fill")) overlay.progress_ = refTo(o->getComponent<RectTransform>());
  if (auto* o = root.findChild("Header/Close"))
    if (auto* b = o->getComponent<Button>()) {
      auto self = refTo(&overlay);
      b->onClick.addListener([self] {
        if (auto* v = self.get()) v->closeEarly();
      });
    }
  root.setActive(false);
  return overlay;
}

bool VideoOverlay::isOpen() const { return gameObject() && gameObject()->activeSelf(); }

// Expects a closed overlay, since it saves the current time scale and replaces the handler. A
// negative length counts as 0 and ends at the first update().
void VideoOverlay::open(double seconds, EndHandler onEnd) {
  onEnd_ = std::move(onEnd);
  total_ = std::max(seconds, 0.0);
  remaining_ = total_;
  // No countdown shows -1, so the next call writes the text even if the last video stopped on the
  // same number.
  shownSeconds_ = -1;
  showSeconds(static_cast<int>(std::ceil(remaining_)));
  if (auto* p = progress_.get()) p->anchorMax.x = 0;
  // A video covers the game the way a phone's ad screen does: the game stands still under it.
  pausedScale_ = time().timeScale();
  engine().time().setTimeScale(0);
  gameObject()->setActive(true);
}

void VideoOverlay::closeEarly() {
  if (isOpen()) end(false);
}

void VideoOverlay::update() {
  // Unscaled time is needed because open() set the time scale to 0; scaled time would never run
  // down.
  remaining_ -= time().unscaledDeltaTime();
  if (remaining_ <= 0) {
    end(true);
    return;
  }
  // Rounded up, so 4.2 seconds left reads 5 and the text does not reach 0 while the video runs.
  showSeconds(static_cast<int>(std::ceil(remaining_)));
  // With 10 seconds in total and 2.5 left the bar stands at 0.75. The test of total_ avoids
  // dividing by zero.
  if (auto* p = progress_.get(); p && total_ > 0) p->anchorMax.x = static_cast<float>(1.0 - remaining_ / total_);
}

void VideoOverlay::showSeconds(int seconds) {
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (auto* t = countdown_.get()) t->setText("Reward in " + std::to_string(seconds) + " s");
}

void VideoOverlay::end(bool finished) {
  gameObject()->setActive(false);
  engine().time().setTimeScale(pausedScale_);
  // Moved out and cleared before the call, so a handler that opens the next video keeps the new
  // handler it sets.
  EndHandler handler = std::move(onEnd_);
  onEnd_ = nullptr;
  if (handler) handler(finished);
}

}  // namespace hauler::ads
