// The start-up against a configuration server that misbehaves: whatever it does, the built-in
// values hold, the menu opens by the 8-second rule and every download ends.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/core/prefs.h"
#include "tests/game/config/config_fixture.h"
#include "tests/support/hostile_server.h"

namespace hauler::test {
namespace {

// A complete document whose values differ from the built-in ones, such as the rotation 3_2 against
// 1, 2, 3. That is how the test tells an applied document from one that was refused.
const std::string kCommon =
    "<GameData><PopUpLvls RateInLvls=\"3_7\" ShareInLvls=\"4\"/><Coins RateCoins=\"250\" ShareCoins=\"150\"/>"
    "<AdType RotationType=\"1\" RotationRewardType=\"3_2\"/><Desc RateDesc=\"r\" ShareDesc=\"s\"/>"
    "<Addelay/><shareLink urlFB=\"https://hauler.example/s\"/><AdIn pages=\"1\"/>"
    "<moregames mgImgLink1=\"/images/tile.png\" mgLinkto1=\"https://hauler.example/t\"/></GameData>";
const std::string kMenuAd =
    "<games><common mimg=\"/images/promo.png\" linkto=\"https://hauler.example/p\" MgLink=\"/m\" "
    "exitLink=\"/e\"/></games>";

using Answer = HostileServer::Answer;

void sendAll(int fd, const std::string& status, const std::string& body) {
  HostileServer::send(fd, HostileServer::response(status, "", body));
}

// Good documents, and `picture` for every picture.
Answer goodDocumentsThen(std::string picture) {
  // The picture is captured by value because the returned function outlives this call. The space
  // after each path makes it match the whole path, and any other request gets the picture.
  return [picture](HostileServer&, int fd, const std::string& request) {
    if (request.starts_with("GET /ads2018/allcomman.xml "))
      sendAll(fd, "200 OK", kCommon);
    else if (request.starts_with("GET /ads2018/Driving.xml "))
      sendAll(fd, "200 OK", kMenuAd);
    else
      sendAll(fd, "200 OK", picture);
  };
}

std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
  // The length is passed because the literal contains zero bytes, at which a plain C string would
  // end.
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // Writes both sizes with the highest byte first, as PNG does: 100000 is 0x000186A0 and becomes
  // 00 01 86 A0.
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
  // Only 64 bytes follow the header, although 100000 x 100000 pixels at four bytes each would need
  // 40 GB. The claimed size must not be taken as an amount to allocate.
  return b + std::string("\x08\x06\0\0\0", 5) + std::string(64, '\0');
}

// Each entity holds ten of the one before it, so l9 stands for 10^9 copies of three letters, about
// 3 GB, from a document of well under a kilobyte.
std::string billionLaughs() {
  std::string s = "<?xml version=\"1.0\"?><!DOCTYPE GameData [<!ENTITY l0 \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    s += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) s += "&l" + std::to_string(i - 1) + ";";
    s += "\">";
  }
  return s + "]><GameData><PopUpLvls RateInLvls=\"&l9;\" ShareInLvls=\"1\"/></GameData>";
}

// One way for the server to behave. With `picturesOnly` the documents are good and must be
// applied; otherwise both documents must fail and leave the built-in values.
struct HostileCase {
  const char* name;
  Answer answer;  // null: nothing listens (connection refused)
  bool picturesOnly = false;
};

const HostileCase kCases[] = {
    {"ConnectionRefused", nullptr},
    {"AcceptsAndNeverAnswers", [](HostileServer& s, int fd, const std::string&) { s.pause(fd, 20); }},
    {"OneByteASecond",
     [](HostileServer& s, int fd, const std::string&) {
       // The header promises 5000 bytes, which at one a second would take over 80 minutes. Data
       // keeps arriving, so a limit on silence alone wouldn't end this download.
       HostileServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n");
       while (s.keepGoing(fd) && HostileServer::send(fd, "<")) s.pause(fd, 1.0);
     }},
    {"ClosesMidBody",
     [](HostileServer&, int fd, const std::string&) {
       // Sends 60 of the 4000 announced bytes and returns, which leaves the body cut off.
       HostileServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n" + kCommon.substr(0, 60));
     }},
    {"HundredMegabyteChunkedBody",
     [](HostileServer& s, int fd, const std::string&) {
       HostileServer::send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
       // A chunk's size is written in hexadecimal, so 10000 stands for the 65536 bytes that
       // follow.
       const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
       // 1600 chunks of 65536 bytes make 100 MB. The sending is part of the loop's condition, so
       // it stops as soon as the client hangs up or the server is shut down.
       for (int i = 0; i < 1600 && s.keepGoing(fd) && HostileServer::send(fd, chunk); ++i) {
       }
     }},
    {"RedirectToLocalFile",
     [](HostileServer&, int fd, const std::string&) {
       HostileServer::send(fd, HostileServer::response("302 Found", "Location: file:///etc/passwd\r\n", ""));
     }},
    {"RedirectLoop",
     [](HostileServer&, int fd, const std::string&) {
       // The target gets this same answer, so following it never reaches a document.
       HostileServer::send(fd, HostileServer::response("302 Found", "Location: /ads2018/allcomman.xml\r\n", ""));
     }},
    {"ServerError500WithHtml",
     [](HostileServer&, int fd, const std::string&) {
       sendAll(fd, "500 Internal Server Error", "<html><body><GameData/></body></html>");
     }},
    {"NotFound404WithHtml",
     [](HostileServer&, int fd, const std::string&) { sendAll(fd, "404 Not Found", "<html>missing</html>"); }},
    {"BillionLaughsDocument",
     [](HostileServer&, int fd, const std::string&) { sendAll(fd, "200 OK", billionLaughs()); }},
    {"TenMegabyteSingleLineDocument",
     [](HostileServer& s, int fd, const std::string&) {
       HostileServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 10485760\r\n\r\n<GameData a=\"");
       // 160 parts of this size are 10485760 bytes, all in one attribute value that is never
       // closed.
       const std::string part(65536, 'x');
       for (int i = 0; i < 160 && s.keepGoing(fd) && HostileServer::send(fd, part); ++i) {
       }
     }},
    {"PngClaiming100000Square", goodDocumentsThen(pngClaiming(100000, 100000)), true},
    {"BytesThatAreNoImage", goodDocumentsThen("<html>not a picture</html>" + std::string(500, '.')), true},
};

