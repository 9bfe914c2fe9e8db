#pragma once
// Where the analytics stand-in sends its batches when a collector address is set: one POST
// of JSON lines, answered later on the main loop with whether the collector took them.
#include <functional>
#include <string>

namespace hauler {

class EventCollector {
 public:
  using Done = std::function<void(bool accepted)>;
  virtual ~EventCollector() = default;
  /// Sends `body` (events, one JSON object a line); `done` runs once, on the main loop.
  virtual void post(std::string body, Done done) = 0;
  /// Called at the start of every frame: delivers an answer that has arrived.
  virtual void poll() {}
};

}  // namespace hauler
