/*
 * Turns the stored progress values into usable ones, and builds both the warnings and the purchase
 * on those same reads. A warning therefore quotes the value the pages will work with, and a
 * purchase starts from it.
 */
#include "game/frontend/progress.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/settings/settings_store.h"
#include "game/core/game_enum.h"

namespace hauler {

namespace {

bool wellFormedOwnership(std::string_view s) {
  return s.size() == kAllOwned.size() && std::ranges::all_of(s, [](char c) { return c == '0' || c == '1'; });
}

}  // namespace

std::string ownedTrucks(const SettingsStore& store) {
  const std::string stored = store.getString(GameEnum::vehiclePurchased, kFirstOwnership);
  std::string owned(kFirstOwnership);
  // Starts at 1 so that place 0 keeps the '1' of kFirstOwnership. A stored "01x1" becomes
  // "1101000000": 'x' counts as not owned, and the places past its end stay '0'.
  for (std::size_t i = 1; i < owned.size() && i < stored.size(); ++i) owned[i] = stored[i] == '1' ? '1' : '0';
  return owned;
}

int openLevels(const SettingsStore& store) {
  return std::clamp(store.getInt(GameEnum::levelUnlocked, 1), 1, kLevelCount);
}

int coinBalance(const SettingsStore& store) { return std::max(store.getInt(GameEnum::totalCoins), 0); }

void warnAboutBrokenProgress(const SettingsStore& store) {
  if (store.hasKey(GameEnum::vehiclePurchased)) {
    // The fallback is 14 characters long, so it fails the check below and gets reported, where
    // kFirstOwnership would pass as good.
    const std::string s = store.getString(GameEnum::vehiclePurchased, "<not a string>");
    if (!wellFormedOwnership(s) || s[0] != '1')
      logWarning("settings: \"vehiclePurchased\" is \"", s,
                 "\", not 10 characters of 0 and 1 with truck 0 owned; using \"", ownedTrucks(store), "\"");
  }
  if (store.hasKey(GameEnum::levelUnlocked)) {
    // -1 lies outside the range, so an unreadable value is reported too. The message prints the
    // raw JSON because this number may be just the fallback.
    const int n = store.getInt(GameEnum::levelUnlocked, -1);
    if (n < 1 || n > kLevelCount)
      logWarning("settings: \"levelUnlocked\" is ", store.toJson()[std::string(GameEnum::levelUnlocked)].dump(),
                 ", outside 1 to ", kLevelCount, "; using ", openLevels(store));
  }
  if (store.hasKey(GameEnum::totalCoins)) {
    const int coins = store.getInt(GameEnum::totalCoins, -1);
    if (coins < 0)
      logWarning("settings: \"totalCoins\" is ", store.toJson()[std::string(GameEnum::totalCoins)].dump(),
                 ", not a balance of 0 or more; using 0");
  }
}

// All refusals come before the first write. With 500 coins and a price of 300, the truck's place
// turns to '1' and 200 coins remain. Index 0 is refused as already owned. The string written is
// the cleaned one, so buying also replaces a malformed entry.
bool buyTruck(SettingsStore& store, int index, int price) {
  std::string owned = ownedTrucks(store);
  if (index < 0 || index >= static_cast<int>(owned.size())) return false;
  const auto at = static_cast<std::size_t>(index);
  const int coins = coinBalance(store);
  if (coins < price || owned[at] == '1') return false;
  owned[at] = '1';
  store.setString(GameEnum::vehiclePurchased, owned);
  store.setInt(GameEnum::totalCoins, coins - price);
  store.commit();  // both values in one transaction, on disk before the page shows the truck as owned
  return true;
}

}  // namespace hauler
