/*
 * Keeps settings in a map in memory and passes changes to a database through a writer. Loading
 * fills the map; setters change an entry and put it on a dirty list, which commit and endFrame
 * hand to the writer. Commit then waits for the writer, while endFrame only flushes it. When the
 * file cannot be opened normally, it is moved aside and replaced, read without a writer, or left
 * alone while the store runs from memory. The destructor commits what is still unsaved and logs
 * the keys that were lost.
 */
#include "engine/settings/settings_store.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/core/log.h"
#include "engine/settings/settings_database.h"
#include "engine/settings/settings_writer.h"

namespace hauler {
namespace {

// SQLite keeps these beside the main file; they belong to it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
  std::filesystem::path out = p;
  out += std::string(suffix);
  return out;
}

bool anyExists(const std::filesystem::path& p) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling symlink still counts as a taken name.
  if (std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return true;
  for (const char* suffix : kCompanionSuffixes)
    if (std::filesystem::exists(std::filesystem::symlink_status(withSuffix(p, suffix), ec))) return true;
  return false;
}

/// A name beside `file` that neither it nor its companions use yet.
std::filesystem::path freeCorruptName(const std::filesystem::path& file) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const auto base = withSuffix(file, concat(".corrupt-", stamp));
  auto candidate = base;
  // The first try has no number; if that name or one of its companions is taken, the next tries
  // end in "-2", "-3" and so on.
  for (int n = 2; anyExists(candidate); ++n) candidate = withSuffix(base, concat("-", n));
  return candidate;
}

/// Moves the file and its companions to a free name; the companions go first so that a
/// write-ahead log is never left behind to be replayed into the fresh file.
std::filesystem::path moveAside(const std::filesystem::path& file) {
  const auto aside = freeCorruptName(file);
  for (const char* suffix : kCompanionSuffixes) {
    const auto companion = withSuffix(file, suffix);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(companion, ec)))
      std::filesystem::rename(companion, withSuffix(aside, suffix));
  }
  // The renames use the throwing overload; openFile catches the error and falls back to memory.
  std::filesystem::rename(file, aside);
  return aside;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const std::filesystem::path& file) { openFile(file); }

SettingsStore::~SettingsStore() { finalCommit(); }

void SettingsStore::finalCommit() {
  if (unsavedChanges() == 0) return;
  // Frames never wait for another writer; the end of the run may, briefly.
  if (writer_) writer_->setBusyWait(2000);
  commit();
  // Read after the commit, so it holds only what failed to save. Without a writer the commit has
  // already emptied the dirty list, and a memory-only store reports no loss.
  const std::vector<std::string> lost = unsavedKeys();
  if (lost.empty()) return;
  std::string keys;
  for (const auto& key : lost) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
  logError("settings: ", lost.size(), " change(s) could not be saved before the game ended and are lost (", keys, ")",
           lastCommitError_.empty() ? std::string() : ": " + lastCommitError_);
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file) {
  return std::make_unique<SettingsStore>(file);
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory() { return std::make_unique<SettingsStore>(); }

void SettingsStore::openFile(const std::filesystem::path& file) {
  const std::string name = file.string();
  if (file.has_parent_path()) {
    std::error_code ec;
    // The error code is not read: if the folder is still missing, load fails to open the file and
    // that failure is reported.
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  std::string problem, reason;
  bool broken = false;
  try {
    load(file);
    return;
  } catch (const SettingsDatabaseError& e) {
    problem = e.what();
    reason = e.reason();
    broken = e.brokenFile();
  }
  // A locked or unwritable file is left alone: it may be perfectly good.
  if (!broken || !anyExists(file)) {
    // The stored values are still worth having when writing is impossible. SQLite's short reason
    // is preferred because the full message already names the file.
    if (anyExists(file) && readWithoutWriting(file, reason.empty() ? problem : reason)) return;
    logError(problem, "; settings are kept in memory for this run only");
    return;
  }
  std::filesystem::path aside;
  try {
    aside = moveAside(file);
  } catch (const std::filesystem::filesystem_error& e) {
    logError(problem, "; it could not be moved aside (", e.code().message(),
             "), so settings are kept in memory for this run only");
    return;
  }
  logError(problem, "; moved it to ", aside.string(), " and started a fresh settings file ", name);
  try {
    load(file);
  } catch (const SettingsDatabaseError& e) {
    logError(e.what(), "; settings are kept in memory for this run only");
  }
}

bool SettingsStore::readWithoutWriting(const std::filesystem::path& file, const std::string& reason) {
  try {
    SettingsDatabase database(file, SettingsDatabase::Access::ReadOnly);
    // Filled separately and moved in at the end, so an error halfway through the rows leaves
    // values_ untouched.
    Map loaded;
    database.forEachRow(
        [&](std::string_view key, SettingValue value) { loaded.emplace(std::string(key), Entry{std::move(value)}); });
    values_ = std::move(loaded);
  } catch (const SettingsDatabaseError&) {
    return false;
  }
  logError("settings file ", file.string(), " cannot be written (", reason,
           "); its values were read, but changes made in this run will not be saved");
  return true;
}

void SettingsStore::load(const std::filesystem::path& file) {
  values_.clear();
  dirty_.clear();
  // The writer was built on a reference to the database, so it has to go first.
  writer_.reset();
  database_.reset();
  // Held in a local until every row is read. If opening or reading throws, the store is left empty
  // and without a writer, which is the memory-only state openFile relies on.
  auto database = std::make_unique<SettingsDatabase>(file);
  Map loaded;
  database->forEachRow(
      [&](std::string_view key, SettingValue value) { loaded.emplace(std::string(key), Entry{std::move(value)}); });
  values_ = std::move(loaded);
  // forEachRow fills this list as it skips rows, so it is complete only after the loop above.
  unreadable_ = database->unreadableKeys();
  database_ = std::move(database);
  writer_ = std::make_unique<SettingsWriter>(*database_);
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // A value of the other type gives the default and is not converted: after setString of "12",
  // getInt returns defaultValue.
  const int* v = std::get_if<int>(&it->second.value);
  return v ? *v : defaultValue;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second.value);
  return v ? *v : std::string(defaultValue);
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::setInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Entry{value}).first;
  } else {
    // Game code may write the same value every frame; that costs no disk write.
    if (const int* old = std::get_if<int>(&it->second.value); old && *old == value) return;
    // Also reached when the key held a string; the entry then becomes an int.
    it->second.value = value;
  }
  markDirty(it);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Entry{std::string(value)}).first;
  } else if (auto* old = std::get_if<std::string>(&it->second.value)) {
    if (*old == value) return;
    old->assign(value);  // reuses the buffer
  } else {
    it->second.value.emplace<std::string>(value);
  }
  markDirty(it);
}

