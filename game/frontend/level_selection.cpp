/*
 * Shows which levels are open, turns the strip's pages and starts the chosen level. onEnable
 * refreshes locks and coins from saved progress and, after a short delay, scrolls to the highest
 * open level. From then on arrows, swipes and the wheel share NextClick and PreviousClick.
 * clickCount_ holds the current page, and each strip move targets x = -1500 times that number.
 */
#include "game/frontend/level_selection.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/ads/banner_ad.h"
#include "game/core/prefs.h"
#include "game/frontend/audio_clip_manager.h"
#include "game/frontend/page_handler.h"
#include "game/frontend/progress.h"

namespace hauler {

namespace {

constexpr int kClickSlot = 2;
constexpr float kStripMoveTime = 0.5f;
constexpr float kOpenPageDelay = 0.2f;
// A finger that travels this far sideways (canvas units) turns the page.
constexpr float kSwipeDistance = 140.0f;

// Any missing link, from an empty reference to a child without an Image, gives null, so callers
// need just one check.
Image* lockPicture(const Ref<Image>& button) {
  auto* b = button.get();
  auto* lock = b && b->gameObject() ? b->gameObject()->child(1) : nullptr;
  return lock ? lock->getComponent<Image>() : nullptr;
}

void makeInteractable(const Ref<Image>& arrow) {
  auto* img = arrow.get();
  if (!img || !img->gameObject()) return;
  if (auto* button = img->gameObject()->getComponent<Button>()) button->setInteractable(true);
}

}  // namespace

// Each page holds five levels: 5 open levels give page 0, 6 give page 1, and 11 or more give page
// 2. With none open the result is page 0.
int stripPageFor(int openLevels) {
  if (openLevels <= 5) return 0;
  return openLevels <= 10 ? 1 : 2;
}

void LevelSelection::publishSelf() {
  _instance.publish(*this);
  ChosenLevel::_instance.publish(*this);
}

void LevelSelection::awake() { publishSelf(); }

void LevelSelection::start() { publishSelf(); }

void LevelSelection::onEnable() {
  logInfo("LevelNo__", levelNumber);
  CheckLevelImages();
  UpdateCoinText();
  if (auto* ads = AdManager::instance.get()) ads->RunActions(AdManager::PageType::LvlSelection, levelNumber, 0);
  // The open-level count is read when the delay ends, not here.
  invoke("OpenUnlockedLevel", kOpenPageDelay, [this] { OpenUnlockedLevel(); });
}

void LevelSelection::CheckLevelImages() {
  const auto& store = prefs(*this);
  // This only hides locks; a closed level keeps the picture state it already had. The second bound
  // stops the loop at the last button if progress counts more levels than there are buttons.
  for (int i = 0; i < openLevels(store) && i < static_cast<int>(levels.size()); ++i) {
    if (auto* lock = lockPicture(levels[static_cast<std::size_t>(i)])) lock->setEnabled(false);
    logInfo("i__", i, " levelunlock ", openLevels(store));
  }
}

bool LevelSelection::showsLock(int n) const {
  if (n < 1 || n > static_cast<int>(levels.size())) return false;
  // Levels count from 1 and the vector from 0, so level 7 is levels[6].
  auto* lock = lockPicture(levels[static_cast<std::size_t>(n - 1)]);
  return lock && lock->isActiveAndEnabled();
}

void LevelSelection::UpdateCoinText() {
  if (auto* label = totalCoinText.get()) label->setText(std::to_string(coinBalance(prefs(*this))));
}

void LevelSelection::OpenUnlockedLevel() {
  const int n = openLevels(prefs(*this));
  logWarning("Levels Unlocked___", n);
  // With 7 levels open this picks page 1, and the strip moves to x = -1500.
  clickCount_ = stripPageFor(n);
  moveStrip(-static_cast<float>(moveValue * clickCount_), Ease::InCubic);
}

void LevelSelection::moveStrip(float x, Ease ease) {
  auto* strip = allLevels.get();
  auto* tweens = engine().get<TweenSystem>();
  if (!strip || !tweens) return;
  tweens->cancel(*strip);  // a new move replaces one still running
  tweens->moveLocalX(*strip, x, kStripMoveTime).setEase(ease);
}

void LevelSelection::NextClick() {
  // Page 2 is the last: from there the call returns before it touches the count or restarts the
  // tween.
  if (clickCount_ > 1) return;
  ++clickCount_;
  logInfo("currentValue__", clickCount_);
  moveStrip(-static_cast<float>(clickCount_ * moveValue), Ease::InCubic);
  makeInteractable(previousBtn);
}

void LevelSelection::PreviousClick() {
  if (clickCount_ <= 0) return;
  --clickCount_;
  moveStrip(-static_cast<float>(clickCount_ * moveValue), Ease::InCirc);
  makeInteractable(nextBtn);
}

void LevelSelection::SelectLevel(int currentLevel) {
  playSound(engine(), kClickSlot);
  levelNumber = currentLevel;
  logInfo("Level", levelNumber);
  // With 3 levels open, level 3 passes and level 4 stops here, before the banner, the loading
  // panel and the scene load.
  if (openLevels(prefs(*this)) < levelNumber) {
    logInfo("LevelLocked");
    return;
  }
  logInfo("currentlevel::", levelNumber);
  logInfo("levelNumber::", levelNumber);
  if (auto* banner = bannerAd::instance.get()) banner->showMediumBanner();
  if (auto* pages = PageHandler::_instance.get()) showObject(pages->loadingPanel, true);
  engine().scenes().loadScene("InGame");
}

void LevelSelection::update() { followSwipe(); }

// A sideways swipe or drag over the strip, or the mouse wheel, turns the page as the arrows do.
void LevelSelection::followSwipe() {
  auto* input = engine().get<InputSystem>();
  auto* strip = allLevels.get();
  // Input is tested against the strip's parent, which stays in place while the strip slides.
  auto* area = strip && strip->parent() ? strip->parent()->getComponent<RectTransform>() : nullptr;
  if (!input || !area) return;
  // The mouse wheel over the strip turns the page too: down or right for the next page.
  const Vec2 wheel = input->wheel();
  if ((wheel.x != 0 || wheel.y != 0) && area->containsScreenPoint(input->mousePosition())) {
    if (wheel.x > 0 || wheel.y < 0)
      NextClick();
    else
      PreviousClick();
  }
  for (const Touch& t : input->touches()) {
    // One finger is followed at a time; others that touch down meanwhile are ignored until it
    // lifts or is cancelled.
    if (t.phase == TouchPhase::Began && !swipeFinger_ && area->containsScreenPoint(t.position)) {
      swipeFinger_ = t.fingerId;
      swipeStart_ = t.position;
    } else if (swipeFinger_ == t.fingerId && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)) {
      // Cleared before the distance test, whose continue would otherwise leave the finger held and
      // block later swipes.
      swipeFinger_.reset();
      // Dividing by the scale turns screen pixels into canvas units: at scale 2, 300 pixels are
      // 150 units and turn the page, while 260 pixels are 130 and do not.
      const float dx = (t.position.x - swipeStart_.x) / area->screen().scale;
      if (t.phase == TouchPhase::Cancelled || std::abs(dx) < kSwipeDistance) continue;
      if (dx < 0)
        NextClick();
      else
        PreviousClick();
    }
  }
}

}  // namespace hauler
