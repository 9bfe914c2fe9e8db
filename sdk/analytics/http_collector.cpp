#include "sdk/analytics/http_collector.h"

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hauler {

HttpCollector::HttpCollector(Engine& engine, std::string url, HttpLimits limits)
    : engine_(engine), url_(std::move(url)), limits_(limits) {}

void HttpCollector::post(std::string body, Done done) {
  done_ = std::move(done);
  request_.reset();
  const auto* app = engine_.get<AppServices>();
  auto* http = engine_.get<HttpClient>();
  // Without a network the batch waits; poll() says so at the next frame.
  if (!http || (app && !app->isNetworkReachable())) return;
  request_ = http->post(url_, std::move(body), kContentType, limits_);
}

void HttpCollector::poll() {
  if (!done_ || (request_ && !request_->done())) return;
  const bool accepted = request_ && request_->ok();
  if (!request_)
    logWarning("analytics: no network to reach the collector");
  else if (!accepted)
    logWarning("analytics: ", request_->error());
  request_.reset();
  // Moved out first: the answer may start the next post.
  Done done = std::move(done_);
  done_ = nullptr;
  done(accepted);
}

}  // namespace hauler
