#pragma once
// An event collector on a web server: each batch is one POST of JSON lines to the collector's
// address over the engine's HTTP client. The collector took the batch when it answers with a
// 2xx status; a refused connection, a time-out, any other status or no network at all is a
// batch not taken, and the answer still comes on a later frame, never inside post().
#include <memory>
#include <string>

#include "engine/net/http_client.h"
#include "sdk/analytics/event_collector.h"

namespace hauler {

class Engine;

class HttpCollector : public EventCollector {
 public:
  static constexpr const char* kContentType = "application/x-ndjson";

  HttpCollector(Engine& engine, std::string url, HttpLimits limits = HttpLimits::post());

  void post(std::string body, Done done) override;
  void poll() override;

  const std::string& url() const { return url_; }

 private:
  Engine& engine_;
  std::string url_;
  HttpLimits limits_;
  std::shared_ptr<const HttpRequest> request_;
  Done done_;
};

}  // namespace hauler
