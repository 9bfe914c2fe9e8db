/*
 * Holds posted calls until their due time, then runs them from update() in two steps, so a call
 * may post another without disturbing the loop.
 */
#include "sdk/ads/event_pump.h"

#include <algorithm>

#include "engine/core/time.h"

namespace hauler::ads {

void EventPump::post(double delaySeconds, std::function<void()> fn) {
  queue_.push_back({time().unscaledTimeExact() + delaySeconds, nextOrder_++, std::move(fn)});
}

void EventPump::update() {
  if (queue_.empty()) return;
  const double now = time().unscaledTimeExact();
  // Calls posted while these run wait for a later frame.
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->due <= now) {
      due_.push_back(std::move(*it));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
  // Earliest due time first; equal times keep posting order, so order 3 runs before order 4.
  std::sort(due_.begin(), due_.end(),
            [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (auto& p : due_) p.fn();
  due_.clear();
}

}  // namespace hauler::ads
