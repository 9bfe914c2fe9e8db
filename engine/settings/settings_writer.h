#pragma once
// Writes the settings store's committed rows to its database on a thread of its own, so a
// frame that changed a setting hands the rows over and goes on without waiting for the disk.
// Rows queued while a write is under way go in the next transaction together; a failed
// write keeps its rows for the next try. Only the settings store uses this class.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/settings/setting_value.h"

namespace hauler {

class SettingsDatabase;

class SettingsWriter {
 public:
  /// What became of the writes since the last call to takeOutcome.
  struct Outcome {
    bool failed = false;      ///< a write failed and its rows wait for the next try
    std::string error;        ///< the first such failure's message
    bool failingNow = false;  ///< the latest write failed
  };

  explicit SettingsWriter(SettingsDatabase& database);
  /// Tries once more whatever is queued and flushed, then stops the thread.
  ~SettingsWriter();
  SettingsWriter(const SettingsWriter&) = delete;
  SettingsWriter& operator=(const SettingsWriter&) = delete;

  /// Queues one row; a key queued again before it is written keeps only its newest value.
  void queue(std::string_view key, const SettingValue& value);
  /// Starts writing what is queued (also rows kept from a failed try).
  void flush();
  /// Starts writing what is queued and blocks until it has been tried once.
  void wait();
  /// Rows queued or being written that are not on disk yet.
  std::size_t unsaved() const;
  /// Keys of those rows, for the report of what is lost at exit.
  std::vector<std::string> unsavedKeys() const;
  /// How long the next writes wait for another process's lock.
  void setBusyWait(int milliseconds);
  Outcome takeOutcome();

 private:
  using Rows = std::vector<std::pair<std::string, SettingValue>>;
  void run();
  /// Writes `rows` in one transaction; returns the error message, empty on success.
  std::string write(const Rows& rows);
  static void merge(Rows& into, std::string_view key, const SettingValue& value);

  SettingsDatabase& database_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  Rows queued_, writing_;
  bool go_ = false;  // a flush asked for a write
  bool stop_ = false;
  bool failing_ = false;  // the last write failed
  int busyWait_ = -1;     // to set before the next write; -1 when unchanged
  Outcome outcome_;
  std::thread thread_;
};

}  // namespace hauler
