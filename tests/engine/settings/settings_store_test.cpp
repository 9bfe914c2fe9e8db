/*
 * Tests the settings store from the outside: values go in through its setters, and are checked
 * through the same store, a second store on the same file, or the raw bytes on disk. Raw SQLite
 * connections play the part of another process that holds locks or of a table made by hand. Log
 * listeners count the errors and warnings, as many tests expect one line per fault. Stores are
 * often closed by a scope or as temporaries, because destruction is what commits the last changes.
 */
#include "engine/settings/settings_store.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/settings/temp_folder.h"

namespace hauler::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::SizeIs;

/// Collects the error lines written to the log while it lives.
class ErrorLog {
 public:
  ErrorLog() {
    // The listener captures `this`, so the collector has to stay at one address until its
    // destructor removes the listener. Create it just before the step under test, or earlier
    // messages are counted too.
    id_ = Log::get().addListener([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) lines.emplace_back(line);
    });
  }
  ~ErrorLog() { Log::get().removeListener(id_); }
  std::vector<std::string> lines;

 private:
  int id_;
};

/// Collects the warning lines written to the log while it lives.
class WarningLog {
 public:
  WarningLog() {
    id_ = Log::get().addListener([this](LogLevel level, std::string_view line) {
      // Keeps warnings only, so a repair that is reported as a warning can be told apart from an
      // error.
      if (level == LogLevel::Warning) lines.emplace_back(line);
    });
  }
  ~WarningLog() { Log::get().removeListener(id_); }
  std::vector<std::string> lines;

 private:
  int id_;
};

// Runs statements on a connection of its own, outside the store. A failed open returns from this
// helper only; the calling test goes on with the failure recorded.
void sql(const std::filesystem::path& file, const char* statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The message stays null on success, and sqlite3_free accepts null.
  sqlite3_free(error);
  sqlite3_close(db);
}

/// Files in `folder` whose names start with `prefix`.
std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path());
  // Directory iteration has no fixed order, so the result is sorted to be the same on each run.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SettingsStore, ReadsTypedValuesAndDefaultsInMemoryAndOnDisk) {
  TempFolder folder;
  // The folder is declared before the stores, so the file store is closed before the folder is
  // removed.
  std::unique_ptr<SettingsStore> stores[] = {SettingsStore::inMemory(), SettingsStore::open(folder / "settings.db")};
  for (auto& store : stores) {
    SCOPED_TRACE(store->persistent() ? "file" : "memory");
    // The missing keys come first: without a given default, a number reads as 0 and a text as
    // empty.
    EXPECT_FALSE(store->hasKey("totalCoins"));
    EXPECT_EQ(store->getInt("totalCoins"), 0);
    EXPECT_EQ(store->getInt("LastShownMGIndex", -1), -1);
    EXPECT_EQ(store->getString("HELP"), "");
    EXPECT_EQ(store->getString("IsRated", "false"), "false");

    store->setInt("totalCoins", 250);
    store->setString("vehiclePurchased", "1000000000");
    store->setString("empty", "");
    EXPECT_TRUE(store->hasKey("totalCoins"));
    // The default 7 differs from the stored 250, so a read that wrongly fell back would show up.
    EXPECT_EQ(store->getInt("totalCoins", 7), 250);
    EXPECT_EQ(store->getString("vehiclePurchased", "x"), "1000000000");
    // An empty string is a stored value, not a missing key.
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getString("empty", "default"), "");

    // A read with the wrong type gives the reader's default.
    EXPECT_EQ(store->getInt("vehiclePurchased", 5), 5);
    // The text "1000000000" looks like a number, yet it is not converted, and neither is the
    // number 250 to text.
    EXPECT_EQ(store->getString("totalCoins", "none"), "none");

    // A write of the other type replaces the value and its type.
    store->setString("totalCoins", "lots");
    EXPECT_EQ(store->getInt("totalCoins", -3), -3);
    EXPECT_EQ(store->getString("totalCoins"), "lots");
    // The key goes from number to text and back, so both directions of a type change are covered.
    store->setInt("totalCoins", 9);
    EXPECT_EQ(store->getInt("totalCoins"), 9);
    store->commit();
  }
}

