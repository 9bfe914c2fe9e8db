#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/log.h"

namespace hauler {
namespace {

void initCurlOnce() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) logError("network: libcurl could not be initialised");
}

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

struct Transfer {
  std::shared_ptr<HttpRequest> request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::size_t maxBytes = 0;
  bool posting = false;
  bool overCap = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers;
  std::vector<std::shared_ptr<HttpRequest>> refused;  // finished at the next pump

  static std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Counted here rather than left to libcurl: its file-size limit does not stop a chunked body.
    if (t.request->body_.size() + n > t.maxBytes) {
      t.overCap = true;
      return 0;
    }
    t.request->body_.append(data, n);
    return n;
  }

  static bool configure(Transfer& t, const HttpLimits& limits) {
    CURL* e = t.easy;
    bool ok = curl_easy_setopt(e, CURLOPT_URL, t.request->url_.c_str()) == CURLE_OK;
#if LIBCURL_VERSION_NUM >= 0x075500
    ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
#else
    ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS) == CURLE_OK;
#endif
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Hauler/0.1");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::receive);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    return ok;
  }

  static bool configureUpload(Transfer& t, const Upload& upload) {
    CURL* e = t.easy;
    const std::string type = "Content-Type: " + upload.contentType;
    t.headers = curl_slist_append(nullptr, type.c_str());
    // No "Expect: 100-continue" pause before a small body.
    if (t.headers) t.headers = curl_slist_append(t.headers, "Expect:");
    bool ok = t.headers != nullptr;
    ok = ok && curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers) == CURLE_OK;
    ok =
        ok && curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(upload.body.size())) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, upload.body.c_str()) == CURLE_OK;
    // Followed redirects post again rather than turn into a GET whose 200 would be taken
    // for the server's acceptance.
    ok = ok && curl_easy_setopt(e, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL)) == CURLE_OK;
    return ok;
  }

  static std::string describeFailure(const Transfer& t, CURLcode code) {
    const std::string& url = t.request->url_;
    if (t.overCap) return "the body from " + url + " is over " + std::to_string(t.maxBytes) + " bytes";
    if (code == CURLE_FILESIZE_EXCEEDED)
      return "the body from " + url + " is over " + std::to_string(t.maxBytes) + " bytes";
    if (code != CURLE_OK) {
      const std::string detail = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
      return (t.posting ? "could not post to " : "could not download ") + url + ": " + detail;
    }
    if (t.request->status_ < 200 || t.request->status_ > 299)
      return "HTTP " + std::to_string(t.request->status_) + " from " + url;
    return {};
  }

  void finish(Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.request->status_ = status;
    t.request->error_ = describeFailure(t, code);
    if (!t.request->error_.empty()) t.request->body_.clear();
    t.request->done_ = true;
  }

  void remove(std::unique_ptr<Transfer>& t) {
    curl_multi_remove_handle(multi, t->easy);
    release(*t);
    t.reset();
  }

  static void release(Transfer& t) {
    if (t.easy) curl_easy_cleanup(t.easy);
    if (t.headers) curl_slist_free_all(t.headers);
    t.easy = nullptr;
    t.headers = nullptr;
  }

  void collectFinished() {
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      if (!t) continue;
      finish(*t, msg->data.result);
      for (auto& owned : transfers)
        if (owned.get() == t) remove(owned);
    }
  }

  void dropAbandoned() {
    for (auto& t : transfers)
      if (t && t->request.use_count() == 1) remove(t);
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  initCurlOnce();
  impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  for (auto& t : impl_->transfers)
    if (t) impl_->remove(t);
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

std::shared_ptr<const HttpRequest> HttpClient::get(const std::string& url, const HttpLimits& limits) {
  return start(url, limits, nullptr);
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

std::shared_ptr<const HttpRequest> HttpClient::start(const std::string& url, const HttpLimits& limits,
                                                     const Upload* upload) {
  auto request = std::make_shared<HttpRequest>();
  request->url_ = url;
  if (!hasWebScheme(url)) {
    request->error_ = "refused to " + std::string(upload ? "post to" : "download") + " '" + url +
                      "': only http and https addresses are used";
    impl_->refused.push_back(request);
    return request;
  }
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->maxBytes = limits.maxBytes;
  t->posting = upload != nullptr;
  t->easy = curl_easy_init();
  if (!t->easy || !impl_->multi || !Impl::configure(*t, limits) || (upload && !Impl::configureUpload(*t, *upload)) ||
      curl_multi_add_handle(impl_->multi, t->easy) != CURLM_OK) {
    Impl::release(*t);
    request->error_ = "could not start the transfer to " + url;
    impl_->refused.push_back(request);
    return request;
  }
  impl_->transfers.push_back(std::move(t));
  return request;
}

void HttpClient::pump() {
  for (auto& r : impl_->refused) r->done_ = true;
  impl_->refused.clear();
  if (impl_->transfers.empty()) return;
  impl_->dropAbandoned();
  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  impl_->collectFinished();
  std::erase_if(impl_->transfers, [](const std::unique_ptr<Transfer>& t) { return !t; });
}

std::size_t HttpClient::activeTransfers() const { return impl_->transfers.size(); }

}  // namespace hauler
