#pragma once
// Records every attempt at a level as a replay in the player's data folder (replays/, the last
// 20 kept). An attempt starts when the in-game scene loads and ends with its outcome
// ("complete" or "fail") or, left by home, retry or quitting, as "abandoned".
//
// It is a subsystem added after the input system: at the start of each frame it stores the
// frame time and the input events the frame applies, so a replay feeds the same frames back.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/subsystem.h"
#include "engine/runner/replay.h"

namespace hauler {

class Engine;

class AttemptRecorder : public Subsystem {
 public:
  /// The attempt's outcome once it has one: "complete" or "fail".
  using OutcomeProbe = std::function<std::optional<std::string>()>;
  /// The result line of the attempt now, for an outcome, without the wall-clock time.
  using ResultLine = std::function<std::string(const std::string& outcome)>;

  AttemptRecorder(Engine& engine, std::filesystem::path folder, OutcomeProbe outcome, ResultLine result);
  ~AttemptRecorder() override;
  AttemptRecorder(const AttemptRecorder&) = delete;
  AttemptRecorder& operator=(const AttemptRecorder&) = delete;

  void beginFrame() override;
  void endFrame() override;

  /// The running attempt is driven by the autopilot (set right after the scene loaded).
  void markAutopilot() { replay_.autopilot = true; }
  /// A script's direct action, applied before the next frame.
  void recordAction(ReplayAction action);
  /// Ends a running attempt now (the program is about to stop).
  void finish();
  /// Told the result line of each attempt as it ends.
  void setEndedListener(std::function<void(const std::string& line)> listener) { ended_ = std::move(listener); }
  /// The last replay written, empty before the first.
  const std::filesystem::path& lastFile() const { return lastFile_; }

  static constexpr int kKeptReplays = 20;

 private:
  void begin();
  void end(const std::string& outcome);
  void pruneOldReplays() const;

  Engine& engine_;
  std::filesystem::path folder_;
  OutcomeProbe outcome_;
  ResultLine result_;
  std::function<void(const std::string&)> ended_;
  int loadingListener_ = 0;
  int loadedListener_ = 0;
  bool recording_ = false;
  bool starting_ = false;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  std::uint32_t pendingActions_ = 0;
  Replay replay_;
  std::filesystem::path lastFile_;
  int sequence_ = 0;
};

}  // namespace hauler
