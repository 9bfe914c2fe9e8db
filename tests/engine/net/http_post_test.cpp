// Posting over HTTP: the body and its type arrive whole, the server's answer is the result,
// and a server that fails, stalls or moves the page gets no more than the rules allow.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/http_client.h"
#include "tests/support/hostile_server.h"
#include "tests/support/http_test_limits.h"

namespace hauler::test {
namespace {

// Every post in these tests runs under these limits, built from the ones for a post. The five
// seconds allowed in FailingPostTest rest on them being short.
HttpLimits shortLimits() { return shortHttpLimits(HttpLimits::post(), 3000); }

using Clock = std::chrono::steady_clock;

/// What the server saw of each request: its first line, its head and its body.
struct Seen {
  std::string line, head, body;
};

// The server's handler adds to it while the test body reads it, and the two need not run on the
// same thread, so both ways in take the mutex.
class Recording {
 public:
  void add(const std::string& request, std::string body) {
    std::lock_guard lock(mutex_);
    // The line ends at the first CRLF and the head at the first blank line, so the head contains
    // the line too. If a separator is missing, find gives npos and substr takes the whole request.
    seen_.push_back(
        {request.substr(0, request.find("\r\n")), request.substr(0, request.find("\r\n\r\n")), std::move(body)});
  }
  // Returns a copy made under the lock, so a test can index it freely. A reference would go on
  // being read after the lock was let go.
  std::vector<Seen> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
};

// Two JSON objects, each ended by a newline. The tests compare the body whole, so a lost last
// newline or a body cut at the first one fails them.
const std::string kBatch = "{\"name\":\"Levelstart_1\"}\n{\"name\":\"LevelCompleted_1\"}\n";

TEST(HttpPostTest, BodyAndTypeArriveAndTheAnswerIsTheResult) {
  // Declared before the server so that it is destroyed after it: the handler holds it by
  // reference.
  Recording rec;
  HostileServer server([&](HostileServer& s, int fd, const std::string& request) {
    rec.add(request, s.readBody(fd, request));
    HostileServer::send(fd, HostileServer::response("200 OK", "", "taken"));
  });
  HttpClient client;
  auto r = client.post(server.url("/collect"), kBatch, "application/x-ndjson", shortLimits());
  EXPECT_FALSE(r->done()) << "the answer comes from the main loop, never inside post()";
  pumpUntilDone(client, r);
  EXPECT_TRUE(r->ok()) << r->error();
  EXPECT_EQ(r->body(), "taken");
  const auto seen = rec.seen();
  // An assertion that stops the test, since seen[0] is read next. It also catches a batch that was
  // posted twice.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].line, "POST /collect HTTP/1.1");
  EXPECT_NE(seen[0].head.find("Content-Type: application/x-ndjson"), std::string::npos) << seen[0].head;
  EXPECT_EQ(seen[0].body, kBatch);
}

// One way for a server to fail. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores; errorHas is a piece of the error text the client must
// give.
struct FailingCase {
  const char* name;
  HostileServer::Answer answer;
  const char* errorHas;
};

const FailingCase kFailing[] = {
    {"ServerError500",
     [](HostileServer& s, int fd, const std::string& request) {
       // The body is taken in before the answer goes out, so the case is about the 500 and not
       // about an upload that was cut short.
       s.readBody(fd, request);
       HostileServer::send(fd, HostileServer::response("500 Internal Server Error", "", "<html>down</html>"));
     },
     "HTTP 500"},
    {"TakesTheBodyAndNeverAnswers",
     [](HostileServer& s, int fd, const std::string& request) {
       s.readBody(fd, request);
       // The connection stays open and silent for longer than the test allows, so the client has
       // to give up by its own time limit.
       s.pause(fd, 20);
     },
     "could not post to"},
    {"ClosesWithoutAnswering", [](HostileServer& s, int fd, const std::string& request) { s.readBody(fd, request); },
     "could not post to"},
    {"AnswersAtOneByteASecond",
     [](HostileServer& s, int fd, const std::string& request) {
       s.readBody(fd, request);
       // Promises 100 bytes and then sends one per pause, so the whole answer would take well over
       // a minute. Bytes keep coming, so a limit on silence alone need not trip; the total time
       // has to be bounded.
       HostileServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
       while (s.keepGoing(fd) && HostileServer::send(fd, "k")) s.pause(fd, 1.0);
     },
     "could not post to"},
    {"RedirectToLocalFile",
     [](HostileServer& s, int fd, const std::string& request) {
       s.readBody(fd, request);
       // The new place is a local file. The post must end as an error, not succeed with the file's
       // text as its body.
       HostileServer::send(fd,
                           HostileServer::response("307 Temporary Redirect", "Location: file:///etc/passwd\r\n", ""));
     },
     "could not post to"},
    {"RedirectLoop",
     [](HostileServer& s, int fd, const std::string& request) {
       s.readBody(fd, request);
       // The request for /again gets this same answer, so only the client's own count of redirects
       // ends the loop. One post and three redirects make the four connections allowed below.
       HostileServer::send(fd, HostileServer::response("302 Found", "Location: /again\r\n", ""));
     },
     "could not post to"},
    {"EndlessAnswer",
     [](HostileServer& s, int fd, const std::string& request) {
       s.readBody(fd, request);
       HostileServer::send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
       // The size line is hexadecimal: 10000 is 65536 bytes, so one chunk reaches the limit named
       // in the error and the second goes over it. The closing zero-length chunk is never sent.
       const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
       // Stops when the client hangs up, and in any case after 1600 chunks, which is 100 MiB, so a
       // client without a limit fails the test and does not hang it.
       for (int i = 0; i < 1600 && s.keepGoing(fd) && HostileServer::send(fd, chunk); ++i) {
       }
     },
     "over 65536 bytes"},
};

class FailingPostTest : public ::testing::TestWithParam<FailingCase> {};

TEST_P(FailingPostTest, EndsInTimeAsAnError) {
  HostileServer server(GetParam().answer);
  HttpClient client;
  // Taken before post(), so time spent blocking inside the call counts as well.
  const auto start = Clock::now();
  auto r = client.post(server.url("/collect"), kBatch, "application/x-ndjson", shortLimits());
  pumpUntilDone(client, r);
  ASSERT_TRUE(r->done());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_NE(r->error().find(GetParam().errorHas), std::string::npos) << r->error();
  EXPECT_FALSE(r->ok());
  // A failed post must also leave the client's list of running transfers, or failures would pile
  // up there.
  EXPECT_EQ(client.activeTransfers(), 0u);
  EXPECT_LE(server.connections(), 4) << "at most 3 redirects are followed";
}

INSTANTIATE_TEST_SUITE_P(Server, FailingPostTest, ::testing::ValuesIn(kFailing),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpPostTest, ARedirectedPostIsPostedAgainNotTurnedIntoAGet) {
  for (const char* status : {"301 Moved Permanently", "302 Found", "303 See Other", "307 Temporary Redirect"}) {
    SCOPED_TRACE(status);
    // The recording, server and client are new for each status, so the count of two requests below
    // belongs to that status alone.
    Recording rec;
    HostileServer server([&](HostileServer& s, int fd, const std::string& request) {
      rec.add(request, s.readBody(fd, request));
      // The space after the path makes the match exact. Whatever else arrives gets the 200, even a
      // GET, so r->ok() alone cannot show that the batch was posted again.
      const bool moved = request.starts_with("POST /old ");
      HostileServer::send(fd, moved ? HostileServer::response(status, "Location: /new\r\n", "")
                                    : HostileServer::response("200 OK", "", "taken"));
    });
    HttpClient client;
    auto r = client.post(server.url("/old"), kBatch, "application/x-ndjson", shortLimits());
    pumpUntilDone(client, r);
    EXPECT_TRUE(r->ok()) << r->error();
    const auto seen = rec.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].line, "POST /new HTTP/1.1") << "a GET answered 200 would pass for the batch taken";
    EXPECT_EQ(seen[1].body, kBatch);
  }
}