TEST(SettingsStore, ValuesAndTypesSurviveReopening) {
  TempFolder folder;
  const auto file = folder / "nested" / "settings.db";  // the folder is created too
  // A quote and SQL text inside the key would break any statement built by joining strings.
  const std::string awkwardKey = "'); DROP TABLE settings; --";
  const std::string awkwardText = std::string("quote \" nul \0 end \xc3\xa9", 18);
  {
    auto store = SettingsStore::open(file);
    ASSERT_TRUE(store->persistent());
    store->setInt("min", INT_MIN);
    store->setInt("max", INT_MAX);
    store->setInt("zero", 0);
    store->setString("flag", "true");
    store->setString(awkwardKey, awkwardText);
    store->commit();
    // Two writes of different types to one key before the next commit: only the later one, the
    // text, may reach the file.
    store->setInt("changedThenString", 4);
    store->setString("changedThenString", "four");
    store->setInt("uncommitted", 12);  // the destructor commits what the last frame left
  }
  // The first store was destroyed at the end of the block above, so these reads come from the file
  // and not from its memory.
  auto store = SettingsStore::open(file);
  EXPECT_EQ(store->getInt("min"), INT_MIN);
  EXPECT_EQ(store->getInt("max"), INT_MAX);
  EXPECT_TRUE(store->hasKey("zero"));
  // The default is 1, so a stored zero cannot be mistaken for a missing key.
  EXPECT_EQ(store->getInt("zero", 1), 0);
  EXPECT_EQ(store->getString("flag"), "true");
  EXPECT_EQ(store->getString(awkwardKey), awkwardText);
  EXPECT_EQ(store->getString("changedThenString"), "four");
  EXPECT_EQ(store->getInt("changedThenString", -1), -1);
  EXPECT_EQ(store->getInt("uncommitted"), 12);
}

