#include "engine/settings/settings_database.h"

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/log.h"

namespace hauler {
namespace {

// Values of the type column.
constexpr int kIntType = 1;
constexpr int kStringType = 2;

std::string_view columnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string_view();
}

/// False when the file has bytes that do not start like a database. Checked before SQLite
/// opens it, because SQLite would then treat a -wal file beside it as its own and delete
/// it on close, and that log is kept with the broken file for anyone who wants to look.
bool looksLikeDatabase(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) == 0) return true;
  static constexpr char kHeader[] = "SQLite format 3";  // with its final NUL: 16 bytes
  char head[sizeof kHeader] = {};
  std::ifstream in(file, std::ios::binary);
  in.read(head, sizeof head);
  return in && std::memcmp(head, kHeader, sizeof kHeader) == 0;
}

/// The path in the form a "file:" URI takes: characters that mean something there escaped.
std::string uriPath(const std::filesystem::path& file) {
  const std::string path = std::filesystem::absolute(file).string();
  std::string out;
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      out += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void SettingsDatabase::StatementDeleter::operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }
void SettingsDatabase::ConnectionDeleter::operator()(sqlite3* db) const noexcept { sqlite3_close(db); }

SettingsDatabase::SettingsDatabase(const std::filesystem::path& file, Access access) : fileName_(file.string()) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec))
    throw SettingsDatabaseError(concat("settings file ", fileName_, " is not a file"), true);
  if (!looksLikeDatabase(file))
    throw SettingsDatabaseError(concat("settings file ", fileName_, " is not a database"), true);
  if (access == Access::ReadOnly) {
    openForReading(file);
    return;
  }
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(fileName_.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  db_.reset(raw);  // a handle comes back even on failure and must be closed
  if (rc != SQLITE_OK) fail("cannot open");
  // Another process holding the file (a crashed copy's log being recovered) may delay the
  // open a little; writes later never wait (setBusyWait).
  sqlite3_busy_timeout(db_.get(), 500);
  checkWholeFile();
  {
    Statement mode = prepare("PRAGMA journal_mode=WAL");
    if (sqlite3_step(mode.get()) != SQLITE_ROW) fail("cannot switch to write-ahead logging");
    if (columnText(mode.get(), 0) != "wal")
      logWarning("settings file ", fileName_, " cannot use write-ahead logging; using journal mode ",
                 columnText(mode.get(), 0));
  }
  // FULL: a committed frame is on disk, not only in the system's cache.
  execute("PRAGMA synchronous=FULL");
  prepareTable();
  begin_ = prepare("BEGIN IMMEDIATE");
  put_ = prepare("INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)");
  commit_ = prepare("COMMIT");
  rollback_ = prepare("ROLLBACK");
  sqlite3_busy_timeout(db_.get(), 0);
}

void SettingsDatabase::openForReading(const std::filesystem::path& file) {
  std::error_code ec;
  const auto log = std::filesystem::path(fileName_ + "-wal");
  const bool logHoldsCommits = std::filesystem::exists(log, ec) && std::filesystem::file_size(log, ec) > 0;
  // With no log to replay the file alone holds every value, and read as unchanging it needs
  // none of the lock files that a full disk or a read-only folder would refuse.
  const std::string name = logHoldsCommits ? fileName_ : "file:" + uriPath(file) + "?immutable=1";
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK) fail("cannot open for reading");
  checkWholeFile();
}

void SettingsDatabase::checkWholeFile() {
  // Garbage bytes are only noticed when the first page is read, so check the whole file
  // now instead of failing on some later read.
  Statement check = prepare("PRAGMA quick_check");
  std::string firstProblem;
  int step;
  while ((step = sqlite3_step(check.get())) == SQLITE_ROW)
    if (firstProblem.empty()) firstProblem = columnText(check.get(), 0);
  if (step != SQLITE_DONE) fail("cannot read");
  if (firstProblem != "ok")
    throw SettingsDatabaseError(concat("settings file ", fileName_, " is damaged: ", firstProblem), true);
}

