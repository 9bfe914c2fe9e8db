#pragma once
// Holder of the double-reward popup; nothing in level play opens it.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;

class DoubleRewardObj : public Component {
 public:
  static inline Instance<DoubleRewardObj> instance;

  Ref<GameObject> Popup;

  void Show(bool show);
  void DoubleRewardedVideo();

  void start() override;
};

}  // namespace hauler
