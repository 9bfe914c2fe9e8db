#pragma once
// One thread that keeps every playing stream's ring full, so the audio callback never waits
// for the disk. It wakes every few milliseconds while any stream plays and sleeps otherwise.
// The list lock is held only to add a ring or to copy the list, never while reading a file.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace hauler {

class StreamRing;

class StreamReader {
 public:
  /// How often the rings are topped up; far shorter than a ring lasts.
  static constexpr std::chrono::milliseconds kPeriod{10};

  StreamReader();
  /// Stops the thread; rings still playing stay with their voices.
  ~StreamReader();
  StreamReader(const StreamReader&) = delete;
  StreamReader& operator=(const StreamReader&) = delete;

  /// Keeps `ring` filled until its last owner elsewhere lets it go.
  void add(const std::shared_ptr<StreamRing>& ring);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::weak_ptr<StreamRing>> rings_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace hauler
