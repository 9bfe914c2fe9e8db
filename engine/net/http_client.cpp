#include "engine/net/http_client.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/curl_library.h"

namespace hauler {
namespace {

bool hasWebScheme(const std::string& url) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
  };
  return startsWithNoCase("http://") || startsWithNoCase("https://");
}

}  // namespace

struct HttpClient::Upload {
  std::string body;
  std::string contentType;
};

// One transfer, shared by the main thread (which started it and hands its result over) and
// the network thread (which drives it inside libcurl's multi handle). The body and the
// outcome stay here until the main thread copies them into the request, so nothing the game
// can read changes off the main thread.
struct Transfer {
  std::shared_ptr<HttpRequest> request;
  std::string url;
  HttpLimits limits;
  std::string uploadBody;
  std::string uploadType;
  const CurlLibrary* curl = nullptr;  // set with `easy`, on the network thread
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::size_t maxBytes = 0;
  bool posting = false;
  bool overCap = false;
  std::string body;
  BodyPreparer prepare;
  std::shared_ptr<const void> prepared;  // made on the network thread, read after the hand-over
  CURLcode result = CURLE_OK;
  long status = 0;
  char errorText[CURL_ERROR_SIZE] = {};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  // The network thread has taken the handle out of the multi handle before the last owner
  // lets go, so either thread may be the one to free it.
  ~Transfer() {
    if (easy) curl->easyCleanup(easy);
    if (headers) curl->slistFreeAll(headers);
  }
};

using TransferPtr = std::shared_ptr<Transfer>;

struct HttpClient::Impl {
  CurlLibrary curl;  // loaded by the network thread before it publishes `multi`
  std::atomic<CURLM*> multi = nullptr;
  /// Main thread: transfers started and not yet handed over or abandoned.
  std::vector<TransferPtr> transfers;
  std::vector<std::shared_ptr<HttpRequest>> refused;  // finished at the next pump

  // Between the threads, under `mutex`.
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable answered;  // a transfer joined `ended`
  std::vector<TransferPtr> toAdd;
  std::vector<TransferPtr> toCancel;
  std::vector<TransferPtr> ended;
  bool stopping = false;

  /// Network thread only: transfers inside the multi handle.
  std::vector<TransferPtr> running;
  std::vector<TransferPtr> scratch;
  std::string unavailable;  // why there is no libcurl, when there is none
  std::thread worker;

