// The lasting choice of configuration server, the settings key, against a real web server:
// a stored address is where the game fetches its documents; none fetches nothing.
#include "game/app/config_server_choice.h"

#include <gtest/gtest.h>

#include "tests/game/config/config_fixture.h"
#include "tests/support/static_web_server.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

const std::filesystem::path kShippedSite = std::filesystem::path(HAULER_SOURCE_DATA_DIR) / "config-server";

class ConfigServerChoiceTest : public ConfigFixture {
 protected:
  // The skip comes before any other work, so a machine without the web server reports a skip and
  // not a failure. The layers must be added before the settings store is asked for.
  void SetUp() override {
    if (!StaticWebServer::available()) GTEST_SKIP() << "nginx is not installed (scripts/deps installs nginx-light)";
    // The server gets a copy of the shipped site in a temporary folder, so a run does not touch
    // the source tree.
    std::filesystem::copy(kShippedSite, site.path(), std::filesystem::copy_options::recursive);
    server = std::make_unique<StaticWebServer>(site.path(), work.path());
    ASSERT_TRUE(server->running());
    addLayers("");
    store = engine->get<SettingsStore>();
  }
  /// Starts the framework on the server the settings and `commandLine` choose.
  void launchWith(const std::optional<std::string>& commandLine = std::nullopt) {
    // The address is chosen and set before the framework is added, so the framework starts with it
    // already in place.
    engine->get<AppServices>()->setConfigServerUrl(chooseConfigServer(commandLine, *store));
    addFramework();
    settle();
  }
  // Compares the whole request path, so a doubled slash or an added query would not count as a
  // match.
  bool fetched(std::string_view path) const {
    for (const std::string& r : server->requests())
      if (r == path) return true;
    return false;
  }

  TempDir site;
  TempDir work;
  // Declared after both folders, so it is destroyed before them and they outlast the server that
  // uses them.
  std::unique_ptr<StaticWebServer> server;
  SettingsStore* store = nullptr;
};

TEST_F(ConfigServerChoiceTest, AStoredAddressIsWhereTheDocumentsComeFrom) {
  // The extra slash is deliberate: joined as it stands, it would give "//ads2018/allcomman.xml",
  // which neither fetched nor the URL comparison below would accept.
  store->setString("ConfigServerUrl", server->url() + "/");
  launchWith();
  EXPECT_TRUE(fetched("/ads2018/allcomman.xml"));
  EXPECT_TRUE(fetched("/ads2018/Driving.xml"));
  EXPECT_EQ(ads->AllCommonUrl, server->url() + "/ads2018/allcomman.xml") << "a trailing slash is dropped";
  EXPECT_EQ(countLines("------------------------ loaded", LogLevel::Error), 2);
}

TEST_F(ConfigServerChoiceTest, NoUsableAddressFetchesNothing) {
  for (const char* stored : {"", "file:///etc/passwd", "127.0.0.1:8080"}) {
    SCOPED_TRACE(stored);
    // Each round needs a fresh engine, because the framework is added once per launch. The store
    // pointer is fetched again since the old one came from the replaced engine.
    InstanceRegistry::get().resetAll();
    engine = std::make_unique<Engine>();
    addLayers("");
    store = engine->get<SettingsStore>();
    if (*stored) store->setString("ConfigServerUrl", stored);
    // Without this, a line logged in an earlier round could satisfy the checks of this one.
    logLines.clear();
    launchWith();
    // The server is shared by the rounds and its requests are not cleared, so a fetch in one round
    // would fail the later ones too.
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(logged("no configuration server is set"));
    // A value with no characters is not stored and must draw no warning; the other values must
    // draw one.
    EXPECT_EQ(logged("which is not an http or https address; ignored"), *stored != '\0');
    EXPECT_EQ(ads->RotationVideoAdsList, (std::vector<int>{1, 2, 3})) << "the defaults hold";
  }
}

TEST_F(ConfigServerChoiceTest, TheCommandLineWinsForOneRun) {
  // The stored address points at a free port rather than at the test server, so a fetch seen there
  // must come from the command line's address.
  store->setString("ConfigServerUrl", "http://127.0.0.1:" + std::to_string(freeLoopbackPort()));
  launchWith(server->url());
  EXPECT_TRUE(fetched("/ads2018/allcomman.xml"));
  EXPECT_EQ(store->getString("ConfigServerUrl").find(server->url()), std::string::npos) << "the key is not changed";
}

}  // namespace
}  // namespace hauler::test
