// Stores coins in quick frames so that it can be killed in the middle of a write.
//   hauler_coin_writer write FILE   adds one coin a frame (a frame every 2 ms) for ever, the
//                                   frame's end handing it to the store's writer thread as a
//                                   game frame does, and prints "acked N" at the end of a
//                                   frame once the balance N is on disk
//   hauler_coin_writer check FILE   prints "integrity <result> coins <N>" for the file as a
//                                   fresh start of the game finds it
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "engine/settings/settings_store.h"

namespace {

int write(const char* file) {
  hauler::SettingsStore store(file);
  if (!store.persistent()) return 1;
  for (int coins = store.getInt("totalCoins");;) {
    store.setInt("totalCoins", ++coins);
    store.endFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (store.unsavedChanges() != 0) continue;  // on its way or busy: not on disk yet
    std::printf("acked %d\n", coins);
    std::fflush(stdout);
  }
}

std::string firstText(sqlite3* db, const char* query) {
  sqlite3_stmt* s = nullptr;
  std::string out = "(none)";
  if (sqlite3_prepare_v2(db, query, -1, &s, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
  if (sqlite3_step(s) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(s, 0);
    out = text ? reinterpret_cast<const char*>(text) : "(null)";
  }
  sqlite3_finalize(s);
  return out;
}

int check(const char* file) {
  sqlite3* db = nullptr;
  // Read-write, as the game opens it: a log left by the killed writer is recovered first.
  if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::printf("integrity cannot-open coins -1\n");
    sqlite3_close(db);
    return 1;
  }
  const std::string integrity = firstText(db, "PRAGMA integrity_check");
  const std::string coins = firstText(db, "SELECT value FROM settings WHERE key = 'totalCoins'");
  sqlite3_close(db);
  std::printf("integrity %s coins %s\n", integrity.c_str(), coins.c_str());
  return integrity == "ok" ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "write") == 0) return write(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return check(argv[2]);
  std::fprintf(stderr, "usage: hauler_coin_writer write|check FILE\n");
  return 2;
}
