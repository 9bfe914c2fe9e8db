#pragma once
// The level fail page: retry the level or go home.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"

namespace hauler {

class Text;

class LevelFail : public Component {
 public:
  static inline Instance<LevelFail> _instance;

  Ref<Text> totalCoinsText;

  void UpdateCoinText();
  void RetryClick();
  void HomeBtnClick();

  void start() override;
};

}  // namespace hauler
