#pragma once
// The game's log: info, warning and error lines to stderr, to a log file and to listeners
// (the scenario runner prints every line with its clock). Process-wide like stderr itself.
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace hauler {

enum class LogLevel { Info, Warning, Error };

const char* logLevelName(LogLevel level);

class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  static Log& get();

  void write(LogLevel level, std::string_view message);
  void setStderr(bool on) { toStderr_ = on; }
  /// Appends to this file from now on; false (and an error on stderr) when it cannot be opened.
  bool openFile(const std::string& path);
  void closeFile();
  int addListener(Listener l);
  void removeListener(int id);
  /// Lowest level written to stderr; the file and listeners get everything.
  void setStderrLevel(LogLevel l) { stderrLevel_ = l; }

 private:
  Log() = default;
  ~Log();
  bool toStderr_ = true;
  LogLevel stderrLevel_ = LogLevel::Info;
  std::FILE* file_ = nullptr;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

/// Text of a value as the game's log and labels show it: floats without trailing zeros.
std::string toText(float v);
std::string toText(double v);
inline std::string toText(bool v) { return v ? "True" : "False"; }
inline std::string toText(std::string_view v) { return std::string(v); }
inline std::string toText(const std::string& v) { return v; }
inline std::string toText(const char* v) { return v; }
template <class T>
std::string toText(const T& v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

template <class... Args>
std::string concat(const Args&... args) {
  std::string out;
  ((out += toText(args)), ...);
  return out;
}

template <class... Args>
void logInfo(const Args&... args) {
  Log::get().write(LogLevel::Info, concat(args...));
}
template <class... Args>
void logWarning(const Args&... args) {
  Log::get().write(LogLevel::Warning, concat(args...));
}
template <class... Args>
void logError(const Args&... args) {
  Log::get().write(LogLevel::Error, concat(args...));
}

}  // namespace hauler
