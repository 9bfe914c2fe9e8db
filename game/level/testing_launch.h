#pragma once
// Testing mode from the command line: the app puts this on a persistent object before the
// in-game scene loads, and the in-game controller then plays `level` with `truck`.
#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hauler {

class TestingLaunch : public Component {
 public:
  static inline Instance<TestingLaunch> _instance;

  /// 1-based level number, 1 to 15.
  int level = 1;
  /// 1-based truck number, 1 to 10.
  int truck = 1;

  void awake() override { _instance.publish(*this); }
};

}  // namespace hauler
