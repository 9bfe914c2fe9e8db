#pragma once
// Shows the picture of the chosen truck and level and the coin total on a panel.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;
class Text;

class GameManagerUI : public Component {
 public:
  static inline Instance<GameManagerUI> _instance;

  /// One picture per truck index.
  std::vector<Ref<GameObject>> myCarArray;
  /// Indexed by the level number itself (elements 0 to 15; 0 is never shown).
  std::vector<Ref<GameObject>> myLevelArray;
  Ref<Text> totalCoins;

  void UpdateCoinText();
  void start() override;
};

}  // namespace hauler