TEST(SettingsStore, WritesLeaveWithTheFrameAndReachTheFileOffIt) {
  TempFolder folder;
  const auto file = folder / "settings.db";
  Engine engine;
  // The engine runs this store as a subsystem, so the test never calls commit itself; ending a
  // frame has to do it.
  auto& store = engine.addSubsystem<SettingsStore>(file);

  store.setInt("totalCoins", 40);
  store.setString("HELP", "true");
  // A temporary second store looks at the file while the first one still holds its changes in
  // memory.
  EXPECT_FALSE(SettingsStore::open(file)->hasKey("totalCoins")) << "written before the frame ended";
  // Two different keys were written, so two changes are waiting.
  EXPECT_EQ(store.unsavedChanges(), 2u);

  engine.frame(1.0 / 60.0);  // hands both to the writer thread without waiting for the disk
  // Polls up to 5000 times with a 1 ms sleep, so a slow disk gets about five seconds while a fast
  // one ends the loop early.
  for (int i = 0; i < 5000 && store.unsavedChanges() != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(store.unsavedChanges(), 0u) << "still not on disk after five seconds";
  auto other = SettingsStore::open(file);  // a second connection sees the written frame
  EXPECT_EQ(other->getInt("totalCoins"), 40);
  EXPECT_EQ(other->getString("HELP"), "true");
}

TEST(SettingsStore, ToJsonListsEveryKeySortedWithItsType) {
  auto store = SettingsStore::inMemory();
  // An empty store gives an empty object, not a JSON null.
  EXPECT_EQ(store->toJson(), nlohmann::json::object());
  store->setString("vehiclePurchased", "1100000000");
  store->setInt("totalCoins", 3);
  store->setInt("levelUnlocked", 2);
  // The keys were written in the reverse of this order, so the sorting is really tested. Numbers
  // stay bare and texts stay quoted, even when the text is all digits.
  EXPECT_EQ(store->toJson().dump(), R"({"levelUnlocked":2,"totalCoins":3,"vehiclePurchased":"1100000000"})");
}

/// A file full of rows whose middle pages are then overwritten: SQLite opens it happily,
/// only a check of the whole file finds the damage.
void writeDamagedDatabase(const std::filesystem::path& file) {
  {
    auto store = SettingsStore::open(file);
    // 400 values of 100 characters are 40,000 bytes before keys and overhead, enough to spread the
    // table over many pages.
    for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
  }
  // Read only after the block above has closed the store, so that its rows have been saved.
  std::string bytes = readBytes(file);
  // Makes sure the range overwritten below lies inside the file, with more of the file after it.
  ASSERT_GT(bytes.size(), 16384u);
  // Replaces 4096 bytes and leaves the first 8192 alone, so the header still looks valid. The
  // bytes follow a pattern: 8192 * 7 cut to one byte is 0, the next is 7, then 14.
  for (std::size_t i = 8192; i < 12288; ++i) bytes[i] = static_cast<char>(i * 7);
  writeBytes(file, bytes);
}

// One way to spoil the settings path. `make` is a plain function pointer, so the lambdas given for
// it below must not capture anything.
struct BrokenFile {
  const char* name;
  void (*make)(const std::filesystem::path& file);
};

// Each broken file runs through the same test body, so a new kind of damage needs only another
// entry in the list of cases.
class SettingsStoreBrokenFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(SettingsStoreBrokenFile, IsMovedAsideAndAFreshStoreStarted) {
  TempFolder folder;
  const auto file = folder / "settings.db";
  GetParam().make(file);
  // One case puts a folder at the path. That has no bytes to read, so only its move is checked,
  // not its content.
  const bool isFile = std::filesystem::is_regular_file(file);
  const std::string original = isFile ? readBytes(file) : "";

  ErrorLog errors;
  {
    auto store = SettingsStore::open(file);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->toJson(), nlohmann::json::object());
    // Written without a commit: the value must reach the fresh file when the block closes the
    // store.
    store->setInt("totalCoins", 5);
  }
  const auto aside = filesStartingWith(folder.path(), "settings.db.corrupt-");
  ASSERT_THAT(aside, SizeIs(1));
  if (isFile) {
    // The copy set aside must match the damaged file byte for byte, so nothing in it is lost or
    // repaired on the way.
    EXPECT_EQ(readBytes(aside[0]), original);
  }
  ASSERT_THAT(errors.lines, SizeIs(1));
  // The single error has to name both the settings file and the place its old content went.
  EXPECT_THAT(errors.lines[0], AllOf(HasSubstr(file.string()), HasSubstr(aside[0].string())));
  EXPECT_EQ(SettingsStore::open(file)->getInt("totalCoins"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreBrokenFile,
    ::testing::Values(BrokenFile{"GarbageBytes",
                                 [](const auto& f) { writeBytes(f, std::string(3000, '\x5a') + "not a database"); }},
                      BrokenFile{"DamagedPages", [](const auto& f) { writeDamagedDatabase(f); }},
                      BrokenFile{"FolderInItsPlace", [](const auto& f) { std::filesystem::create_directory(f); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStore, RepeatedCorruptionNeverOverwritesAnEarlierCopy) {
  TempFolder folder;
  const auto file = folder / "settings.db";
  const std::string garbage[] = {std::string(2000, 'A'), std::string(2000, 'B'), std::string(2000, 'C')};
  for (const auto& bytes : garbage) {
    writeBytes(file, bytes);
    // A log left beside the file belongs to the old content. It has to be moved aside as well, or
    // it would sit next to the fresh database.
    writeBytes(folder / "settings.db-wal", "stale log of " + bytes.substr(0, 1));
    // The returned store is a temporary that closes at once, so the next round can overwrite the
    // file.
    SettingsStore::open(file);
  }
  // All within the same second, most likely: each copy still gets its own name.
  const auto aside = filesStartingWith(folder.path(), "settings.db.corrupt-");
  std::vector<std::string> mains, logs;
  // Sorts the copies by kind: names ending in "-wal" are logs, the others are main files.
  for (const auto& p : aside) (p.string().ends_with("-wal") ? logs : mains).push_back(readBytes(p));
  // Compared by content, since the order of the names need not be the order in which the copies
  // were made.
  std::sort(mains.begin(), mains.end());
  EXPECT_THAT(mains, ::testing::ElementsAre(garbage[0], garbage[1], garbage[2]));
  EXPECT_THAT(logs, ::testing::UnorderedElementsAre("stale log of A", "stale log of B", "stale log of C"));
}

TEST(SettingsStore, FailedCommitIsLoggedOnceAndRetriedUntilItSucceeds) {
  TempFolder folder;
  const auto file = folder / "settings.db";
  auto store = SettingsStore::open(file);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);  // holds the write lock

  ErrorLog errors;
  store->setInt("totalCoins", 10);
  store->commit();
  store->setString("HELP", "true");
  store->commit();
  // Both commits fail on the same lock, but only the first is logged; otherwise a long lock could
  // fill the log with one line per frame.
  EXPECT_THAT(errors.lines, SizeIs(1));
  // A failed commit does not roll back the value in memory, so the game still reads 10.
  EXPECT_EQ(store->getInt("totalCoins"), 10);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // No setter is called after the lock is released, so this commit can only save what the two
  // failed ones kept.
  store->commit();
  auto reopened = SettingsStore::open(file);
  EXPECT_EQ(reopened->getInt("totalCoins"), 10);
  EXPECT_EQ(reopened->getString("HELP"), "true");
}

TEST(SettingsStore, FileLockedByAnotherProcessIsLeftAloneAndMemoryUsed) {
  TempFolder folder;
  const auto file = folder / "settings.db";
  // The temporary store saves 77 as it is destroyed, which leaves a good file to protect.
  SettingsStore::open(file)->setInt("totalCoins", 77);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // In WAL mode, BEGIN EXCLUSIVE alone still lets others read; the locking mode is what shuts
  // readers out too.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
            SQLITE_OK);

  ErrorLog errors;
  EXPECT_FALSE(SettingsStore::open(file)->persistent());
  EXPECT_THAT(errors.lines, SizeIs(1));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // A locked file is not a damaged one, so it must not be moved aside.
  EXPECT_THAT(filesStartingWith(folder.path(), "settings.db.corrupt-"), ::testing::IsEmpty());
  // Once the lock is gone the old value is still there, so the run in memory left the file as it
  // was.
  EXPECT_EQ(SettingsStore::open(file)->getInt("totalCoins"), 77);
}

TEST(SettingsStore, UnusableLocationFallsBackToMemoryWithAnError) {
  TempFolder folder;
  // A plain file where a folder is needed: no folder can be created at that path, whatever rights
  // the user has.
  writeBytes(folder / "notAFolder", "x");
  ErrorLog errors;
  auto store = SettingsStore::open(folder / "notAFolder" / "settings.db");
  EXPECT_FALSE(store->persistent());
  ASSERT_THAT(errors.lines, SizeIs(1));
  EXPECT_THAT(errors.lines[0], HasSubstr("notAFolder/settings.db"));
  store->setInt("totalCoins", 1);
  // Committing without a file must be harmless and must keep the value readable.
  store->commit();
  EXPECT_EQ(store->getInt("totalCoins"), 1);
  EXPECT_EQ(readBytes(folder / "notAFolder"), "x");
}

TEST(SettingsStore, TableWithoutItsKeyIsRebuiltWithTheNewestRowOfEachKey) {
  TempFolder folder;
  const auto file = folder / "settings.db";
  // As a table made by hand would be: every write appended a row under the same key.
  sql(file,
      "CREATE TABLE settings (key TEXT, type INTEGER, value);"
      "INSERT INTO settings VALUES ('totalCoins', 1, 10), ('totalCoins', 1, 50), ('HELP', 2, 'true'),"
      "('levelUnlocked', 1, 'three');");
  // Created after the table, and before the store is opened, so that it hears the warnings of the
  // rebuild.
  WarningLog warnings;
  {
    auto store = SettingsStore::open(file);
    EXPECT_TRUE(store->persistent());
    // The rows for this key hold 10 and then 50; the one added last wins.
    EXPECT_EQ(store->getInt("totalCoins"), 50);
    EXPECT_EQ(store->getString("HELP"), "true");
    EXPECT_FALSE(store->hasKey("levelUnlocked")) << "a row of the wrong type is not read";
    store->setInt("totalCoins", 60);
    // Writing over the row that could not be read is what sets off the "replaced" warning checked
    // below.
    store->setInt("levelUnlocked", 2);
  }
  EXPECT_THAT(warnings.lines, ::testing::Contains(HasSubstr("no primary key")));
  EXPECT_THAT(warnings.lines, ::testing::Contains(AllOf(HasSubstr("\"levelUnlocked\""), HasSubstr("replaced"))));
  auto reopened = SettingsStore::open(file);
  EXPECT_EQ(reopened->getInt("totalCoins"), 60);
  EXPECT_EQ(reopened->getInt("levelUnlocked"), 2);
  // The table was repaired in place, so no copy was set aside.
  EXPECT_THAT(filesStartingWith(folder.path(), "settings.db.corrupt-"), ::testing::IsEmpty());
}

TEST(SettingsStore, ChangesStillUnsavedWhenTheGameEndsAreReportedAsLost) {
  TempFolder folder;
  const auto file = folder / "settings.db";
  auto store = SettingsStore::open(file);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);  // holds the write lock

  store->setInt("totalCoins", 10);
  store->commit();
  EXPECT_EQ(store->unsavedChanges(), 1u) << "a busy file is not waited for";
  // Starts listening only after the failed commit, so the one line expected below is the one
  // written on destruction.
  ErrorLog errors;
  // The write lock is still held here, so the last attempt to save fails and the message must name
  // the lost key.
  store.reset();
  ASSERT_THAT(errors.lines, SizeIs(1));
  EXPECT_THAT(errors.lines[0], AllOf(HasSubstr("could not be saved"), HasSubstr("\"totalCoins\"")));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST(SettingsStore, AFileThatCannotBeWrittenIsStillReadAndTheFaultNamed) {
  TempFolder folder;
  const auto file = folder / "settings.db";
  // The value has to be saved before the log's index is blocked, as there would be nothing to read
  // otherwise.
  SettingsStore::open(file)->setInt("totalCoins", 77);
  // Its log's index can be opened but nothing written to it, as on a full disk.
  std::filesystem::create_symlink("/dev/full", folder / "settings.db-shm");
  ErrorLog errors;
  {
    auto store = SettingsStore::open(file);
    // Not persistent, yet the stored 77 is still read: the fallback starts from the file's values
    // and not from an empty store.
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->getInt("totalCoins"), 77);
  }
  ASSERT_THAT(errors.lines, SizeIs(1));
  EXPECT_THAT(errors.lines[0], AllOf(HasSubstr("cannot be written"), HasSubstr("read")));
  // Failing to write is no sign of damage, so the file stays where it is.
  EXPECT_THAT(filesStartingWith(folder.path(), "settings.db.corrupt-"), ::testing::IsEmpty());
}

}  // namespace
}  // namespace hauler::test
