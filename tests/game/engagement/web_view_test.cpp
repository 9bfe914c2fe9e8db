// The web-view bridge: the more-games and exit pages and the back key, the calls the native
// side sends back, toasts and the system share.
#include "engine/app/app_services.h"
#include "engine/input/key.h"
#include "tests/game/engagement/engagement_fixture.h"

namespace hauler::test {
namespace {

class WebViewTest : public EngagementFixture {
 protected:
  void SetUp() override {
    ads->MgLink = "https://hauler.example/more-games";
    ads->ExitLink = "https://hauler.example/exit";
  }
  // Holds the key for one frame and leaves it up for another, so that consecutive calls count as
  // separate presses.
  void back() {
    input->injectKey(Key::Escape, true);
    frames(1);
    input->injectKey(Key::Escape, false);
    frames(1);
  }
};

// The same key means different things depending on what is open: it closes a visible page, and
// with none visible it opens the exit page. Each step compares the game's flag with the page the
// bridge reports, as the two must agree.
TEST_F(WebViewTest, BackClosesTheMoreGamesPageThenOpensAndClosesTheExitPage) {
  web->backKeyOpensExitPage = true;
  ads->ShowMoreGames();
  EXPECT_TRUE(web->showWebView);
  EXPECT_EQ(bridge->pageShown(), "more-games");
  EXPECT_EQ(bridge->pageAddress(), "https://hauler.example/more-games");
  back();
  EXPECT_FALSE(web->showWebView);
  EXPECT_EQ(bridge->pageShown(), "");
  back();
  EXPECT_TRUE(web->showExitView);
  EXPECT_EQ(bridge->pageShown(), "exit");
  back();
  EXPECT_FALSE(web->showExitView);
  EXPECT_EQ(bridge->pageShown(), "");
  // Both pages have been opened and closed by now, so a bridge object still open would have leaked
  // from one of them.
  EXPECT_EQ(bridge->openObjects(), 0);
}

TEST_F(WebViewTest, ThePagesOwnControlsCallTheGameBack) {
  ads->ShowMoreGames();
  bridge->pressOpenInBrowser();
  EXPECT_EQ(opened, std::vector<std::string>{"https://hauler.example/more-games"});
  bridge->pressGameTile("com.hauler.cityhauler");
  // Calls from the native side get a few frames to reach the game. The tile sends just a package
  // id, and the game builds the market link from it.
  run(0.1);
  EXPECT_EQ(toasts, std::vector<std::string>{"market://details?id=com.hauler.cityhauler"});
  bridge->pressClose();
  run(0.1);
  EXPECT_FALSE(web->showWebView) << "the native side's hide clears the flags";
  // Calls the back action directly to bring up the exit page, whose quit control is pressed next.
  web->BackPressedAction();
  bridge->pressQuit();
  run(0.1);
  EXPECT_TRUE(app->quitRequested());
}

// An id needs at least two parts separated by dots. "hauler" has one, "com..x" and ".com.x"
// contain an empty part, and "1com.x" starts with a digit. The others carry a space, a slash or an
// ampersand, which could otherwise change the meaning of the link.
TEST_F(WebViewTest, OnlyAPackageIdGoesIntoAStoreLink) {
  for (const char* bad : {"", "hauler", "com..x", "1com.x", "com.x&id=evil", "com.x/../y", "com.x y", ".com.x"}) {
    SCOPED_TRACE(bad);
    web->OpenLink(bad);
  }
  EXPECT_TRUE(toasts.empty());
  EXPECT_TRUE(opened.empty());
  // An accepted id after all the refusals shows that the empty lists above come from the check and
  // not from a link that never works.
  web->OpenLink("com.publisher.game_2");
  EXPECT_EQ(toasts, std::vector<std::string>{"market://details?id=com.publisher.game_2"});
}

TEST_F(WebViewTest, APageThatMayNotBeOpenedIsNotShown) {
  // The scheme is not a web one, so the page is refused. The flag must stay false, or the next
  // back press would try to close a page that is not there.
  ads->MgLink = "file:///etc/passwd";
  ads->ShowMoreGames();
  EXPECT_FALSE(web->showWebView);
  EXPECT_EQ(bridge->pageShown(), "");
  EXPECT_EQ(bridge->openObjects(), 0);
}

TEST_F(WebViewTest, ToastsAndTheSystemShareShowOnScreen) {
  ads->ShowToast("No video ready");
  EXPECT_EQ(toasts, std::vector<std::string>{"No video ready"});
  EXPECT_TRUE(ads->ShareIT());
  EXPECT_EQ(app->clipboardText(), "Try Hauler");
  EXPECT_EQ(toasts.back(), "Link copied to the clipboard");
  EXPECT_EQ(coins(), 0) << "the system share pays nothing";
}

}  // namespace
}  // namespace hauler::test
