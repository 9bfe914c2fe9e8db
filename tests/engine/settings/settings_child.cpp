// Helper process for the crash test: adds one coin per commit forever and prints each
// value once it is committed, until it is killed (or its output pipe closes).
#include <cstdio>

#include "engine/core/log.h"
#include "engine/settings/settings_store.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <settings file>\n", argv[0]);
    return 2;
  }
  auto store = hauler::SettingsStore::open(argv[1]);
  if (!store->persistent()) return 1;
  while (true) {
    const int coins = store->getInt("totalCoins") + 1;
    store->setInt("totalCoins", coins);
    store->commit();
    if (std::printf("%d\n", coins) < 0 || std::fflush(stdout) != 0) return 0;
  }
}
