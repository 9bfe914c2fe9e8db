/*
 * Simulates one network's loads and video playback, leaving the events to subclasses through
 * onLoadAnswer and the onEnd callback. Answers go through a pump on a persistent object, and
 * object references guard the raw pump and overlay pointers.
 */
#include "sdk/ads/stand_in_network.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "sdk/ads/event_pump.h"
#include "sdk/ads/video_overlay.h"

namespace hauler::ads {

StandInNetwork::StandInNetwork(Engine& engine, int code) : engine_(engine), code_(code) {
  GameObject& o = engine.createObject("AdNetwork" + std::to_string(code));
  engine.markPersistent(o);
  pump_ = &o.addComponent<EventPump>();
  pumpObject_ = o.ref();
}

StandInNetwork::~StandInNetwork() {
  // Nothing of ours may answer once we are gone.
  if (auto* o = pumpObject_.get()) {
    // Pending calls capture this, so they are dropped before the object goes.
    pump_->clear();
    engine_.destroy(*o);
  }
  if (auto* o = overlayObject_.get()) engine_.destroy(*o);
}

const NetworkBehaviour& StandInNetwork::behaviour() const { return AdNetworkSettings::of(engine_).of(code_); }

bool StandInNetwork::isShowing() const { return overlay_ && overlayObject_ && overlay_->isOpen(); }

VideoOverlay* StandInNetwork::overlay() const { return overlayObject_ ? overlay_ : nullptr; }

void StandInNetwork::post(double delay, std::function<void()> fn) {
  if (pumpObject_) pump_->post(delay, std::move(fn));
}

// Adds the rate to a running credit and fills when it reaches 1: at 0.5 the credit goes 0.5, 1.0,
// so every second load fills. The small tolerance absorbs rounding, as ten additions of 0.1 fall
// just short of 1.
bool StandInNetwork::nextLoadFills() {
  fillCredit_ += behaviour().fillRate;
  if (fillCredit_ < 1.0 - 1e-9) return false;
  fillCredit_ -= 1.0;
  return true;
}

void StandInNetwork::startLoad() {
  if (loading_ || ready_) return;
  loading_ = true;
  if (behaviour().failure == Failure::NeverLoads) return;  // the request is lost
  const bool fills = nextLoadFills();
  post(behaviour().loadSeconds, [this, fills] {
    // State is updated before the hook runs, so onLoadAnswer already sees the result.
    loading_ = false;
    ready_ = fills;
    onLoadAnswer(fills);
  });
}

void StandInNetwork::playVideo(std::function<void(bool finished)> onEnd) {
  if (!overlayObject_) {
    overlay_ = &VideoOverlay::create(engine_, code_);
    overlayObject_ = overlay_->gameObject()->ref();
  }
  // Posting with zero delay makes onEnd run from the pump, not inside the overlay's own callback.
  overlay_->open(behaviour().videoSeconds,
                 [this, onEnd = std::move(onEnd)](bool finished) { post(0, [onEnd, finished] { onEnd(finished); }); });
}

}  // namespace hauler::ads
