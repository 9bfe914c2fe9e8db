#pragma once
// Coin arithmetic. A balance near the top of the int range plus a reward would wrap to a
// negative balance, so every credit and spend goes through here and stops at the range's
// ends instead.
#include <string_view>

namespace hauler {

class SettingsStore;

/// `balance + amount`, held within the int range.
int saturatingAdd(int balance, int amount);

/// Adds `amount` to "totalCoins" (a negative amount spends) in one read-modify-write;
/// returns the new balance.
int changeTotalCoins(SettingsStore& store, int amount);

}  // namespace hauler
