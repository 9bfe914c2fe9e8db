#pragma once
// Marks a page on which the framework's more-games tile appears: the tile opens with the page
// and closes with it. The tile itself lives in the start scene and outlasts the page.
#include "engine/core/component.h"

namespace hauler {

class MoreGamesSlot : public Component {
 public:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace hauler
