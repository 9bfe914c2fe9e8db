/*
 * Runs the thread that tops up stream rings. A pass drops expired rings, takes shared ownership of
 * the rest under the lock and refills them unlocked, then waits for the period, or for add() if no
 * ring is left.
 */
#include "engine/audio/stream_reader.h"

#include <algorithm>

#include "engine/audio/stream_ring.h"

namespace hauler {

// thread_ is declared last, so the mutex, list and flag exist before run() uses them.
StreamReader::StreamReader() : thread_([this] { run(); }) {}

StreamReader::~StreamReader() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void StreamReader::add(const std::shared_ptr<StreamRing>& ring) {
  {
    std::lock_guard lock(mutex_);
    rings_.push_back(ring);
  }
  wake_.notify_one();
}

void StreamReader::run() {
  std::vector<std::shared_ptr<StreamRing>> pass;
  std::unique_lock lock(mutex_);
  while (!stop_) {
    std::erase_if(rings_, [](const auto& r) { return r.expired(); });
    pass.clear();
    for (const auto& r : rings_)
      if (auto ring = r.lock()) pass.push_back(std::move(ring));
    lock.unlock();
    for (const auto& ring : pass) ring->refill();
    pass.clear();  // a ring whose voice moved on is closed here, off the game thread
    lock.lock();
    // With rings listed, the predicate tests only stop_, so a ring added now waits for the period
    // to end.
    if (rings_.empty())
      wake_.wait(lock, [this] { return stop_ || !rings_.empty(); });
    else
      wake_.wait_for(lock, kPeriod, [this] { return stop_; });
  }
}

}  // namespace hauler
