#pragma once
// The continue offer after a crash once a save point was collected. Each time it is shown it
// picks its panel: time up when the time has run out, crashed otherwise.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;

class PreLevelFail : public Component {
 public:
  static inline Instance<PreLevelFail> _instance;

  Ref<GameObject> continueBtn;
  /// Panel for a crash with time left.
  Ref<GameObject> youCrashed;
  /// Panel for a crash after the time has run out.
  Ref<GameObject> timeUp;

  void awake() override;
  void onEnable() override;
  void start() override;
};

}  // namespace hauler
