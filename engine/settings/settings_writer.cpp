/*
 * Moves rows from a queue filled by callers into the database on one background thread. Callers
 * add to queued_ and raise go_; the thread swaps that list into writing_, lets go of the lock for
 * the transaction, and afterwards drops the rows or, after a failure, puts them back in the queue.
 * One mutex guards the lists and flags, and two condition variables wake the thread and the
 * callers blocked in wait().
 */
#include "engine/settings/settings_writer.h"

#include <algorithm>

#include "engine/settings/settings_database.h"

namespace hauler {

// The thread starts inside this initializer, so thread_ has to stay the last member declared:
// run() uses the mutex, flags and lists at once.
SettingsWriter::SettingsWriter(SettingsDatabase& database) : database_(database), thread_([this] { run(); }) {}

SettingsWriter::~SettingsWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    go_ = go_ || !queued_.empty();
  }
  wake_.notify_one();
  thread_.join();
}

void SettingsWriter::merge(Rows& into, std::string_view key, const SettingValue& value) {
  const auto it = std::find_if(into.begin(), into.end(), [&](const auto& row) { return row.first == key; });
  if (it != into.end())
    it->second = value;
  else
    into.emplace_back(std::string(key), value);
}

void SettingsWriter::queue(std::string_view key, const SettingValue& value) {
  std::lock_guard lock(mutex_);
  merge(queued_, key, value);
}

void SettingsWriter::flush() {
  {
    std::lock_guard lock(mutex_);
    if (queued_.empty()) return;
    go_ = true;
  }
  wake_.notify_one();
}

void SettingsWriter::wait() {
  flush();
  std::unique_lock lock(mutex_);
  // Idle: nothing asked for and nothing under way (rows of a failed try stay queued).
  done_.wait(lock, [&] { return !go_ && writing_.empty(); });
}

std::size_t SettingsWriter::unsaved() const {
  std::lock_guard lock(mutex_);
  std::size_t n = queued_.size();
  // A key is in both lists when it changed again during a write, and counts once: {a, b} being
  // written with {b, c} queued gives 2 + 1 = 3.
  for (const auto& row : writing_)
    if (std::none_of(queued_.begin(), queued_.end(), [&](const auto& q) { return q.first == row.first; })) ++n;
  return n;
}

std::vector<std::string> SettingsWriter::unsavedKeys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  for (const auto& row : writing_) keys.push_back(row.first);
  for (const auto& row : queued_)
    if (std::find(keys.begin(), keys.end(), row.first) == keys.end()) keys.push_back(row.first);
  return keys;
}

void SettingsWriter::setBusyWait(int milliseconds) {
  std::lock_guard lock(mutex_);
  busyWait_ = milliseconds;
}

SettingsWriter::Outcome SettingsWriter::takeOutcome() {
  std::lock_guard lock(mutex_);
  Outcome out = std::exchange(outcome_, Outcome{});
  // failing_ is not reset by taking the outcome, so a failure that has lasted since an earlier
  // call still shows here while failed is false.
  out.failingNow = failing_;
  return out;
}

std::string SettingsWriter::write(const Rows& rows) {
  try {
    database_.beginWrite();
    for (const auto& [key, value] : rows) database_.put(key, value);
    database_.endWrite();
  } catch (const SettingsDatabaseError& e) {
    database_.abandonWrite();
    return e.what();
  }
  return {};
}

void SettingsWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return go_ || stop_; });
    if (!go_ && stop_) return;
    if (queued_.empty()) {
      go_ = false;
      done_.notify_all();
      if (stop_) return;
      continue;
    }
    go_ = false;
    writing_.swap(queued_);
    queued_.clear();
    const int busyWait = std::exchange(busyWait_, -1);
    // The lock is off during the disk write so that queue() does not wait for it. The other
    // methods only read writing_, which is what lets write() use it unlocked.
    lock.unlock();
    if (busyWait >= 0) database_.setBusyWait(busyWait);
    const std::string error = write(writing_);
    lock.lock();
    failing_ = !error.empty();
    if (failing_) {
      // Rows queued meanwhile are newer and win; the rest wait for the next try.
      for (auto& [key, value] : writing_)
        if (std::none_of(queued_.begin(), queued_.end(), [&](const auto& q) { return q.first == key; }))
          queued_.emplace_back(std::move(key), std::move(value));
      if (!outcome_.failed) outcome_.error = error;
      outcome_.failed = true;
    }
    writing_.clear();
    done_.notify_all();
    if (stop_) return;
  }
}

}  // namespace hauler
