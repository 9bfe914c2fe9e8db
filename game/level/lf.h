#pragma once
// A failure sensor on a body whose contact with the ground ends the attempt. The first
// contact with an object tagged "Ground" opens the continue offer when a save point was
// collected, otherwise the level fail page. All sensors share one flag, so only the first
// contact counts until the continue re-arms them.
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

  void awake() override;
  void start() override;
  void onCollisionEnter(const Collision& collision) override;
};

}  // namespace hauler
