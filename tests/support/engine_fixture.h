#pragma once
// A headless engine stepped at an exact frame time, with the static instances cleared
// before and after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/instance.h"

namespace hauler::test {

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() { InstanceRegistry::get().resetAll(); }
  ~EngineFixture() override {
    engine.reset();
    InstanceRegistry::get().resetAll();
  }
  /// Runs `n` frames of `dt` seconds.
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }
  /// Runs frames of `dt` until `seconds` of unscaled time have passed.
  void seconds(double s, double dt = 1.0 / 60.0) { frames(static_cast<int>(s / dt + 0.5), dt); }

  /// Hook journal for Recorder components; declared first so it outlives the engine.
  std::vector<std::string> journal;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

/// Records every hook it receives as "<name>.<hook>" into a shared journal.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void awake() override { log("awake"); }
  void onEnable() override { log("onEnable"); }
  void onDisable() override { log("onDisable"); }
  void start() override { log("start"); }
  void fixedUpdate() override {
    if (recordFrames) log("fixedUpdate");
  }
  void update() override {
    if (recordFrames) log("update");
  }
  void lateUpdate() override {
    if (recordFrames) log("lateUpdate");
  }
  void onDestroy() override { log("onDestroy"); }
  bool recordFrames = false;

 private:
  void log(const char* hook) { journal_.push_back(name_ + "." + hook); }
  std::vector<std::string>& journal_;
  std::string name_;
};

}  // namespace hauler::test
