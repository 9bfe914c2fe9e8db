#pragma once
// The SQLite file behind the settings store: one table of (key, type, value) rows in WAL
// mode, with every statement prepared once and bound with parameters, since keys come
// from outside. Only the settings store uses this class.
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings/setting_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hauler {

/// A database failure; the message names the file and what SQLite reported.
class SettingsDatabaseError : public std::runtime_error {
 public:
  SettingsDatabaseError(const std::string& message, bool brokenFile, std::string reason = {})
      : std::runtime_error(message), brokenFile_(brokenFile), reason_(std::move(reason)) {}
  /// True when the file itself is unusable (not a database, damaged, not openable as a
  /// file), false for passing trouble such as another process holding a lock.
  bool brokenFile() const { return brokenFile_; }
  /// What SQLite reported ("disk I/O error"), when it reported something.
  const std::string& reason() const { return reason_; }

 private:
  bool brokenFile_;
  std::string reason_;
};

class SettingsDatabase {
 public:
  enum class Access { ReadWrite, ReadOnly };

  /// Opens or creates the file and checks that it is a sound settings database; throws
  /// SettingsDatabaseError when it cannot be opened, is not a database or is damaged. A
  /// settings table without its primary key (rows would pile up under one key) is rebuilt
  /// with one row per key, the newest, and a warning. ReadOnly opens an existing file for
  /// reading only, as a fallback when it cannot be written (a full disk).
  explicit SettingsDatabase(const std::filesystem::path& file, Access access = Access::ReadWrite);
  ~SettingsDatabase();
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  /// Calls `row` for every stored key. A row whose value does not match its type (the file
  /// was edited by hand) is skipped with a warning naming the key, and its key is listed in
  /// unreadableKeys().
  void forEachRow(const std::function<void(std::string_view key, SettingValue value)>& row);
  const std::vector<std::string>& unreadableKeys() const { return unreadableKeys_; }

  /// How long a write waits for another process's lock before it fails with a passing
  /// error. 0 (the default) fails at once, so a frame never stalls on a busy file.
  void setBusyWait(int milliseconds);

  /// A write transaction: beginWrite, any number of put, then endWrite, which returns once
  /// the rows are on disk. On a throw, abandonWrite undoes the unfinished transaction.
  void beginWrite();
  void put(std::string_view key, const SettingValue& value);
  void endWrite();
  void abandonWrite() noexcept;

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const noexcept;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
  struct ConnectionDeleter {
    void operator()(sqlite3* db) const noexcept;
  };

  Statement prepare(std::string_view sql);
  void execute(std::string_view sql);
  /// Runs a statement that returns no rows and resets it for the next use.
  void stepToDone(sqlite3_stmt* s);
  [[noreturn]] void fail(std::string_view what) const;
  void checkWholeFile();
  void openForReading(const std::filesystem::path& file);
  /// Creates the table, or rebuilds one that lacks its primary key.
  void prepareTable();

  std::string fileName_;
  std::unique_ptr<sqlite3, ConnectionDeleter> db_;
  Statement begin_, put_, commit_, rollback_;
  std::vector<std::string> unreadableKeys_;
};

}  // namespace hauler
