// The HTTP client against a server that misbehaves in every way the game must survive.
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/support/hostile_server.h"
#include "tests/support/http_test_limits.h"

namespace hauler::test {
namespace {

// Starts from the limits used for documents, whose size cap is the 262144 bytes named in the
// expected errors, and shortens them for the tests.
HttpLimits testLimits() { return shortHttpLimits(HttpLimits::document(), 4000); }

using Clock = std::chrono::steady_clock;

// Each header passed in must end with its own line break, because the one added here forms the
// empty line that ends the header block.
void headersThen(HostileServer& s, int fd, const std::string& headers) {
  HostileServer::send(fd, "HTTP/1.1 200 OK\r\n" + headers + "\r\n");
  (void)s;
}

// One way for a server to fail. The name becomes part of the test's name, so it has to be unique
// and free of spaces, and errorHas is a piece of text the error must contain.
struct HostileCase {
  const char* name;
  HostileServer::Answer answer;
  const char* errorHas;
};

const HostileCase kCases[] = {
    {"AcceptsAndNeverAnswers", [](HostileServer& s, int fd, const std::string&) { s.pause(fd, 20); },
     "could not download"},
    {"OneByteASecond",
     [](HostileServer& s, int fd, const std::string&) {
       // The full 1000 bytes would take over a quarter of an hour at this pace, so the client has
       // to give up although data keeps coming.
       headersThen(s, fd, "Content-Length: 1000\r\n");
       while (s.keepGoing(fd) && HostileServer::send(fd, "x")) s.pause(fd, 1.0);
     },
     "could not download"},
    {"ClosesMidBody",
     [](HostileServer&, int fd, const std::string&) {
       // Promises 1000 bytes and sends 100. The part that arrived must not be handed over as a
       // body.
       HostileServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(100, 'x'));
     },
     "could not download"},
    {"HundredMegabyteChunkedBody",
     [](HostileServer& s, int fd, const std::string&) {
       headersThen(s, fd, "Transfer-Encoding: chunked\r\n");
       // Chunk sizes are written in hexadecimal, so 10000 stands for 65536 bytes, and 1600 such
       // chunks make 100 MiB. No length is announced, so the client has to count what arrives:
       // four chunks reach the cap and the fifth goes over it.
       const std::string chunk = "10000\r\n" + std::string(0x10000, '<') + "\r\n";
       for (int i = 0; i < 1600 && s.keepGoing(fd) && HostileServer::send(fd, chunk); ++i) {
       }
     },
     "over 262144 bytes"},
    {"TenMegabyteSingleLineDocument",
     [](HostileServer& s, int fd, const std::string&) {
       headersThen(s, fd, "Content-Length: 10485760\r\n");
       // The opening text is 13 characters long, which makes each part 65536 bytes; 160 parts give
       // exactly the announced 10485760. Here the length is known from the headers.
       const std::string part = "<GameData a=\"" + std::string(65536 - 13, 'x');
       for (int i = 0; i < 160 && s.keepGoing(fd) && HostileServer::send(fd, part); ++i) {
       }
     },
     "over 262144 bytes"},
    {"RedirectToLocalFile",
     [](HostileServer&, int fd, const std::string&) {
       // The redirect leads away from the web, and following it would read a file of the machine
       // that runs the client.
       HostileServer::send(fd, HostileServer::response("302 Found", "Location: file:///etc/passwd\r\n", ""));
     },
     "could not download"},
    {"RedirectLoop",
     [](HostileServer&, int fd, const std::string&) {
       // Each answer points back to the same server, so the chain ends only when the client stops
       // following it.
       HostileServer::send(fd, HostileServer::response("302 Found", "Location: /again\r\n", ""));
     },
     "could not download"},
    {"ServerError500WithHtml",
     [](HostileServer&, int fd, const std::string&) {
       // The error page has a body of its own. The request must report the status and leave that
       // page out, as the shared test checks.
       HostileServer::send(fd, HostileServer::response("500 Internal Server Error", "Content-Type: text/html\r\n",
                                                       "<html><body>broken</body></html>"));
     },
     "HTTP 500"},
    {"NotFound404WithHtml",
     [](HostileServer&, int fd, const std::string&) {
       HostileServer::send(fd, HostileServer::response("404 Not Found", "Content-Type: text/html\r\n",
                                                       "<html><body>missing</body></html>"));
     },
     "HTTP 404"},
};

class HostileHttpTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileHttpTest, FailsInTimeWithItsReasonAndNoBody) {
  // The server is declared before the client, so it is destroyed after it and outlives the
  // client's transfers.
  HostileServer server(GetParam().answer);
  HttpClient client;
  const auto start = Clock::now();
  auto r = client.get(server.url("/ads2018/allcomman.xml"), testLimits());
  EXPECT_FALSE(r->done()) << "results are handed over by the main loop, never inside get()";
  pumpUntilDone(client, r);
  ASSERT_TRUE(r->done());
  // An upper bound on the whole wait, so a server that stalls or trickles cannot hold the game up
  // for as long as it likes.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(6));
  EXPECT_NE(r->error().find(GetParam().errorHas), std::string::npos) << r->error();
  EXPECT_TRUE(r->body().empty());
  EXPECT_EQ(client.activeTransfers(), 0u);
  // The first request and three redirects make four connections at most.
  EXPECT_LE(server.connections(), 4) << "at most 3 redirects are followed";
}

