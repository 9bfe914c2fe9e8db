#pragma once
// HTTP for the few files the game downloads at start (configuration documents and their
// pictures) and the batches it posts (analytics events). Transfers run inside libcurl's multi interface on a network
// thread of their own, so they move on while a frame is built or drawn; their results are handed over on the main
// thread at the start of each frame, never inside the call that started them. libcurl itself is loaded by the network
// thread (see curl_library.h), so nothing of it is on the main thread's path at launch. A waiting routine waits on a
// request with
//
//   auto request = engine().get<HttpClient>()->get(url, HttpLimits::document());
//   WaitUntil wait{[r = request.get()] { return r->done(); }};
//   co_await wait;
//
// The limits keep a bad or hostile server from holding the game: only http and https, a few
// redirects and never to another scheme, time-outs for connecting, for the whole transfer and
// for a transfer that stalls or drips, a byte cap checked while the body arrives, TLS
// certificates verified, and any status outside 2xx reported as an error with its code.
// A post keeps its method and body across a redirect, so an answer from a page that merely
// moved is never taken for the server's acceptance of what was sent.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/subsystem.h"

namespace hauler {

struct HttpLimits {
  std::size_t maxBytes = 256 * 1024;
  long connectTimeoutMs = 4000;
  long totalTimeoutMs = 20000;
  /// A transfer slower than this many bytes a second for `lowSpeedSeconds` is abandoned.
  long lowSpeedBytesPerSecond = 256;
  long lowSpeedSeconds = 5;
  long maxRedirects = 3;

  static HttpLimits document() { return {}; }
  static HttpLimits image() {
    HttpLimits l;
    l.maxBytes = 2 * 1024 * 1024;
    l.totalTimeoutMs = 30000;
    return l;
  }
  /// A post's answer is a short acknowledgement.
  static HttpLimits post() {
    HttpLimits l;
    l.maxBytes = 64 * 1024;
    l.totalTimeoutMs = 15000;
    return l;
  }
};

/// Work done on the network thread with a body that arrived whole, before the request is
/// handed over (decoding a picture), so the main thread neither does it nor waits for it. It
/// must touch nothing the main thread uses; what it returns is read with prepared().
using BodyPreparer = std::function<std::shared_ptr<const void>(std::string_view body)>;

class HttpRequest {
 public:
  /// True once the transfer has ended, well or badly.
  bool done() const { return done_; }
  /// Empty when the body arrived whole with a 2xx status; otherwise what went wrong.
  const std::string& error() const { return error_; }
  bool ok() const { return done_ && error_.empty(); }
  /// The HTTP status of the last response (0 when none came).
  long status() const { return status_; }
  const std::string& body() const { return body_; }
  const std::string& url() const { return url_; }
  /// What the request's preparer made of the body; null without one or when the transfer failed.
  const std::shared_ptr<const void>& prepared() const { return prepared_; }

 private:
  friend class HttpClient;
  std::string url_;
  std::shared_ptr<const void> prepared_;
  std::string body_;
  std::string error_;
  long status_ = 0;
  bool done_ = false;
};

class HttpClient : public Subsystem {
 public:
  /// When libcurl is loaded: with the first request (a run that never downloads never loads it),
  /// or at once, on the network thread, while the caller goes on (a launch that will download).
  enum class LibraryLoad { OnFirstRequest, AtOnce };

  explicit HttpClient(LibraryLoad load = LibraryLoad::OnFirstRequest);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a download. The request fails (at the next pump) for anything but an http or
  /// https address. Dropping every reference to a request abandons its transfer.
  std::shared_ptr<const HttpRequest> get(const std::string& url, const HttpLimits& limits = HttpLimits::document());
  /// The same, with `prepare` run on the body on the network thread.
  std::shared_ptr<const HttpRequest> get(const std::string& url, const HttpLimits& limits, BodyPreparer prepare);
  /// Starts a POST of `body` as `contentType`, under the same rules as get(). Bodies over
  /// kMaxPostBytes are refused.
  std::shared_ptr<const HttpRequest> post(const std::string& url, std::string body, const std::string& contentType,
                                          const HttpLimits& limits = HttpLimits::post());
  static constexpr std::size_t kMaxPostBytes = 1024 * 1024;

  /// Hands over the results of the transfers that ended since the last pump, and stops those
  /// nobody holds a request for any more.
  void pump();
  void beginFrame() override { pump(); }

  /// Transfers still running.
  std::size_t activeTransfers() const;

  /// Sleeps until a result waits for the next pump or until `until`, whichever comes first;
  /// true when a result waits. A main loop that sleeps between frames uses it to hand an answer
  /// over as it arrives rather than at the next frame's due time.
  bool waitForResults(std::chrono::steady_clock::time_point until);

 private:
  struct Impl;
  struct Upload;
  std::shared_ptr<const HttpRequest> start(const std::string& url, const HttpLimits& limits, Upload* upload,
                                           BodyPreparer prepare = nullptr);
  std::unique_ptr<Impl> impl_;
};

}  // namespace hauler
