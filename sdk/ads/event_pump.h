#pragma once
// Delivers an ad network stand-in's answers on the main loop: each posted call runs in the
// update pass once its delay (in unscaled time: an ad keeps its own clock while the game is
// paused) has passed, never inside the call that posted it.
#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace hauler::ads {

class EventPump : public Component {
 public:
  void post(double delaySeconds, std::function<void()> fn);
  std::size_t pending() const { return queue_.size(); }
  /// Drops every call not yet delivered.
  void clear() { queue_.clear(); }

  void update() override;

 private:
  struct Pending {
    double due;
    long order;
    std::function<void()> fn;
  };
  std::vector<Pending> queue_;
  std::vector<Pending> due_;
  long nextOrder_ = 0;
};

}  // namespace hauler::ads