INSTANTIATE_TEST_SUITE_P(Server, HostileHttpTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpClientTest, ConnectionRefusedIsAnError) {
  HttpClient client;
  // The port was free a moment ago and nothing listens on it, so the connection is turned down.
  auto r = client.get("http://127.0.0.1:" + std::to_string(freeLoopbackPort()) + "/x.xml", testLimits());
  pumpUntilDone(client, r);
  EXPECT_NE(r->error().find("could not download"), std::string::npos) << r->error();
  // No response came, so there is no HTTP status and the value stays 0.
  EXPECT_EQ(r->status(), 0);
}

TEST(HttpClientTest, OnlyWebAddressesAreFetched) {
  HttpClient client;
  // Besides other schemes, the list has an empty address and a path without a host, which must be
  // refused in the same way.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "/ads2018/allcomman.xml"}) {
    auto r = client.get(url, testLimits());
    EXPECT_FALSE(r->done());
    // Even a refusal that needs no network is handed over by pump and not inside get, so callers
    // see one order of events. One pump is enough here.
    client.pump();
    ASSERT_TRUE(r->done()) << url;
    EXPECT_NE(r->error().find("only http and https"), std::string::npos) << r->error();
  }
}

TEST(HttpClientTest, WholeBodyArrivesWithItsStatus) {
  const std::string doc = "<GameData><Coins RateCoins=\"100\"/></GameData>";
  HostileServer server([&](HostileServer&, int fd, const std::string& request) {
    // The space after the path belongs to the request line, so a longer path with the same
    // beginning would get the 404.
    const bool wanted = request.starts_with("GET /ads2018/allcomman.xml ");
    HostileServer::send(
        fd, wanted ? HostileServer::response("200 OK", "", doc) : HostileServer::response("404 Not Found", "", "no"));
  });
  // libcurl loaded with the first request, or by the network thread as the client starts.
  for (const auto load : {HttpClient::LibraryLoad::OnFirstRequest, HttpClient::LibraryLoad::AtOnce}) {
    // A new client for each way of loading, as the choice is made when the client is constructed.
    HttpClient client(load);
    auto r = client.get(server.url("/ads2018/allcomman.xml"), testLimits());
    pumpUntilDone(client, r);
    EXPECT_TRUE(r->ok()) << r->error();
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->body(), doc);
  }
}

