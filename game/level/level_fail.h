#pragma once
// The level fail page: retry the level or go home. It says why the attempt ended: the
// countdown ran out, or the truck crashed.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"

namespace hauler {

class Text;

class LevelFail : public Component {
 public:
  static inline Instance<LevelFail> _instance;

  Ref<Text> totalCoinsText;
  /// Says what ended the attempt; optional.
  Ref<Text> reasonText;

  void UpdateCoinText();
  void RetryClick();
  void HomeBtnClick();

  void start() override;
  void onEnable() override;
};

}  // namespace hauler
