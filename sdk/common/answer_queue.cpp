#include "sdk/common/answer_queue.h"

#include <algorithm>

#include "engine/core/time.h"

namespace hauler {

void AnswerQueue::post(double latency, std::function<void()> answer) {
  // A zero latency still waits for the next frame: the asker has not returned yet.
  const double due = time_.unscaledTimeExact() + std::max(latency, 0.0);
  entries_.push_back({due, nextSeq_++, std::move(answer)});
}

void AnswerQueue::deliverDue() {
  const double now = time_.unscaledTimeExact();
  due_.clear();
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->due <= now) {
      due_.push_back(std::move(*it));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due_.begin(), due_.end(),
            [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& e : due_) e.answer();
  due_.clear();
}

}  // namespace hauler
