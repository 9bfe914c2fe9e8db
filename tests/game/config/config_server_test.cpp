// The configuration documents' reading rules, served by a real web server (nginx).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/config/menu_ad_page.h"
#include "game/core/prefs.h"
#include "game/engagement/welcome_gift_page.h"
#include "tests/game/config/config_fixture.h"
#include "tests/support/static_web_server.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

const std::filesystem::path kShippedSite = std::filesystem::path(HAULER_SOURCE_DATA_DIR) / "config-server";

// Writes the common document from values that are all readable. A test changes one field and
// leaves the rest, so what differs afterwards comes from that field. Values go in unescaped and
// must not contain quotes, & or <.
struct CommonDoc {
  std::string rate = "3_7_12", share = "5", rateCoins = "150", shareCoins = "75", rotation = "2_0_3";
  std::string pages = "1_0_0_4_0_6", rateDesc = "Enjoying the road?", shareDesc = "Tell a friend";
  std::string shareUrl = "https://hauler.example/share";
  bool coins = true;
  std::string moregames;  // its attributes; empty: no element

  // The order of the elements matters: reading stops at the first bad value, so the position of an
  // element decides what is still applied.
  std::string str() const {
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GameData>\n";
    s += "  <PopUpLvls RateInLvls=\"" + rate + "\" ShareInLvls=\"" + share + "\"/>\n";
    // Leaves the whole element out, which is a different case from an empty attribute.
    if (coins) s += "  <Coins RateCoins=\"" + rateCoins + "\" ShareCoins=\"" + shareCoins + "\"/>\n";
    s += "  <AdType RotationType=\"1_2\" RotationRewardType=\"" + rotation + "\"/>\n";
    s += "  <Desc RateDesc=\"" + rateDesc + "\" ShareDesc=\"" + shareDesc + "\"/>\n";
    s += "  <Addelay lcaddelay=\"0.5\" lfaddelay=\"1\" prelfdelay=\"1\" upldelay=\"2\" Addelay=\"3\"/>\n";
    s += "  <shareLink urlFB=\"" + shareUrl + "\"/>\n  <AdIn pages=\"" + pages + "\"/>\n";
    if (!moregames.empty()) s += "  <moregames " + moregames + "/>\n";
    return s + "</GameData>\n";
  }
};

const std::string kMenuAd =
    "<games><common mimg=\"images/promo_freight_run.png\" linkto=\"/games/freight-run.html\" "
    "MgLink=\"/games/index.html\" exitLink=\"/games/exit.html\"/></games>";

class ConfigServerTest : public ConfigFixture {
 protected:
  // Works on a copy of the site, so a test can overwrite or remove documents. Without nginx the
  // skip leaves SetUp at once and the test body doesn't run.
  void SetUp() override {
    if (!StaticWebServer::available()) GTEST_SKIP() << "nginx is not installed (scripts/deps installs nginx-light)";
    std::filesystem::copy(kShippedSite, site.path(), std::filesystem::copy_options::recursive);
    server = std::make_unique<StaticWebServer>(site.path(), work.path());
    ASSERT_TRUE(server->running());
    addLayers(server->url());
    engine->scenes().setBuildList({"Start", "MainMenu"});
    // The scenes are built empty; the tests look only at which one is active.
    engine->scenes().setBuilder([](Engine&, const SceneInfo&) {});
  }
  /// Serves the documents and runs the framework until every download has ended.
  void run(const CommonDoc& common, const std::string& menuAd = kMenuAd,
           const std::function<void()>& beforeStart = {}) {
    // The documents must be in place before the framework is added, because the reader starts its
    // downloads at the next frame.
    site.write("ads2018/allcomman.xml", common.str());
    site.write("ads2018/Driving.xml", menuAd);
    addFramework(true);
    // At this point the components exist but no frame has run. A test can therefore put in its own
    // starting values or pages before the reader changes anything.
    if (beforeStart) beforeStart();
    settle();
  }
  // Compares whole paths, so a count of 1 shows that a file was fetched once and wasn't asked for
  // again.
  int requestsFor(std::string_view path) const {
    const auto r = server->requests();
    return static_cast<int>(std::count(r.begin(), r.end(), std::string(path)));
  }

