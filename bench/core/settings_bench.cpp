// Cost of the settings store on the frame: a read (from memory), a write committed and
// waited for on disk, and a frame that writes one value and ends (its writer thread takes it
// to disk). `allocs` counts our heap allocations per iteration
// (SQLite allocates with malloc, which the counter does not see).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/alloc_counter.h"
#include "engine/settings/settings_store.h"

namespace hauler {
namespace {

/// The keys a running game holds, so lookups walk a realistic map.
void fillTypicalKeys(SettingsStore& store) {
  const char* ints[] = {"totalCoins",       "levelUnlocked",    "SessionCount", "ScocialBtnType",
                        "LastShownMGIndex", "EnableFullScreen", "MyCoins"};
  const char* strings[] = {"vehiclePurchased",    "isShareDone",  "HELP",        "IsGotWelcomeGift", "IsRated",
                           "IsFBShared",          "FacebookUsed", "YoutubeUsed", "TwitterUsed",      "InstagramUsed",
                           "IsGoogleAuthenticate"};
  int i = 0;
  for (const char* k : ints) store.setInt(k, ++i);
  for (const char* k : strings) store.setString(k, "false");
  store.commit();
}

void BM_SettingsGetInt(benchmark::State& state) {
  auto store = SettingsStore::inMemory();
  fillTypicalKeys(*store);
  const long before = bench::allocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("totalCoins"));
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::allocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SettingsGetInt);

class ScratchFile {
 public:
  ScratchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hauler-settings-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
  }
  ~ScratchFile() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path file() const { return folder_ / "settings.db"; }

 private:
  std::filesystem::path folder_;
};

// One coin change a frame, ended by `finish`: a commit that waits for the disk, or the
// frame's end that hands the write to the writer thread (which batches whatever arrives while
// it waits for the disk).
void oneSetIntAFrame(benchmark::State& state, void (SettingsStore::*finish)()) {
  ScratchFile scratch;
  auto store = SettingsStore::open(scratch.file());
  fillTypicalKeys(*store);
  int coins = 0;
  const long before = bench::allocationCount();
  for (auto _ : state) {
    store->setInt("totalCoins", ++coins);
    ((*store).*finish)();
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::allocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_SettingsFrameWithOneSetIntAndCommit(benchmark::State& state) { oneSetIntAFrame(state, &SettingsStore::commit); }
BENCHMARK(BM_SettingsFrameWithOneSetIntAndCommit)->Unit(benchmark::kMicrosecond);

/// What a game frame pays.
void BM_SettingsFrameWithOneSetIntAndEndFrame(benchmark::State& state) {
  oneSetIntAFrame(state, &SettingsStore::endFrame);
}
BENCHMARK(BM_SettingsFrameWithOneSetIntAndEndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hauler
