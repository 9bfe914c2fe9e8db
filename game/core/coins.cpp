/*
 * Keeps the coin balance in the settings store and clamps each change to the int range.
 */
#include "game/core/coins.h"

#include <limits>

#include "engine/settings/settings_store.h"
#include "game/core/game_enum.h"

namespace hauler {

int saturatingAdd(int balance, int amount) {
  // Widened before adding, as int overflow is undefined: 2147483600 + 100 gives 2147483700 here
  // and returns 2147483647.
  const long long sum = static_cast<long long>(balance) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

int changeTotalCoins(SettingsStore& store, int amount) {
  const int balance = saturatingAdd(store.getInt(GameEnum::totalCoins), amount);
  store.setInt(GameEnum::totalCoins, balance);
  return balance;
}

}  // namespace hauler
