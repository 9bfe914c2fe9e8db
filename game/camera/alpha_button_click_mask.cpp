/*
 * Looks up the picture once at start, then answers each tap from the picture's alpha at that
 * point.
 */
#include "game/camera/alpha_button_click_mask.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"

namespace hauler {

namespace {
constexpr const char* kNeedsPicture = "AlphaButtonClickMask needs a picture with a readable texture";
}

// Problems are only logged here; the component stays active and the tap test falls back to the
// whole rectangle.
void AlphaButtonClickMask::start() {
  Image* img = gameObject()->getComponent<Image>();
  _image = img ? Ref<Image>(std::static_pointer_cast<Image>(img->shared_from_this())) : Ref<Image>();
  const Sprite* sprite = img ? img->sprite().get() : nullptr;
  if (!sprite || !sprite->texture) {
    logError(kNeedsPicture);
  } else if (!sprite->texture->hasPixels()) {
    logError("the picture's pixels are not kept in memory");
    logError(kNeedsPicture);
  }
}

bool AlphaButtonClickMask::isRaycastLocationValid(Vec2 screenPos) const {
  const Image* img = _image.get();
  float alpha = 0;
  // Without pixels to test (already reported) the whole rectangle takes taps.
  if (!img || !img->alphaAtScreenPoint(screenPos, alpha)) return true;
  // The comparison is strict: alpha 0.05 lets the tap through to what lies behind, 0.5 takes it.
  return alpha > kAlphaThreshold;
}

}  // namespace hauler
