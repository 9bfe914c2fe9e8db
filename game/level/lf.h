#pragma once
// A failure sensor on a body whose contact with the ground ends the attempt. The first
// contact with an object tagged "Ground" opens the continue offer when a save point was
// collected, otherwise the level fail page. A body that falls below `fallLimit` (through a
// gap in the world) fails the same way, so a fall never leaves the attempt hanging. All
// sensors share one flag, so only the first failure counts until the continue re-arms them.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "game/core/run_value.h"

namespace hauler {

class LF : public Component {
 public:
  /// The sensor created last.
  static inline Instance<LF> _instance;
  /// A failure has been taken in this attempt.
  static inline RunValue<bool> isCollided{false};

  /// Scene data: world height under which the body counts as fallen out of the world.
  float fallLimit = -20.0f;

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  /// Ends the attempt unless it already ended; `cause` goes into the log line.
  void fail(std::string_view cause);
};

}  // namespace hauler