  // The two directories are declared before the server, so they are destroyed after it and aren't
  // removed while it still serves from them.
  TempDir site;
  TempDir work;
  std::unique_ptr<StaticWebServer> server;
};

TEST_F(ConfigServerTest, AppliesEveryValueOfTheCommonDocument) {
  run(CommonDoc{});
  EXPECT_EQ(ads->RatingPopInLevels, (std::vector<int>{3, 7, 12}));
  EXPECT_EQ(ads->SharingPopInLevels, (std::vector<int>{5}));
  EXPECT_EQ(ads->RateCoins, 150);
  EXPECT_EQ(ads->ShareCoins, 75);
  EXPECT_EQ(ads->RateDesc, "Enjoying the road?");
  EXPECT_EQ(ads->ShareDesc, "Tell a friend");
  EXPECT_EQ(ads->ShareUrl, "https://hauler.example/share");
  EXPECT_EQ(ads->AdInPages, (std::array<int, 6>{1, 0, 0, 4, 0, 6}));
  // Rotation 2_0_3: the first request goes to network 2, the next skips the 0 to network 3.
  EXPECT_EQ(ads->RotationVideoAdsList, (std::vector<int>{2, 0, 3}));
  EXPECT_EQ(ads->AdIndexAtVideoRAdsList, 0);
  ads->RotationVideoAdCheckCount = 0;
  // From index 0 the next entry holds 0, which stands for no network, so the index moves on to 2.
  ads->setNextVideoAdIndex();
  EXPECT_EQ(ads->AdIndexAtVideoRAdsList, 2);
  for (const char* line : {"------------------------XML Reader Start", "------------------------MenuAdXML Reader Start",
                           "---------- ReadingXmlData ------------"})
    EXPECT_EQ(countLines(line, LogLevel::Error), 1) << line;
  // Two documents were read, so the line appears twice; the lines above belong to one reader each.
  EXPECT_EQ(countLines("------------------------ loaded", LogLevel::Error), 2);
  EXPECT_EQ(requestsFor("/ads2018/allcomman.xml"), 1);
  EXPECT_EQ(requestsFor("/ads2018/Driving.xml"), 1);
}