void SettingsStore::markDirty(Map::iterator it) {
  // The flag keeps an entry on the list once, however often it changes. The value is read at
  // hand-over, so setting 1, 2 and 3 in one frame queues only 3.
  if (it->second.dirty) return;
  it->second.dirty = true;
  // The list stores iterators, so Map's iterators must survive later inserts, and a listed entry
  // must not be erased.
  dirty_.push_back(it);
}

void SettingsStore::handOver() {
  if (!dirty_.empty() && writer_) {
    // Tests the dirty flags, so it must run before they are cleared below.
    noteOverwrittenUnreadable();
    for (const auto& it : dirty_) writer_->queue(it->first, it->second.value);
  }
  // Done without a writer too, so the list does not grow in a memory-only run. Otherwise the
  // writer now accounts for the unsaved rows.
  for (const auto& it : dirty_) it->second.dirty = false;
  dirty_.clear();
}

void SettingsStore::commit() {
  handOver();
  if (!writer_) return;
  writer_->wait();
  reportWrites();
}

void SettingsStore::endFrame() {
  handOver();
  if (!writer_) return;
  writer_->flush();  // also retries rows a failed write kept
  reportWrites();
}

void SettingsStore::reportWrites() {
  const SettingsWriter::Outcome outcome = writer_->takeOutcome();
  if (outcome.failed) {
    // Only the first of a row of failures is logged: if frames 1 to 60 fail and 61 saves
    // everything, the log gets one error and one recovery line.
    if (!commitFailing_) logError(outcome.error, "; the changes stay in memory and are retried every frame");
    commitFailing_ = true;
    lastCommitError_ = outcome.error;
  }
  // Recovery also needs an empty writer; while rows are still waiting, the failing state stays on.
  if (commitFailing_ && !outcome.failingNow && writer_->unsaved() == 0) {
    logInfo("settings saved again after earlier failures");
    commitFailing_ = false;
  }
}

std::vector<std::string> SettingsStore::unsavedKeys() const {
  std::vector<std::string> keys;
  for (const auto& it : dirty_) keys.push_back(it->first);
  // A key changed again after its older value was queued is in both places, and is listed once.
  if (writer_)
    for (std::string& key : writer_->unsavedKeys())
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
  return keys;
}

std::size_t SettingsStore::unsavedChanges() const {
  if (!writer_) return dirty_.size();
  // Counts a key in both places once: with a and b dirty and b and c in the writer, the result is
  // 3.
  std::size_t n = dirty_.size();
  for (const std::string& key : writer_->unsavedKeys())
    if (const auto it = values_.find(key); it == values_.end() || !it->second.dirty) ++n;
  return n;
}

void SettingsStore::noteOverwrittenUnreadable() {
  if (unreadable_.empty()) return;
  std::erase_if(unreadable_, [&](const std::string& key) {
    const auto it = values_.find(key);
    // A key the game has not written stays listed, so its warning can still come at a later
    // hand-over.
    if (it == values_.end() || !it->second.dirty) return false;
    logWarning("settings: key \"", key, "\" held a stored value that could not be read; it is replaced now");
    return true;
  });
}

nlohmann::json SettingsStore::toJson() const {
  nlohmann::json out = nlohmann::json::object();
  // The visit passes the int or string itself, so the JSON type matches the stored one. Before
  // C++20 a lambda cannot capture a structured binding by name, hence k.
  for (const auto& [key, entry] : values_) std::visit([&, &k = key](const auto& v) { out[k] = v; }, entry.value);
  return out;
}

}  // namespace hauler