TEST(HttpClientTest, TransferRunsBetweenPumpsAndIsHandedOverAtOne) {
  // Written by the server's handler and read by the test on another thread, hence atomic.
  std::atomic<bool> answered = false;
  HostileServer server([&](HostileServer&, int fd, const std::string&) {
    HostileServer::send(fd, HostileServer::response("200 OK", "", "<GameData/>"));
    answered = true;
  });
  HttpClient client;
  auto r = client.get(server.url("/ads2018/allcomman.xml"), testLimits());
  // A slow frame: nothing pumps while the server answers.
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (!answered && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(answered) << "the request went out without a pump";
  // The flag says that the server has sent its answer, not that the client has read it. The pause
  // gives the transfer time to finish, so that the single pump below finds a result.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_FALSE(r->done()) << "results are handed over by the main loop only";
  client.pump();
  ASSERT_TRUE(r->done());
  EXPECT_TRUE(r->ok()) << r->error();
  EXPECT_EQ(r->body(), "<GameData/>");
}

TEST(HttpClientTest, WaitForResultsWakesOnAnAnswerAndOtherwiseAtItsDeadline) {
  HostileServer server([](HostileServer&, int fd, const std::string&) {
    HostileServer::send(fd, HostileServer::response("200 OK", "", "x"));
  });
  HttpClient client;
  // With no request under way the wait runs its full 20 ms and returns false.
  EXPECT_FALSE(client.waitForResults(Clock::now() + std::chrono::milliseconds(20))) << "nothing was asked for";
  auto r = client.get(server.url("/ads2018/allcomman.xml"), testLimits());
  ASSERT_TRUE(client.waitForResults(Clock::now() + std::chrono::seconds(10)));
  // waitForResults only tells that something is ready; the request changes state in the pump that
  // follows.
  EXPECT_FALSE(r->done()) << "waiting hands nothing over";
  client.pump();
  EXPECT_TRUE(r->ok()) << r->error();
  // A deadline of now makes this a plain check that returns without waiting.
  EXPECT_FALSE(client.waitForResults(Clock::now())) << "the pump took the answer";
}

// Two servers, one silent and one quick, show that a stalled transfer does not hold back the
// result of another.
TEST(HttpClientTest, TransferThatEndsIsHandedOverWhileAnotherStalls) {
  HostileServer stalling([](HostileServer& s, int fd, const std::string&) { s.pause(fd, 20); });
  std::atomic<bool> answered = false;
  HostileServer quick([&](HostileServer&, int fd, const std::string&) {
    HostileServer::send(fd, HostileServer::response("200 OK", "", "<games/>"));
    answered = true;
  });
  HttpClient client;
  auto slow = client.get(stalling.url("/ads2018/allcomman.xml"), testLimits());
  auto fast = client.get(quick.url("/ads2018/Driving.xml"), testLimits());
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (!answered && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(answered);
  // The hand-over gets a time limit of its own, separate from the one for the server's answer.
  const auto handOver = Clock::now() + std::chrono::seconds(5);
  while (!fast->done() && Clock::now() < handOver) {
    client.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(fast->ok()) << fast->error();
  // The quick result has to arrive before the stalled request reaches its own limits, since that
  // one would then be done too, with an error.
  EXPECT_FALSE(slow->done());
  EXPECT_EQ(client.activeTransfers(), 1u);
}

TEST(HttpClientTest, DroppedRequestIsAbandoned) {
  HostileServer server([](HostileServer& s, int fd, const std::string&) { s.pause(fd, 20); });
  HttpClient client;
  auto r = client.get(server.url(), testLimits());
  // Pumping alone does not end the transfer: the server is silent and the caller still holds the
  // request.
  for (int i = 0; i < 10; ++i) client.pump();
  EXPECT_EQ(client.activeTransfers(), 1u);
  // Gives up the caller's hold on the request. The next pump notices and drops the transfer,
  // without waiting for the server.
  r.reset();
  client.pump();
  EXPECT_EQ(client.activeTransfers(), 0u);
}

// A preparer runs on the network thread, only on a body that arrived well, and its result
// comes with the request.
TEST(HttpClientTest, PreparerRunsOffTheMainThreadOnGoodBodiesOnly) {
  HostileServer server([](HostileServer&, int fd, const std::string& request) {
    const bool wanted = request.starts_with("GET /good ");
    HostileServer::send(
        fd, wanted ? HostileServer::response("200 OK", "", "abc") : HostileServer::response("404 Not Found", "", "no"));
  });
  HttpClient client;
  // Counted on the network thread and read here, so it has to be atomic.
  std::atomic<int> runs = 0;
  const auto mainThread = std::this_thread::get_id();
  auto prepare = [&](std::string_view body) -> std::shared_ptr<const void> {
    ++runs;
    EXPECT_NE(std::this_thread::get_id(), mainThread);
    // Copies the body into a string of its own, so the result does not depend on the view staying
    // valid. The return type hides what is inside.
    return std::make_shared<const std::string>(std::string(body) + " prepared");
  };
  auto good = client.get(server.url("/good"), testLimits(), prepare);
  auto missing = client.get(server.url("/missing"), testLimits(), prepare);
  pumpUntilDone(client, good);
  pumpUntilDone(client, missing);
  ASSERT_TRUE(good->ok()) << good->error();
  ASSERT_TRUE(good->prepared());
  // The cast must name the type the preparer made, const std::string, because the pointer to void
  // carries no type to check against.
  EXPECT_EQ(*std::static_pointer_cast<const std::string>(good->prepared()), "abc prepared");
  EXPECT_EQ(good->body(), "abc");
  EXPECT_FALSE(missing->ok());
  EXPECT_FALSE(missing->prepared());
  // Two requests but one run: the 404 never reached the preparer, even though it had a body.
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace hauler::test
