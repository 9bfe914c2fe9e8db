#pragma once
// Analytics on this desktop: each event becomes one JSON line in the data folder
// ({"name", "level", "time", "session"}), so a run's events can be read back. Events logged
// before collection is switched on wait in memory (a bounded number) and are written when it
// is; with collection off they are dropped. The file is rotated once it would pass its size
// limit: the full file becomes "<name>.1" (replacing the previous one).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sdk/analytics/analytics_service.h"
#include "sdk/common/answer_queue.h"

namespace hauler {

class Engine;

class AnalyticsStandIn : public AnalyticsService {
 public:
  static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;
  static constexpr std::size_t kMaxWaiting = 500;
  static constexpr double kCheckLatency = 0.3;

  AnalyticsStandIn(Engine& engine, std::filesystem::path eventsFile, std::uintmax_t rotateBytes = kRotateBytes);

  void checkDependencies(std::function<void(DependencyStatus)> then) override;
  void setCollectionEnabled(bool on) override;
  void logEvent(std::string_view name) override;
  void beginFrame() override { answers_.deliverDue(); }

  const std::filesystem::path& eventsFile() const { return file_; }
  const std::string& session() const { return session_; }
  std::size_t waiting() const { return waiting_.size(); }

 private:
  enum class Collection { Undecided, On, Off };
  std::string lineFor(std::string_view name) const;
  void append(const std::string& line);

  Engine& engine_;
  AnswerQueue answers_;
  std::filesystem::path file_;
  std::uintmax_t rotateBytes_;
  std::string session_;
  Collection collection_ = Collection::Undecided;
  std::vector<std::string> waiting_;
};

/// The level number at the end of an event name ("LevelCompleted_12" gives 12), or -1.
int levelOfEvent(std::string_view name);

}  // namespace hauler
