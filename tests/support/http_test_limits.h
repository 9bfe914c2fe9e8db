#pragma once
// HTTP limits and a pump for tests against servers that stall on purpose: short time-outs so a
// stalled case ends in about a second, and requests pumped at the game's frame rate.
#include <chrono>
#include <memory>
#include <thread>

#include "engine/net/http_client.h"

namespace hauler::test {

/// `base` with time-outs short enough for a test: give up on a stall after a second.
inline HttpLimits shortHttpLimits(HttpLimits base, int totalTimeoutMs) {
  base.connectTimeoutMs = 1000;
  base.totalTimeoutMs = totalTimeoutMs;
  base.lowSpeedBytesPerSecond = 100;
  base.lowSpeedSeconds = 1;
  return base;
}

/// Pumps at the game's frame rate until the request ends or 10 s have passed.
inline void pumpUntilDone(HttpClient& client, const std::shared_ptr<const HttpRequest>& r) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!r->done() && std::chrono::steady_clock::now() < end) {
    client.pump();
    std::this_thread::sleep_for(std::chrono::microseconds(1000000 / 60));
  }
}

}  // namespace hauler::test
