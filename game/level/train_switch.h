#pragma once
// The level's train as the truck's train trigger sees it. The train itself (MoveTrain, with
// the world actors) derives from this and publishes itself here, so level play can start it
// without knowing how a train moves.
#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hauler {

class TrainSwitch : public Component {
 public:
  /// The train created last; the train trigger starts this one.
  static inline Instance<TrainSwitch> _instance;

  /// The train is moving.
  bool moveTrain = false;
};

}  // namespace hauler