TEST(HttpPostTest, RefusedBeforeAnythingIsSent) {
  HttpClient client;
  // The address has no server behind it. The size and type cases use it too: their errors differ
  // from "could not post to", which shows they were refused before a connection was tried.
  const std::string nobody = "http://127.0.0.1:" + std::to_string(freeLoopbackPort()) + "/collect";
  struct Case {
    std::string url;
    std::size_t bytes;
    std::string type;
    const char* errorHas;
  };
  for (const Case& c : {Case{"file:///tmp/collect", 10, "text/plain", "only http and https"},
                        Case{"ftp://127.0.0.1/collect", 10, "text/plain", "only http and https"},
                        Case{nobody, HttpClient::kMaxPostBytes + 1, "text/plain", "over 1048576 bytes"},
                        Case{nobody, 10, "text/plain\r\nX-Injected: 1", "not one header line"},
                        Case{nobody, 10, "text/plain", "could not post to"}}) {
    SCOPED_TRACE(c.url + " " + c.type);
    auto r = client.post(c.url, std::string(c.bytes, 'x'), c.type, shortLimits());
    // Even a refusal that could be known from the arguments alone is reported through the pump, so
    // callers have one path for every outcome.
    EXPECT_FALSE(r->done());
    pumpUntilDone(client, r);
    EXPECT_NE(r->error().find(c.errorHas), std::string::npos) << r->error();
  }
}

}  // namespace
}  // namespace hauler::test
