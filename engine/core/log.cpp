/*
 * Sends each message to stderr, the log file and the listeners, in that order, and turns numbers
 * into text for it. Only stderr filters by level.
 */
#include "engine/core/log.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace hauler {

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

Log& Log::get() {
  static Log log;
  return log;
}

Log::~Log() { closeFile(); }

void Log::write(LogLevel level, std::string_view message) {
  if (toStderr_ && level >= stderrLevel_)
    std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(message.size()), message.data());
  if (file_) {
    std::fprintf(file_, "[%s] %.*s\n", logLevelName(level), static_cast<int>(message.size()), message.data());
    // Flushed per line, so what was logged stays in the file if the process then crashes.
    std::fflush(file_);
  }
  // Copy: a listener may remove itself.
  const auto listeners = listeners_;
  for (auto& [id, l] : listeners) l(level, message);
}

bool Log::openFile(const std::string& path) {
  // Closing first means a failed open leaves no log file in use, not the previous one.
  closeFile();
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) {
    std::fprintf(stderr, "[error] cannot open log file %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

void Log::closeFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

int Log::addListener(Listener l) {
  listeners_.emplace_back(nextId_, std::move(l));
  return nextId_++;
}

void Log::removeListener(int id) {
  std::erase_if(listeners_, [&](auto& p) { return p.first == id; });
}

std::string toText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Seven significant digits hide float noise: 0.1f widened to double prints as 0.1. From 10000000
  // up the form becomes exponential, as in 1e+07.
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

std::string toText(float v) { return toText(static_cast<double>(v)); }

}  // namespace hauler
