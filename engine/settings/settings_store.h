#pragma once
// The game's persistent key-value settings: progress, one-time flags and counters, each
// an integer or a string under a text key. Nothing deletes a key; readers pass the
// default they assume for a missing one.
//
// Reads come from a map loaded when the store opens, so a read never touches the disk.
// Writes change the map at once; when the frame ends they are handed to the store's writer
// thread, which puts them in the database file together, in one transaction, while the next
// frames run (a frame never waits for the disk). commit() hands them over and waits until
// they are on disk; a write on disk survives the process being killed. Called from the main
// thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/subsystem.h"
#include "engine/settings/data_dir.h"
#include "engine/settings/setting_value.h"

namespace hauler {

class SettingsDatabase;
class SettingsWriter;

class SettingsStore : public Subsystem {
 public:
  /// An in-memory store: nothing reaches the disk.
  SettingsStore();
  /// Opens (creating) the database file; see open().
  explicit SettingsStore(const std::filesystem::path& file);
  /// Commits what the last frame left uncommitted, waiting a little for a busy file; what
  /// still cannot be written is reported as an error naming the keys that are lost.
  ~SettingsStore() override;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// Opens (creating) the database file and its folder. A file that cannot be opened or is
  /// corrupt is moved aside under a new name (settings.db.corrupt-<UTC time>, with a number
  /// added when that is taken; its -wal and -shm companions go with it), an error naming
  /// both paths is logged (the log also writes to stderr), and a fresh store is started.
  /// When no file can be used at all the store keeps its values in memory for this run.
  static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
  /// An in-memory store (tests, or when the data folder is unusable).
  static std::unique_ptr<SettingsStore> inMemory();

  /// The value of an integer key; `defaultValue` when the key is missing or holds a string.
  int getInt(std::string_view key, int defaultValue = 0) const;
  void setInt(std::string_view key, int value);
  /// The value of a string key; `defaultValue` when the key is missing or holds an integer.
  std::string getString(std::string_view key, std::string_view defaultValue = "") const;
  void setString(std::string_view key, std::string_view value);
  /// True when the key holds a value of either type.
  bool hasKey(std::string_view key) const;

  /// Writes the changes made since the last commit durably, in one transaction; returns
  /// when they are on disk. Does nothing when nothing changed. A failed write is logged
  /// once and retried at the next commit or frame end, with the values kept in memory
  /// meanwhile; a file another process is writing is not waited for.
  void commit();
  /// Keys changed in memory that have not reached the file yet (also those on their way).
  std::size_t unsavedChanges() const;
  /// Hands this frame's changes to the writer thread without waiting for them.
  void endFrame() override;

  /// Every key and value, for the scenario runner's `prefs` command: {"key": 3, "other":
  /// "text"}, keys sorted.
  nlohmann::json toJson() const;

  /// True when values reach a database file (false for an in-memory store, also one that
  /// a failed open fell back to).
  bool persistent() const { return database_ != nullptr; }

 private:
  struct Entry {
    SettingValue value;
    bool dirty = false;
  };
  using Map = std::map<std::string, Entry, std::less<>>;

  void openFile(const std::filesystem::path& file);
  /// Replaces the map with the file's rows; throws SettingsDatabaseError.
  void load(const std::filesystem::path& file);
  void markDirty(Map::iterator it);
  /// Reads a file that cannot be opened for writing; false when it cannot be read either.
  bool readWithoutWriting(const std::filesystem::path& file, const std::string& reason);
  /// Says so when a commit replaces a stored value that could not be read at open.
  void noteOverwrittenUnreadable();
  /// Last chance at exit: waits a little for a busy file, then reports what is lost.
  void finalCommit();
  /// Moves the changed values into the writer's queue and starts it writing.
  void handOver();
  /// Logs what the writer's latest tries came to.
  void reportWrites();
  std::vector<std::string> unsavedKeys() const;

  Map values_;
  /// Entries changed since the last commit, each once; map iterators stay valid.
  std::vector<Map::iterator> dirty_;
  std::unique_ptr<SettingsDatabase> database_;
  std::unique_ptr<SettingsWriter> writer_;  // goes before the database it writes to
  bool commitFailing_ = false;
  std::string lastCommitError_;
  /// Keys whose stored rows were skipped at open (wrong type), until something replaces them.
  std::vector<std::string> unreadable_;
};

}  // namespace hauler
