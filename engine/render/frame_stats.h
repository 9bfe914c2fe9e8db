#pragma once
// Frame times of a run, for the frame-time overlay and the end-of-run report (median and
// 99th percentile). Keeps the most recent `capacity` samples; recording allocates nothing.
#include <cstddef>
#include <vector>

namespace hauler {

class FrameStats {
 public:
  explicit FrameStats(std::size_t capacity = 60 * 60 * 10);

  void add(double seconds);
  void clear();
  std::size_t count() const { return count_; }
  double last() const { return last_; }
  /// Value below which `fraction` (0 to 1) of the recorded frames lie; 0 when empty.
  double percentile(double fraction) const;
  double median() const { return percentile(0.5); }
  double mean() const;
  double max() const;
  /// The i-th of the recorded samples, oldest first (i < count()).
  double recent(std::size_t i) const;

 private:
  std::vector<double> samples_;
  mutable std::vector<double> scratch_;
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  double last_ = 0;
};

}  // namespace hauler