class ConfigHostileTest : public ConfigFixture, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(ConfigHostileTest, DefaultsHoldAndTheMenuOpensByTheEightSecondRule) {
  const HostileCase& c = GetParam();
  std::unique_ptr<HostileServer> server;
  // The address on a free port stays in use when the case has no answer; otherwise the server's
  // own replaces it.
  std::string url = "http://127.0.0.1:" + std::to_string(freeLoopbackPort());
  if (c.answer) {
    server = std::make_unique<HostileServer>(c.answer);
    url = server->url("");
  }
  addLayers(url);
  engine->scenes().setBuildList({"Start", "MainMenu"});
  engine->scenes().setBuilder([](Engine&, const SceneInfo&) {});
  prefs(*engine).setString("IsGotWelcomeGift", "true");  // a second launch: no welcome gift

  GameObject& fw = engine->createObject("Framework");
  engine->markPersistent(fw);
  GameObject& tileRoot = engine->createObject("LCMoreGames", &fw);
  GameObject& tile = engine->createObject("Tile1", &tileRoot);
  // The sprite is compared by identity later, so even a picture that looked the same would be
  // noticed.
  auto placeholder = makeSprite(makeTexture(1, 1, {1, 2, 3, 4}, "placeholder"));
  tile.addComponent<Image>().setSprite(placeholder);
  auto& tiles = tileRoot.addComponent<LCMoreGames>();
  tiles.MGList.push_back(tile.ref());
  // Added here rather than through addFramework, which sets SkipStartUp: this test needs the timed
  // opening of the menu.
  ads = &fw.addComponent<AdManager>();
  reader = &fw.addComponent<XMLReader>();

  // Frames at the game's rate in real time, so that the network really runs alongside.
  double menuAt = -1;
  auto* http = engine->get<HttpClient>();
  // The limit only keeps a stuck download from hanging the run; the checks after the loop then
  // fail.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    engine->frame(1.0 / 60.0);
    // Notes the engine's time at the first frame in the menu. The loop goes on until the downloads
    // have ended too, in whichever order the two happen.
    if (menuAt < 0 && engine->scenes().activeScene().name == "MainMenu") menuAt = engine->time().timeExact();
    if (menuAt >= 0 && http->activeTransfers() == 0) break;
    std::this_thread::sleep_for(std::chrono::microseconds(1000000 / 60));
  }
  EXPECT_EQ(http->activeTransfers(), 0u) << "every download ended";
  EXPECT_GE(menuAt, 8.0) << "no promotional picture: the menu waits its 8 seconds";
  // The upper bound is 0.1 s, six frames, so a slow download must not delay the menu either.
  EXPECT_LT(menuAt, 8.1);

  EXPECT_FALSE(ads->menuAdImg);
  ASSERT_EQ(tiles.MGList.size(), 1u);
  EXPECT_EQ(tile.getComponent<Image>()->sprite(), placeholder) << "the tile keeps our picture";
  if (c.picturesOnly) {
    EXPECT_EQ(ads->RotationVideoAdsList, (std::vector<int>{3, 2})) << "the documents themselves were good";
    EXPECT_TRUE(logged("menuAd not loaded="));
    return;
  }
  // A document can fail in two ways, with a log line for each: the download fails, or the text
  // arrives and can't be parsed. The sum covers both, as the cases differ in which one they cause.
  int failures = countLines("---------- error DoSomething", LogLevel::Error);
  for (auto& [level, line] : logLines)
    failures += level == LogLevel::Error && line.starts_with("----------------Error loading :\n");
  EXPECT_EQ(failures, 2) << "each document failed once, and was logged";
  EXPECT_EQ(ads->RotationVideoAdsList, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(ads->RatingPopInLevels.empty());
  EXPECT_EQ(ads->RateCoins, 0);
  EXPECT_EQ(ads->AdInPages, (std::array<int, 6>{1, 0, 0, 4, 0, 6}));
  EXPECT_EQ(ads->MenuAdImgLink, "");
  EXPECT_TRUE(ads->MgImgLinkList.empty());
}

// The case's name becomes part of the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Server, ConfigHostileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hauler::test
