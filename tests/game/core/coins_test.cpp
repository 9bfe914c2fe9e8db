/*
 * Checks that coin sums clamp to the int range instead of wrapping, first as plain arithmetic and
 * then through a balance kept in an in-memory settings store.
 */
#include "game/core/coins.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/settings/settings_store.h"
#include "game/core/game_enum.h"

namespace hauler {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Coins, ArithmeticStopsAtTheEndsOfTheIntRange) {
  struct Case {
    int balance, amount, expected;
  };
  // kMax - 100 plus 250 would pass the top by 150, so it gives kMax; kMax plus kMin fits and stays
  // exact at -1.
  const Case cases[] = {
      {10, 5, 15},          {10, -15, -5},      {kMax - 100, 250, kMax}, {kMax, kMax, kMax},
      {kMin + 1, -5, kMin}, {kMin, kMin, kMin}, {kMax, kMin, -1},        {0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(saturatingAdd(c.balance, c.amount), c.expected) << c.balance << " + " << c.amount;
}

TEST(Coins, ARewardOnAFullBalanceKeepsItFullAndStored) {
  auto store = SettingsStore::inMemory();
  store->setInt(GameEnum::totalCoins, kMax - 10);
  EXPECT_EQ(changeTotalCoins(*store, 500), kMax);
  EXPECT_EQ(store->getInt(GameEnum::totalCoins), kMax);
  // Reaches 0 only if the clamped kMax was stored; from the old kMax - 10 it would give -10.
  EXPECT_EQ(changeTotalCoins(*store, -kMax), 0);
}

}  // namespace
}  // namespace hauler
