/*
 * Covers the way a link leaves the game, the quit flag and the test for a usable network.
 * classifyUrl() sorts a link into open, toast or refuse, and AppServices::openUrl() acts on that
 * through handlers the tests replace, so no browser appears. The system browser test runs the real
 * launch against a small script placed first on PATH. The network tests use a made-up probe and
 * made-up interfaces, apart from one look at the machine's own loopback.
 */
#include "engine/app/app_services.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/app/network_interfaces.h"
#include "engine/app/url_policy.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(UrlPolicyTest, OnlyWebAndStoreLinksPass) {
  // Many refused links are one step from an accepted one, so each row pins down a rule: port 99999
  // is above 65535, "%zz" is not hexadecimal, "a..b" has an empty label, and \xc3\xa4 are bytes
  // outside ASCII. Toast means the link is shown as a message instead of being launched.
  const std::pair<const char*, UrlAction> cases[] = {
      {"http://example.com", UrlAction::Open},
      {"https://example.com/path?q=1&x=%20y#top", UrlAction::Open},
      {"HTTPS://Example.COM:8443/", UrlAction::Open},
      {"https://[2001:db8::1]/", UrlAction::Open},
      {"market://details?id=com.hauler.truckmissions", UrlAction::Toast},
      {"market://search?q=pub:Hauler Games", UrlAction::Refuse},  // spaces
      {"market://search?q=pub:HaulerGames", UrlAction::Toast},
      {"market://details?id=", UrlAction::Refuse},
      {"market://launch", UrlAction::Refuse},
      {"javascript:alert(1)", UrlAction::Refuse},
      {"javascript://example.com/%0aalert(1)", UrlAction::Refuse},
      {"file:///etc/passwd", UrlAction::Refuse},
      {"data:text/html,hi", UrlAction::Refuse},
      {"ftp://example.com", UrlAction::Refuse},
      {"http", UrlAction::Refuse},
      {"http:example.com", UrlAction::Refuse},
      {"http://", UrlAction::Refuse},
      {"http:///path", UrlAction::Refuse},
      {"http://exa mple.com", UrlAction::Refuse},
      {"http://example.com/\nrm", UrlAction::Refuse},
      {" http://example.com", UrlAction::Refuse},
      {"http://user@evil.example", UrlAction::Refuse},
      {"http://example.com:99999/", UrlAction::Refuse},
      {"http://example.com:/", UrlAction::Refuse},
      {"http://-bad.example/", UrlAction::Refuse},
      {"http://a..b/", UrlAction::Refuse},
      {"http://example.com/%zz", UrlAction::Refuse},
      {"http://example.com/\"quote", UrlAction::Refuse},
      {"http://ex\xc3\xa4mple.com", UrlAction::Refuse},
      {"", UrlAction::Refuse},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(classifyUrl(url), expected) << url;
  // 3020 characters and otherwise well formed, so only its length can get it refused.
  EXPECT_EQ(classifyUrl("https://example.com/" + std::string(3000, 'a')), UrlAction::Refuse);
}

TEST(UrlPolicyTest, QueryValuesAreEncodedSoAStoreSearchWithSpacesPassesThePolicy) {
  EXPECT_EQ(encodeQueryValue("Hauler Games"), "Hauler%20Games");
  // Letters, digits and - . _ ~ stay as they are; other bytes become % and two capital hex digits.
  // The two bytes of one accented letter are encoded one by one, as %C3%A4.
  EXPECT_EQ(encodeQueryValue("a&b=c/d?e%\xc3\xa4-._~"), "a%26b%3Dc%2Fd%3Fe%25%C3%A4-._~");
  // The same search with a raw space is refused in the table above.
  EXPECT_EQ(classifyUrl("market://search?q=pub:" + encodeQueryValue("Hauler Games")), UrlAction::Toast);
}

