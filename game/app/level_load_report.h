#pragma once
// Logs how long each level took to get ready: the in-game scene's build, then its first
// frame (the driver's work for what it draws first). A window's run only; the figures show
// whether anything done before the build (a shader warm-up) moved time between the two.
#include <chrono>

#include "engine/core/subsystem.h"

namespace hauler {

class Engine;

class LevelLoadReport : public Subsystem {
 public:
  explicit LevelLoadReport(Engine& engine);
  ~LevelLoadReport() override;
  LevelLoadReport(const LevelLoadReport&) = delete;
  LevelLoadReport& operator=(const LevelLoadReport&) = delete;

  void beginFrame() override;
  void endFrame() override;

 private:
  using Clock = std::chrono::steady_clock;
  Engine& engine_;
  int loadingListener_ = 0;
  int loadedListener_ = 0;
  Clock::time_point loadBegan_{};
  Clock::time_point builtAt_{};
  bool built_ = false;
  bool drawing_ = false;
};

}  // namespace hauler
