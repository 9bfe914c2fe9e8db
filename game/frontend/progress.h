#pragma once
// The player's progress as the menu reads it: coins, trucks owned and open levels. A store
// holding a broken value (a hand-edited or damaged settings file) must not break the menu,
// so each read turns what is stored into a value the pages can use, and
// warnAboutBrokenProgress names every key that needed it. Nothing here writes a repaired
// value back: the store only changes when the player earns or buys something.
#include <string>
#include <string_view>

namespace hauler {

class SettingsStore;

/// Ownership of a first launch: truck index 0 only.
inline constexpr std::string_view kFirstOwnership = "1000000000";
/// Every truck owned.
inline constexpr std::string_view kAllOwned = "1111111111";

/// "vehiclePurchased" as 10 characters of '0' and '1'. A stored string of another length or
/// with other characters keeps the '1's it has in the first ten places; truck 0 is always owned.
std::string ownedTrucks(const SettingsStore& store);
/// "levelUnlocked" held within 1 to 15 (1 when missing or not a number).
int openLevels(const SettingsStore& store);
/// "totalCoins", never below 0.
int coinBalance(const SettingsStore& store);
/// Logs one warning for each progress key whose stored value is not usable as it is.
void warnAboutBrokenProgress(const SettingsStore& store);

/// Buys truck `index` for `price` coins: the balance as stored now must cover the price.
/// Coins and ownership are written and committed together, so a purchase is never half
/// stored. False (and nothing written) when the balance is short or the truck is owned.
bool buyTruck(SettingsStore& store, int index, int price);

}  // namespace hauler