// Each case spoils one value. Fields read before it have the document's values, and fields after
// it keep what was put in before the start.
TEST_F(ConfigServerTest, ReadingStopsAtTheFirstBadValue) {
  struct Case {
    const char* name;
    std::function<void(CommonDoc&)> edit;
    std::function<void(const AdManager&)> check;
  };
  // 99 occurs nowhere in the document, so finding it means the sharing levels were not touched.
  const std::vector<int> before{99};
  const Case cases[] = {
      {"EmptyRateList", [](CommonDoc& d) { d.rate = ""; },
       [&](const AdManager& a) {
         // The list is emptied before its pieces are read, so a bad first piece leaves it empty
         // and not with its old content.
         EXPECT_TRUE(a.RatingPopInLevels.empty());
         EXPECT_EQ(a.SharingPopInLevels, before);
       }},
      {"EmptyPiece", [](CommonDoc& d) { d.rate = "3__7"; },
       [&](const AdManager& a) {
         // The pieces are 3, an empty one and 7. The 3 was already added when the empty piece
         // ended the reading.
         EXPECT_EQ(a.RatingPopInLevels, std::vector<int>{3});
         EXPECT_EQ(a.SharingPopInLevels, before);
       }},
      {"SignAndSpacesRead", [](CommonDoc& d) { d.rate = " +3_ 7 "; },
       [](const AdManager& a) {
         // A sign and surrounding spaces are accepted, so the pieces " +3" and " 7 " give 3 and 7.
         EXPECT_EQ(a.RatingPopInLevels, (std::vector<int>{3, 7}));
         EXPECT_EQ(a.AdInPages[3], 4) << "read to the end";
         EXPECT_EQ(a.RateCoins, 150);
       }},
      {"NumberOutOfRange", [](CommonDoc& d) { d.rateCoins = "99999999999"; },
       [&](const AdManager& a) {
         EXPECT_EQ(a.SharingPopInLevels, std::vector<int>{5});
         // 99999999999 doesn't fit an int, so the earlier 11 stays. The rotation comes in a later
         // element and keeps its built-in list.
         EXPECT_EQ(a.RateCoins, 11);
         EXPECT_EQ(a.RotationVideoAdsList, (std::vector<int>{1, 2, 3}));
       }},
      {"MissingElement", [](CommonDoc& d) { d.coins = false; },
       [](const AdManager& a) {
         EXPECT_EQ(a.RatingPopInLevels, (std::vector<int>{3, 7, 12}));
         EXPECT_EQ(a.RateCoins, 11);
         EXPECT_EQ(a.RotationVideoAdsList, (std::vector<int>{1, 2, 3}));
       }},
      {"RotationCutShort", [](CommonDoc& d) { d.rotation = "0_3_x_1"; },
       [](const AdManager& a) {
         // The pieces 0 and 3 were read before the x stopped it. The index goes to 1, since the
         // entry at 0 is a 0 and is skipped.
         EXPECT_EQ(a.RotationVideoAdsList, (std::vector<int>{0, 3}));
         EXPECT_EQ(a.AdIndexAtVideoRAdsList, 1) << "restarted inside the shorter list";
         EXPECT_EQ(a.RateDesc, "kept");
       }},
      {"PagesZero", [](CommonDoc& d) { d.pages = "0"; },
       [](const AdManager& a) {
         // One number fills the first place; the other five keep the 7 put in beforehand.
         EXPECT_EQ(a.AdInPages, (std::array<int, 6>{0, 7, 7, 7, 7, 7}));
       }},
      {"SevenPages",
       [](CommonDoc& d) {
         d.pages = "2_3_4_5_6_8_9";
         d.moregames = "mgImgLink1=\"images/mg_bus_route.png\" mgLinkto1=\"/games/bus-route.html\"";
       },
       [](const AdManager& a) {
         // Six numbers fill the six places. The seventh has none, which ends the reading before
         // the moregames element at the end of the document.
         EXPECT_EQ(a.AdInPages, (std::array<int, 6>{2, 3, 4, 5, 6, 8}));
         EXPECT_EQ(a.MgImgLinkList, std::vector<std::string>{"kept"}) << "moregames is not read";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new engine and an emptied registry, so it starts from the built-in values
    // and not from those the case before applied. The web server is shared, and run() rewrites its
    // documents.
    InstanceRegistry::get().resetAll();
    engine = std::make_unique<Engine>();
    addLayers(server->url());
    CommonDoc doc;
    c.edit(doc);
    run(doc, kMenuAd, [&] {
      // Values that the document doesn't contain, so an untouched field can be told from one that
      // was set. The rotation is left at its built-in 1, 2, 3.
      ads->SharingPopInLevels = before;
      ads->RateCoins = 11;
      ads->RateDesc = "kept";
      ads->AdInPages = {7, 7, 7, 7, 7, 7};
      ads->MgImgLinkList = {"kept"};
    });
    c.check(*ads);
  }
}

TEST_F(ConfigServerTest, MoreGamesNumbersNeedNotBeConsecutive) {
  // Pictures 1 and 3 and links 1 and 2 are given. The gaps are closed while reading, so picture 3
  // takes the second position and pairs with link 2.
  CommonDoc doc;
  doc.moregames =
      "mgImgLink1=\"images/mg_bus_route.png\" mgImgLink3=\"images/mg_farm_tractor.jpg\" "
      "mgLinkto1=\"/games/bus-route.html\" mgLinkto2=\"/games/farm-tractor.html\"";
  run(doc);
  // Picture paths without a leading slash are resolved against the document's directory, while
  // links with one start at the server's root.
  const std::string base = server->url() + "/ads2018/";
  EXPECT_EQ(ads->MgImgLinkList,
            (std::vector<std::string>{base + "images/mg_bus_route.png", base + "images/mg_farm_tractor.jpg"}));
  EXPECT_EQ(ads->MgLinkToList, (std::vector<std::string>{server->url() + "/games/bus-route.html",
                                                         server->url() + "/games/farm-tractor.html"}));
  ASSERT_EQ(ads->MgImgList.size(), 2u);
  // Both must exist before the next line looks inside the second.
  ASSERT_TRUE(ads->MgImgList[0] && ads->MgImgList[1]) << "a PNG and a JPEG";
  EXPECT_EQ(ads->MgImgList[1]->texture->width, 256);
  EXPECT_TRUE(tiles->IsCreatedMGList);
  EXPECT_EQ(tiles->MgListCount, 2);
}

TEST_F(ConfigServerTest, RepeatedPictureIsReusedNotFetchedAgain) {
  CommonDoc doc;
  doc.moregames =
      "mgImgLink1=\"images/mg_bus_route.png\" mgImgLink2=\"images/mg_snow_plough.png\" "
      "mgImgLink3=\"images/mg_bus_route.png\" mgLinkto1=\"/a.html\" mgLinkto2=\"/b.html\" mgLinkto3=\"/c.html\"";
  run(doc);
  EXPECT_EQ(requestsFor("/ads2018/images/mg_bus_route.png"), 1);
  EXPECT_EQ(requestsFor("/ads2018/images/mg_snow_plough.png"), 1);
  ASSERT_EQ(ads->MgImgList.size(), 3u);
  // The same sprite object sits in both positions; a second decoding of the same file would give a
  // different one.
  EXPECT_EQ(ads->MgImgList[2], ads->MgImgList[0]);
  EXPECT_NE(ads->MgImgList[1], ads->MgImgList[0]);
  // The chain reached the end of the list, so the tiles get their pictures even though the
  // last position reused one.
  EXPECT_TRUE(tiles->IsCreatedMGList);
}

TEST_F(ConfigServerTest, ChainEndsAtTheFirstPositionWithoutATarget) {
  CommonDoc doc;
  // Three pictures but only two targets: the third position has nowhere to lead.
  doc.moregames =
      "mgImgLink1=\"images/mg_bus_route.png\" mgImgLink2=\"images/mg_snow_plough.png\" "
      "mgImgLink3=\"images/mg_farm_tractor.jpg\" mgLinkto1=\"/a.html\" mgLinkto2=\"/b.html\"";
  run(doc);
  // The list has a place for every picture link, so its length says nothing about how many were
  // loaded; the third place stays empty.
  ASSERT_EQ(ads->MgImgList.size(), 3u);
  EXPECT_TRUE(ads->MgImgList[0] && ads->MgImgList[1]);
  EXPECT_FALSE(ads->MgImgList[2]);
  EXPECT_EQ(requestsFor("/ads2018/images/mg_farm_tractor.jpg"), 0);
  // The tiles are filled when the chain gets to the end of the list, which it doesn't do here.
  EXPECT_FALSE(tiles->IsCreatedMGList);
}

TEST_F(ConfigServerTest, WithoutMoreGamesTheListsStayAndNothingIsFetched) {
  // The list put in beforehand shows that a document without the element doesn't clear it. Its
  // entry isn't fetched either.
  run(CommonDoc{}, kMenuAd, [&] { ads->MgImgLinkList = {"earlier"}; });
  EXPECT_EQ(ads->MgImgLinkList, std::vector<std::string>{"earlier"});
  EXPECT_EQ(ads->AdInPages[0], 1) << "everything else applied";
  for (const std::string& r : server->requests()) EXPECT_FALSE(r.find("/mg_") != std::string::npos) << r;
}

TEST_F(ConfigServerTest, PromotionSectionOfThisAppWinsOverCommon) {
  // The section's element is named after the app's package id, so it is taken from the engine and
  // not written out here.
  const std::string id = engine->get<AppServices>()->packageId();
  prefs(*engine).setString("IsGotWelcomeGift", "true");
  run(CommonDoc{},
      "<games><common mimg=\"images/none.png\" linkto=\"/x\" MgLink=\"/y\" exitLink=\"/z\"/><" + id +
          " mimg=\"images/promo_freight_run.png\" linkto=\"https://hauler.example/freight\" "
          "MgLink=\"/games/index.html\" exitLink=\"/games/exit.html\"/></games>",
      [&] { ads->SkipStartUp = false; });
  EXPECT_EQ(ads->MenuAdImgLink, server->url() + "/ads2018/images/promo_freight_run.png");
  EXPECT_EQ(ads->MenuAdLinkTo, "https://hauler.example/freight");
  EXPECT_EQ(ads->MgLink, server->url() + "/games/index.html");
  EXPECT_EQ(ads->ExitLink, server->url() + "/games/exit.html");
  // The bridge receives the addresses after they are made absolute, the same text that the ad
  // manager holds.
  EXPECT_EQ(bridge->preloaded(/*exitPage=*/true), ads->ExitLink) << "the native side preloads both pages";
  EXPECT_EQ(bridge->preloaded(/*exitPage=*/false), ads->MgLink);
  EXPECT_EQ(bridge->openObjects(), 0);
  ASSERT_TRUE(ads->menuAdImg);
  // The width comes from the decoded file, so this shows that the picture was loaded and not
  // merely requested.
  EXPECT_EQ(ads->menuAdImg->texture->width, 1024);
  EXPECT_TRUE(ads->IsMenuLoaded) << "the picture arrived after the welcome gift: the menu opens at once";
  EXPECT_TRUE(logged("---------- found"));
}

TEST_F(ConfigServerTest, PromotionFallsBackToCommonAndStopsAtAMissingAttribute) {
  // The section has an empty picture and no exitLink, and there is none for this app's id, so the
  // common one is used.
  run(CommonDoc{},
      "<games><common mimg=\"\" linkto=\"/games/freight-run.html\" MgLink=\"/games/index.html\"/></games>");
  EXPECT_TRUE(logged("not found"));
  // An empty picture stays empty. Joined to the server's address it would look like a link and be
  // fetched.
  EXPECT_EQ(ads->MenuAdImgLink, "");
  EXPECT_EQ(ads->MgLink, server->url() + "/games/index.html");
  EXPECT_EQ(ads->ExitLink, "") << "missing: reading stopped";
  EXPECT_EQ(bridge->preloaded(/*exitPage=*/false), "") << "nor are the pages preloaded";
  EXPECT_FALSE(ads->menuAdImg);
  for (const std::string& r : server->requests()) EXPECT_EQ(r.find("/images/"), std::string::npos) << r;
  EXPECT_FALSE(ads->IsMenuLoaded);
}

TEST_F(ConfigServerTest, MissingOrBrokenDocumentsApplyNothing) {
  // The closing GameData tag is missing, although the levels before it are readable. None of them
  // may be applied, so the document has to be parsed whole first.
  site.write("ads2018/allcomman.xml", "<GameData><PopUpLvls RateInLvls=\"4\" ShareInLvls=\"4\"/>");
  // Uses addFramework directly, since run() would write this file again.
  std::filesystem::remove(site.path() / "ads2018" / "Driving.xml");
  addFramework();
  settle();
  EXPECT_TRUE(ads->RatingPopInLevels.empty());
  EXPECT_EQ(countLines("---------- error DoSomething", LogLevel::Error), 1) << "the promotion document is a 404";
  EXPECT_TRUE(logged("HTTP 404"));
  EXPECT_TRUE(logged("----------------Error loading :\n"));
  // The broken document still arrived, so it counts as loaded once; the missing one doesn't.
  EXPECT_EQ(countLines("------------------------ loaded", LogLevel::Error), 1);
  EXPECT_EQ(ads->MenuAdImgLink, "");
}

TEST_F(ConfigServerTest, OfflineDownloadsNothing) {
  // Set before the framework exists, so that both readers find the engine offline at their first
  // frame.
  engine->get<AppServices>()->setOffline(true);
  run(CommonDoc{});
  EXPECT_EQ(countLines("No Internet Connection to get XML data", LogLevel::Warning), 2);
  EXPECT_TRUE(server->requests().empty());
  EXPECT_EQ(ads->RotationVideoAdsList, (std::vector<int>{1, 2, 3}));
}

TEST_F(ConfigServerTest, PromotionPageOpensOnceOnTheFirstArrivalAtTheMenu) {
  // The first number of `pages` decides whether the promotion may open at the menu: it opens for 1
  // and stays closed for 0.
  for (const char* pages : {"1", "0"}) {
    SCOPED_TRACE(pages);
    InstanceRegistry::get().resetAll();
    engine = std::make_unique<Engine>();
    addLayers(server->url());
    engine->scenes().setBuildList({"Start", "MainMenu"});
    engine->scenes().setBuilder([](Engine&, const SceneInfo&) {});
    std::vector<std::string> opened;
    engine->get<AppServices>()->setUrlLauncher([&](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    prefs(*engine).setString("IsGotWelcomeGift", "true");
    CommonDoc doc;
    doc.pages = pages;
    MenuAdPage* page = nullptr;
    run(doc, kMenuAd, [&] {
      // The page hangs under the framework object, which is marked persistent, so it is still
      // there once the menu has replaced the start scene.
      GameObject& root = engine->createObject("MenuAdPage", ads->gameObject());
      GameObject& img = engine->createObject("MenuAdImg", &root);
      img.addComponent<Image>();
      page = &root.addComponent<MenuAdPage>();
      page->MenuAdImg = img.ref();
      // The cast goes from the component's base pointer to the concrete page and from there to
      // PopupPage, the type the ad manager's reference holds.
      ads->menuAdPage = Ref<PopupPage>(
          std::static_pointer_cast<PopupPage>(std::static_pointer_cast<MenuAdPage>(page->shared_from_this())));
      ads->SkipStartUp = false;
    });
    ASSERT_EQ(engine->scenes().activeScene().name, "MainMenu") << "the picture arrived: the menu opens at once";
    EXPECT_FALSE(page->gameObject()->activeSelf()) << "not before menuAdDelay";
    // Runs past menuAdDelay, after which an allowed page has to be on screen.
    seconds(1.1);
    const bool shown = std::string(pages) == "1";
    EXPECT_EQ(page->gameObject()->activeSelf(), shown);
    if (!shown) continue;
    EXPECT_EQ(page->MenuAdImg.get()->getComponent<Image>()->sprite(), ads->menuAdImg);
    page->MenuAdClick();
    EXPECT_EQ(opened, std::vector<std::string>{server->url() + "/games/freight-run.html"});
    EXPECT_FALSE(page->gameObject()->activeSelf());
    // Arrives at the menu a second time and waits longer than before; the page must stay closed
    // although the picture and the setting are unchanged.
    engine->scenes().loadScene("MainMenu");
    seconds(2);
    EXPECT_FALSE(page->gameObject()->activeSelf()) << "once a run";
  }
}

TEST_F(ConfigServerTest, TileRotatesOverLaunchesAndLeadsToItsGame) {
  CommonDoc doc;
  doc.moregames =
      "mgImgLink1=\"images/mg_bus_route.png\" mgImgLink2=\"images/mg_snow_plough.png\" "
      "mgImgLink3=\"images/mg_farm_tractor.jpg\" mgLinkto1=\"https://a.example/\" mgLinkto2=\"/b.html\" "
      "mgLinkto3=\"file:///etc/passwd\"";
  std::vector<std::string> opened;
  engine->get<AppServices>()->setUrlLauncher([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  std::vector<GameObject*> tileObjects;
  run(doc, kMenuAd, [&] {
    // The tiles are created in order, because a tile, its picture and its link belong together by
    // their position in the lists.
    for (int i = 0; i < 3; ++i) {
      GameObject& t = engine->createObject("Tile" + std::to_string(i), tiles->gameObject());
      t.addComponent<Image>();
      tiles->MGList.push_back(t.ref());
      tileObjects.push_back(&t);
    }
    // Stands for an earlier launch that showed tile 1.
    prefs(*engine).setInt("LastShownMGIndex", 1);
  });
  ASSERT_TRUE(tiles->IsCreatedMGList);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(tileObjects[static_cast<std::size_t>(i)]->getComponent<Image>()->sprite(),
              ads->MgImgList[static_cast<std::size_t>(i)]);
  std::vector<int> shownTiles;
  // Each opening shows the tile after the last one and wraps at three: (1 + 1) % 3 = 2, then 0,
  // then 1. Close comes before the next Open so that each is a new showing.
  for (int opening = 0; opening < 3; ++opening) {
    tiles->Open();
    for (int i = 0; i < 3; ++i)
      if (tileObjects[static_cast<std::size_t>(i)]->activeSelf()) shownTiles.push_back(i);
    tiles->Close();
  }
  EXPECT_EQ(shownTiles, (std::vector<int>{2, 0, 1})) << "after 1 comes 2, then round to 0";
  // The preference follows every opening and so ends on 1, the last tile shown; the next launch
  // continues from there.
  EXPECT_EQ(prefs(*engine).getInt("LastShownMGIndex", -1), 1);
  // Presses 0 and 1 open their pages, 2 has a file address and 3 is past the end of the list, so
  // two addresses are recorded from four presses.
  for (int i = 0; i < 4; ++i) tiles->MGBtnClick(i);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://a.example/", server->url() + "/b.html"}))
      << "a local file is never opened; a position without a target does nothing";
}

TEST_F(ConfigServerTest, FirstLaunchMenuWaitsForTheWelcomeGiftThenOpensAtOnce) {
  WelcomeGiftPage* gift = nullptr;
  // IsGotWelcomeGift isn't set here, unlike in the tests above, which makes this a first launch.
  // By the time run() returns, the downloads have ended and the gift is open.
  run(CommonDoc{}, kMenuAd, [&] {
    GameObject& page = engine->createObject("WelcomeGiftPage", ads->gameObject());
    gift = &page.addComponent<WelcomeGiftPage>();
    ads->welcomeGiftPage = Ref<PopupPage>(
        std::static_pointer_cast<PopupPage>(std::static_pointer_cast<WelcomeGiftPage>(gift->shared_from_this())));
    ads->SkipStartUp = false;
  });
  ASSERT_TRUE(ads->menuAdImg) << "the picture is stored";
  ASSERT_TRUE(gift->gameObject()->activeSelf());
  EXPECT_EQ(engine->scenes().activeScene().name, "") << "no menu while the gift is on screen";
  // 9 seconds go past the 8-second rule, so closing the gift is the one thing left that can open
  // the menu.
  seconds(9);
  EXPECT_EQ(engine->scenes().activeScene().name, "") << "nor after 8 seconds: the gift holds it";
  gift->Close();
  // Two frames are far less than another wait of 8 seconds, so the menu can't be opening by a
  // timer that began at the closing.
  frames(2);
  EXPECT_EQ(engine->scenes().activeScene().name, "MainMenu") << "the picture is there: at once";
}

}  // namespace
}  // namespace hauler::test