void SettingsDatabase::prepareTable() {
  execute(
      "CREATE TABLE IF NOT EXISTS settings ("
      "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID");
  bool keyed = false;
  int columns = 0;
  {
    Statement info = prepare("SELECT name, pk FROM pragma_table_info('settings')");
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
      const std::string_view name = columnText(info.get(), 0);
      if (name == "key" || name == "type" || name == "value") ++columns;
      keyed = keyed || (name == "key" && sqlite3_column_int(info.get(), 1) == 1);
    }
  }
  if (columns != 3)
    throw SettingsDatabaseError(concat("settings file ", fileName_,
                                       " has a settings table without the columns "
                                       "key, type and value"),
                                true);
  if (keyed) return;
  // Without the key every write added a row and reads found an old one. Keep the newest
  // row of each key: rows were only ever appended.
  execute("BEGIN IMMEDIATE");
  try {
    execute("ALTER TABLE settings RENAME TO settings_unkeyed");
    execute(
        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID");
    execute(
        "INSERT OR REPLACE INTO settings (key, type, value) SELECT key, type, value FROM settings_unkeyed "
        "WHERE key IS NOT NULL AND type IS NOT NULL AND value IS NOT NULL ORDER BY rowid");
    execute("DROP TABLE settings_unkeyed");
    execute("COMMIT");
  } catch (const SettingsDatabaseError&) {
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  logWarning("settings file ", fileName_,
             ": its table had no primary key, so keys had several rows; rebuilt it with the newest row of each key");
}

void SettingsDatabase::setBusyWait(int milliseconds) { sqlite3_busy_timeout(db_.get(), milliseconds); }

SettingsDatabase::~SettingsDatabase() {
  // Statements first: a connection with live statements does not close.
  begin_.reset();
  put_.reset();
  commit_.reset();
  rollback_.reset();
}

void SettingsDatabase::forEachRow(const std::function<void(std::string_view, SettingValue)>& row) {
  Statement select = prepare("SELECT key, type, value FROM settings ORDER BY key");
  int step;
  while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = select.get();
    const std::string_view key = columnText(s, 0);
    const int type = sqlite3_column_int(s, 1);
    const int storage = sqlite3_column_type(s, 2);
    if (type == kIntType && storage == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        row(key, static_cast<int>(v));
        continue;
      }
    } else if (type == kStringType && storage == SQLITE_TEXT) {
      row(key, std::string(columnText(s, 2)));
      continue;
    }
    logWarning("settings file ", fileName_, ": ignoring key \"", key, "\", its value does not fit its type");
    unreadableKeys_.emplace_back(key);
  }
  if (step != SQLITE_DONE) fail("cannot read");
}

void SettingsDatabase::beginWrite() { stepToDone(begin_.get()); }

void SettingsDatabase::put(std::string_view key, const SettingValue& value) {
  sqlite3_stmt* s = put_.get();
  // SQLITE_STATIC: the key and text outlive the step below, so SQLite need not copy them.
  sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(s, 2, kIntType);
    sqlite3_bind_int(s, 3, *i);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_int(s, 2, kStringType);
    sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  stepToDone(s);
}

void SettingsDatabase::endWrite() { stepToDone(commit_.get()); }

void SettingsDatabase::abandonWrite() noexcept {
  if (!sqlite3_get_autocommit(db_.get())) {
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
  }
}

SettingsDatabase::Statement SettingsDatabase::prepare(std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw,
                         nullptr) != SQLITE_OK)
    fail("cannot read");
  return Statement(raw);
}

void SettingsDatabase::execute(std::string_view sql) {
  Statement s = prepare(sql);
  while (true) {
    const int step = sqlite3_step(s.get());
    if (step == SQLITE_DONE) return;
    if (step != SQLITE_ROW) fail("cannot set up");
  }
}

void SettingsDatabase::stepToDone(sqlite3_stmt* s) {
  const int step = sqlite3_step(s);
  // Read the reason before the reset, which may replace it.
  const std::string reason = step == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(db_.get()));
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (step != SQLITE_DONE)
    throw SettingsDatabaseError(concat("settings file ", fileName_, ": cannot write: ", reason), false);
}

void SettingsDatabase::fail(std::string_view what) const {
  const char* reason = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
  const int code = db_ ? sqlite3_errcode(db_.get()) & 0xff : SQLITE_NOMEM;
  const bool broken = code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT || code == SQLITE_ERROR;
  throw SettingsDatabaseError(concat("settings file ", fileName_, ": ", what, ": ", reason), broken, reason);
}

}  // namespace hauler