  static std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Counted here rather than left to libcurl: its file-size limit does not stop a chunked body.
    if (t.body.size() + n > t.maxBytes) {
      t.overCap = true;
      return 0;
    }
    t.body.append(data, n);
    return n;
  }

  // Network thread.
  bool configure(Transfer& t) const {
    const HttpLimits& limits = t.limits;
    const auto setopt = curl.easySetopt;
    CURL* e = t.easy;
    bool ok = setopt(e, CURLOPT_URL, t.url.c_str()) == CURLE_OK;
#if LIBCURL_VERSION_NUM >= 0x075500
    ok = ok && setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
#else
    ok = ok && setopt(e, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS) == CURLE_OK;
    ok = ok && setopt(e, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS) == CURLE_OK;
#endif
    setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
    setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    setopt(e, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    setopt(e, CURLOPT_NOSIGNAL, 1L);
    setopt(e, CURLOPT_USERAGENT, "Hauler/0.1");
    setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    setopt(e, CURLOPT_WRITEFUNCTION, &Impl::receive);
    setopt(e, CURLOPT_WRITEDATA, &t);
    setopt(e, CURLOPT_PRIVATE, &t);
    return ok;
  }
  bool configureUpload(Transfer& t) const {
    const auto setopt = curl.easySetopt;
    CURL* e = t.easy;
    const std::string type = "Content-Type: " + t.uploadType;
    t.headers = curl.slistAppend(nullptr, type.c_str());
    // No "Expect: 100-continue" pause before a small body.
    if (t.headers) t.headers = curl.slistAppend(t.headers, "Expect:");
    bool ok = t.headers != nullptr;
    ok = ok && setopt(e, CURLOPT_HTTPHEADER, t.headers) == CURLE_OK;
    ok = ok && setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.uploadBody.size())) == CURLE_OK;
    ok = ok && setopt(e, CURLOPT_COPYPOSTFIELDS, t.uploadBody.c_str()) == CURLE_OK;
    // Followed redirects post again rather than turn into a GET whose 200 would be taken
    // for the server's acceptance.
    ok = ok && setopt(e, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL)) == CURLE_OK;
    return ok;
  }

  static std::string describeFailure(const Transfer& t) {
    const CURLcode code = t.result;
    const std::string& url = t.url;
    if (t.overCap) return "the body from " + url + " is over " + std::to_string(t.maxBytes) + " bytes";
    if (code == CURLE_FILESIZE_EXCEEDED)
      return "the body from " + url + " is over " + std::to_string(t.maxBytes) + " bytes";
    if (code != CURLE_OK) {
      const std::string detail = t.errorText[0] ? t.errorText : "error " + std::to_string(code);
      return (t.posting ? "could not post to " : "could not download ") + url + ": " + detail;
    }
    if (t.status < 200 || t.status > 299) return "HTTP " + std::to_string(t.status) + " from " + url;
    return {};
  }

  // Main thread: the ended transfer's outcome becomes the request's.
  static void handOver(Transfer& t) {
    HttpRequest& r = *t.request;
    r.status_ = t.status;
    r.error_ = describeFailure(t);
    if (r.error_.empty()) {
      r.body_ = std::move(t.body);
      r.prepared_ = std::move(t.prepared);
    }
    r.done_ = true;
  }

  // Main thread: a request nobody holds any more is dropped, and its transfer stopped.
  bool dropAbandoned() {
    bool any = false;
    for (auto& t : transfers) {
      if (t->request.use_count() != 1) continue;
      toCancel.push_back(std::move(t));
      any = true;
    }
    if (any) std::erase_if(transfers, [](const TransferPtr& t) { return !t; });
    return any;
  }

  void wakeWorker() {
    wake.notify_one();
    if (CURLM* m = multi.load(std::memory_order_acquire)) curl.multiWakeup(m);
  }

  // Network thread, before the first transfer (a run that never downloads never loads it):
  // libcurl and the multi handle. Called without the lock.
  void prepare() {
    std::string error;
    CURLM* m = curl.load(error) ? curl.multiInit() : nullptr;
    if (!m && error.empty()) error = "libcurl could not start a transfer set";
    const std::lock_guard lock(mutex);
    unavailable = error;
    multi.store(m, std::memory_order_release);
  }

  // Network thread.
  void run(bool loadAtOnce) {
    bool prepared = false;
    if (loadAtOnce) {
      prepare();
      prepared = true;
    }
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stopping || !toAdd.empty() || !toCancel.empty() || !running.empty(); });
      if (stopping) break;
      if (!prepared) {
        lock.unlock();
        prepare();
        prepared = true;
        lock.lock();
      }
      takeRequests();
      if (!ended.empty()) answered.notify_all();
      lock.unlock();
      if (CURLM* m = multi.load(std::memory_order_relaxed)) {
        int still = 0;
        curl.multiPerform(m, &still);
        collectEnded();
        prepareBodies();
      }
      if (!scratch.empty()) {
        const std::lock_guard handOver(mutex);
        for (auto& t : scratch) ended.push_back(std::move(t));
        scratch.clear();
        answered.notify_all();
      }
      // Sleeps until a socket is ready, a time-out is due or the main thread adds work.
      if (!running.empty()) curl.multiPoll(multi, nullptr, 0, 1000, nullptr);
      lock.lock();
    }
  }

  // Network thread, under the lock. Additions first: a request may be dropped before the
  // network thread has seen it.
  void takeRequests() {
    for (auto& t : toAdd) {
      if (begin(*t)) {
        running.push_back(std::move(t));
        continue;
      }
      t->result = CURLE_FAILED_INIT;
      std::snprintf(t->errorText, sizeof t->errorText, "could not start the transfer%s%s",
                    unavailable.empty() ? "" : ": ", unavailable.c_str());
      ended.push_back(std::move(t));
    }
    toAdd.clear();
    for (auto& t : toCancel) {
      if (std::find(running.begin(), running.end(), t) == running.end()) continue;
      curl.multiRemoveHandle(multi, t->easy);
      std::erase(running, t);
    }
    toCancel.clear();
  }

  // Network thread: the transfer's handle, set up and in the multi handle.
  bool begin(Transfer& t) {
    CURLM* m = multi.load(std::memory_order_relaxed);
    if (!m) return false;
    t.curl = &curl;
    t.easy = curl.easyInit();
    if (!t.easy || !configure(t) || (t.posting && !configureUpload(t))) return false;
    return curl.multiAddHandle(m, t.easy) == CURLM_OK;
  }

  // Network thread: transfers libcurl has finished go to `scratch`, out of the multi handle.
  void collectEnded() {
    int queued = 0;
    while (CURLMsg* msg = curl.multiInfoRead(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl.easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      if (!t) continue;
      t->result = msg->data.result;
      if (t->result != CURLE_OK && !t->errorText[0])
        std::snprintf(t->errorText, sizeof t->errorText, "%s", curl.easyStrerror(t->result));
      curl.easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->status);
      curl.multiRemoveHandle(multi, t->easy);
      auto it = std::find_if(running.begin(), running.end(), [t](const TransferPtr& p) { return p.get() == t; });
      if (it == running.end()) continue;
      scratch.push_back(std::move(*it));
      running.erase(it);
    }
  }

  // Network thread, without the lock: the preparers of the transfers that ended well.
  void prepareBodies() {
    for (auto& t : scratch) {
      if (!t->prepare || !describeFailure(*t).empty()) continue;
      try {
        t->prepared = t->prepare(t->body);
      } catch (const std::exception&) {
        // The main thread then does the work itself.
        t->prepared.reset();
      }
      t->prepare = nullptr;
    }
  }

  void stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wakeWorker();
    if (worker.joinable()) worker.join();
    for (auto& t : running) curl.multiRemoveHandle(multi, t->easy);
    running.clear();
  }
};

