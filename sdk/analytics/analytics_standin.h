#pragma once
// Analytics on this desktop: each event becomes one JSON line in the data folder
// ({"name", "level", "time", "session", "seq"}), so a run's events can be read back; "seq"
// counts the session's events from 0, so that a collector can tell an event it already holds. Events logged
// before collection is switched on wait in memory (a bounded number) and are written when it
// is; with collection off they are dropped. The file is rotated once it would pass its size
// limit: the full file becomes "<name>.1" (replacing the previous one).
//
// With a collector, the events written are also sent in batches, one post at a time. A post
// that fails keeps its events for the next try, and only a post that was taken removes
// them, so none is lost or sent again after it was taken; the events waiting to be sent are
// bounded, the oldest going first (they are still in the file). The last event taken is
// remembered beside the file ("<name>.sent"), so what was still waiting when the game ended
// goes with the next launch's first posts.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sdk/analytics/analytics_service.h"
#include "sdk/analytics/event_collector.h"
#include "sdk/analytics/sent_marker.h"
#include "sdk/common/answer_queue.h"

namespace hauler {

class Engine;

class AnalyticsStandIn : public AnalyticsService {
 public:
  static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;
  static constexpr std::size_t kMaxWaiting = 500;
  static constexpr double kCheckLatency = 0.3;
  /// Events in one post, seconds between posts, events kept for the collector at most.
  static constexpr std::size_t kBatchSize = 50;
  static constexpr double kPostInterval = 10.0;
  static constexpr std::size_t kMaxUnsent = 2000;

  AnalyticsStandIn(Engine& engine, std::filesystem::path eventsFile, std::uintmax_t rotateBytes = kRotateBytes);

  void checkDependencies(std::function<void(DependencyStatus)> then) override;
  void setCollectionEnabled(bool on) override;
  void logEvent(std::string_view name) override;
  void beginFrame() override;

  /// Sends the events to `collector` from now on (null: the file only).
  void setCollector(std::unique_ptr<EventCollector> collector);
  /// Posts what is waiting now instead of at the next interval (nothing while a post runs).
  void flush();
  std::size_t unsent() const { return unsent_.size(); }
  /// A post is on its way and not yet answered.
  bool posting() const { return posting_; }

  const std::filesystem::path& eventsFile() const { return file_; }
  const std::string& session() const { return session_; }
  std::size_t waiting() const { return waiting_.size(); }

 private:
  enum class Collection { Undecided, On, Off };
  struct Event {
    long seq;
    std::string line;
  };
  std::string lineFor(std::string_view name, long seq) const;
  void append(Event event);
  void keepForCollector(Event event);
  void posted(long lastSent, bool accepted);
  /// Queues the events of earlier runs that the collector has not taken.
  void resumeUnsent();
  std::vector<std::filesystem::path> files() const;

  Engine& engine_;
  AnswerQueue answers_;
  std::filesystem::path file_;
  std::uintmax_t rotateBytes_;
  std::string session_;
  Collection collection_ = Collection::Undecided;
  std::vector<Event> waiting_;
  std::unique_ptr<EventCollector> collector_;
  struct Unsent {
    long order;
    SentMarker id;
    std::string line;
  };
  std::deque<Unsent> unsent_;
  std::filesystem::path markerFile_;
  bool resumed_ = false;
  long nextSeq_ = 0;
  long nextOrder_ = 0;
  bool posting_ = false;
  double nextPost_ = 0;
};

/// The level number at the end of an event name ("LevelCompleted_12" gives 12), or -1.
int levelOfEvent(std::string_view name);

}  // namespace hauler