TEST(AppServicesTest, OpenUrlLaunchesToastsOrRefuses) {
  AppServices app;
  std::vector<std::string> launched, toasts;
  app.setUrlLauncher([&](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  app.setToastHandler([&](const std::string& text) { toasts.push_back(text); });

  EXPECT_TRUE(app.openUrl("https://example.com/more"));
  // A store link counts as handled although the launcher is not called.
  EXPECT_TRUE(app.openUrl("market://details?id=com.example.game"));
  // Capturing starts after the accepted links, so the two lines counted below belong to the two
  // refusals.
  LogCapture warnings(LogLevel::Warning);
  EXPECT_FALSE(app.openUrl("javascript:alert(1)"));
  EXPECT_FALSE(app.openUrl("http://a.example/\nsecond line"));

  EXPECT_THAT(launched, ElementsAre("https://example.com/more"));
  EXPECT_THAT(toasts, ElementsAre("market://details?id=com.example.game"));
  ASSERT_EQ(warnings.lines.size(), 2u);
  EXPECT_THAT(warnings.lines[0], HasSubstr("javascript:alert(1)"));
  // The line break in the refused link must not reach the log as it is, or one warning would read
  // as two entries.
  EXPECT_EQ(warnings.lines[1].find('\n'), std::string::npos);
}

TEST(AppServicesTest, SystemBrowserGetsTheLinkAsOneArgumentWithoutAShell) {
  // A stand-in opener on PATH records its arguments; shell syntax in the link must arrive as
  // plain text.
  TempDir dir;
  const auto record = dir.path() / "args.txt";
  // The script prints the argument count and then each argument, each followed by a bar. It writes
  // to a .tmp file and renames it, so the waiting loop below cannot find a half-written record.
  const auto opener = dir.write("bin/xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " + record.string() +
                                                    ".tmp\nmv " + record.string() + ".tmp " + record.string() + "\n");
  // Without the execute bit the script could not be started from PATH.
  chmod(opener.c_str(), 0755);
  const char* oldPath = std::getenv("PATH");
  // Copied, because the pointer from getenv may no longer be valid once setenv changes the
  // variable.
  const std::string savedPath = oldPath ? oldPath : "";
  // The script's folder comes first so that it wins over an installed xdg-open; the system folders
  // stay because the script needs mv.
  setenv("PATH", ((dir.path() / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  // A shell would run the part in $( ) and create a file named pwned; ${IFS} gives it a space
  // without one in the link.
  const std::string url = "https://example.com/?a=1&b=$(touch${IFS}pwned);echo";
  const bool started = openInSystemBrowser(url);
  // Restored before the assertion, which leaves the test at once when it fails.
  setenv("PATH", savedPath.c_str(), 1);
  ASSERT_TRUE(started);
  // The opener runs detached; give it a moment to write.
  for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // If nothing was recorded within about two seconds, the text stays empty and the comparison
  // fails.
  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "1|" + url + "|");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(AppServicesTest, PackageIdAndQuit) {
  AppServices app;
  EXPECT_EQ(app.packageId(), "com.hauler.truckmissions");
  EXPECT_FALSE(app.quitRequested());
  // Quitting only raises a flag here; the process carries on.
  app.quit();
  EXPECT_TRUE(app.quitRequested());
}

TEST(AppServicesTest, OfflineForcesNoNetwork) {
  AppServices app;
  // The probe says yes throughout, so the changes below come from the offline switch alone.
  app.setNetworkProbe([] { return true; });
  EXPECT_TRUE(app.isNetworkReachable());
  app.setOffline(true);
  EXPECT_FALSE(app.isNetworkReachable());
  app.setOffline(false);
  EXPECT_TRUE(app.isNetworkReachable());
}

TEST(NetworkInterfacesTest, OnlyAnUpNonLoopbackInterfaceWithAnAddressCounts) {
  const NetworkInterface lo{"lo", true, true, true, true};
  const NetworkInterface eth{"eth0", true, true, false, true};
  // Each copy of the good interface loses one property, so each has a single reason not to count.
  NetworkInterface down = eth, notRunning = eth, noAddress = eth;
  down.up = false;
  notRunning.running = false;
  noAddress.hasAddress = false;
  EXPECT_FALSE(anyNetworkUsable({}));
  // Together they have every property needed, but no single interface has them all.
  EXPECT_FALSE(anyNetworkUsable({lo, down, notRunning, noAddress}));
  EXPECT_TRUE(anyNetworkUsable({lo, eth}));
  // The real list always holds the loopback interface, and never counts it.
  const auto real = listNetworkInterfaces();
  const auto loopback = std::find_if(real.begin(), real.end(), [](auto& i) { return i.loopback; });
  // Has to stop the test here, since the next line dereferences the iterator.
  ASSERT_NE(loopback, real.end());
  // Only the loopback is passed, because the machine's other interfaces differ from one computer
  // to the next.
  EXPECT_FALSE(anyNetworkUsable({*loopback}));
}

}  // namespace
}  // namespace hauler::test