HttpClient::HttpClient(LibraryLoad load) : impl_(std::make_unique<Impl>()) {
  // Transfers move on while the main thread builds and draws, so a download started in a
  // slow frame is not held back until the next frame begins.
  impl_->worker = std::thread([impl = impl_.get(), atOnce = load == LibraryLoad::AtOnce] { impl->run(atOnce); });
}

HttpClient::~HttpClient() {
  impl_->stop();
  impl_->transfers.clear();
  impl_->toAdd.clear();
  impl_->toCancel.clear();
  impl_->ended.clear();
  if (CURLM* m = impl_->multi.load()) impl_->curl.multiCleanup(m);
}

std::shared_ptr<const HttpRequest> HttpClient::get(const std::string& url, const HttpLimits& limits) {
  return start(url, limits, nullptr);
}

std::shared_ptr<const HttpRequest> HttpClient::get(const std::string& url, const HttpLimits& limits,
                                                   BodyPreparer prepare) {
  return start(url, limits, nullptr, std::move(prepare));
}

std::shared_ptr<const HttpRequest> HttpClient::post(const std::string& url, std::string body,
                                                    const std::string& contentType, const HttpLimits& limits) {
  std::string refusal;
  if (body.size() > kMaxPostBytes)
    refusal = "refused to post " + std::to_string(body.size()) + " bytes to " + url + ": over " +
              std::to_string(kMaxPostBytes) + " bytes";
  else if (contentType.find_first_of("\r\n") != std::string::npos)
    refusal = "refused to post to " + url + ": the content type is not one header line";
  if (!refusal.empty()) {
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
    request->error_ = std::move(refusal);
    impl_->refused.push_back(request);
    return request;
  }
  Upload upload{std::move(body), contentType};
  return start(url, limits, &upload);
}

std::shared_ptr<const HttpRequest> HttpClient::start(const std::string& url, const HttpLimits& limits, Upload* upload,
                                                     BodyPreparer prepare) {
  auto request = std::make_shared<HttpRequest>();
  request->url_ = url;
  if (!hasWebScheme(url)) {
    request->error_ = "refused to " + std::string(upload ? "post to" : "download") + " '" + url +
                      "': only http and https addresses are used";
    impl_->refused.push_back(request);
    return request;
  }
  auto t = std::make_shared<Transfer>();
  t->request = request;
  t->url = url;
  t->limits = limits;
  t->maxBytes = limits.maxBytes;
  t->posting = upload != nullptr;
  t->prepare = std::move(prepare);
  if (upload) {
    t->uploadBody = std::move(upload->body);
    t->uploadType = upload->contentType;
  }
  impl_->transfers.push_back(t);
  {
    std::lock_guard lock(impl_->mutex);
    impl_->toAdd.push_back(std::move(t));
  }
  impl_->wakeWorker();
  return request;
}

void HttpClient::pump() {
  for (auto& r : impl_->refused) r->done_ = true;
  impl_->refused.clear();
  if (impl_->transfers.empty()) return;
  std::vector<TransferPtr> ended;
  bool cancelled = false;
  {
    std::lock_guard lock(impl_->mutex);
    ended.swap(impl_->ended);
    cancelled = impl_->dropAbandoned();
  }
  if (cancelled) impl_->wakeWorker();
  for (auto& t : ended) {
    auto it = std::find(impl_->transfers.begin(), impl_->transfers.end(), t);
    if (it == impl_->transfers.end()) continue;  // abandoned meanwhile
    impl_->transfers.erase(it);
    Impl::handOver(*t);
  }
}

std::size_t HttpClient::activeTransfers() const { return impl_->transfers.size(); }

bool HttpClient::waitForResults(std::chrono::steady_clock::time_point until) {
  if (!impl_->refused.empty()) return true;
  std::unique_lock lock(impl_->mutex);
  return impl_->answered.wait_until(lock, until, [this] { return !impl_->ended.empty(); });
}

}  // namespace hauler
