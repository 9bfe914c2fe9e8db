#pragma once
// Names of the settings-store keys that hold the player's progress. Every other key is
// written as a literal where it is used.
#include <string_view>

#include "engine/core/component.h"

namespace hauler {

class GameEnum : public Component {
 public:
  /// int, the coin balance.
  static constexpr std::string_view totalCoins = "totalCoins";
  /// string of 10 characters; character i is '1' when truck index i is owned.
  static constexpr std::string_view vehiclePurchased = "vehiclePurchased";
  /// int 1..15, the number of open levels.
  static constexpr std::string_view levelUnlocked = "levelUnlocked";
  /// "true" / "false", the garage's share action was used.
  static constexpr std::string_view isShareDone = "isShareDone";
};

/// Highest level number; "levelUnlocked" never grows past it.
inline constexpr int kLevelCount = 15;
/// Number of trucks in the garage.
inline constexpr int kTruckCount = 10;

}  // namespace hauler
