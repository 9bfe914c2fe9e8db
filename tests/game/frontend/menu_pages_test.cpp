// The menu scene's page switcher, first-launch keys and button dispatcher.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/app/app_services.h"
#include "engine/audio/audio_system.h"
#include "game/ads/ad_manager.h"
#include "game/core/game_enum.h"
#include "game/frontend/audio_clip_manager.h"
#include "game/frontend/page_handler.h"
#include "game/frontend/settings_kav.h"
#include "game/frontend/ui_input_handler.h"
#include "game/level/game_manager.h"
#include "game/level/level_complete.h"
#include "game/services/play_services_controller.h"
#include "sdk/services/game_services_standin.h"
#include "tests/game/frontend/menu_scene.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

// Runs the shipped menu on the headless engine and follows a press from its button to the page,
// sound or service view it changes. Some buttons act at once, while others leave a name with
// UIInputHandler, which dispatches it after 0.2 s of game time. PageHandler then switches the
// pages under "Canvas" and times the loading panel. Stored progress, the audio volume and static
// flags carry over from one scene load to the next, so several tests load the menu twice. pages()
// needs the menu open, as it dereferences the handler's static instance.
class MenuPagesTest : public MenuSceneFixture {
 protected:
  void SetUp() override { setUpEngine(); }
  PageHandler& pages() { return *PageHandler::_instance.get(); }
};

// The page table test sets and checks just these pages, so a page missing here would go untested
// there. The loading panel and the exit page are checked by their own paths.
const std::vector<std::string> kPages{"MenuPage",       "UpgradePage",        "ModeSelectPage",
                                      "EnviSelectPage", "LevelSelectionPage", "SettingsPage"};

TEST_F(MenuPagesTest, FirstLaunchCreatesTheProgressKeysAndLaterLaunchesKeepThem) {
  openMenu();
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store->getInt(GameEnum::totalCoins, -1), 0);
  EXPECT_EQ(store->getString(GameEnum::vehiclePurchased), "1000000000");
  EXPECT_EQ(store->getInt(GameEnum::levelUnlocked), 1);
  EXPECT_EQ(store->getString(GameEnum::isShareDone), "false");
  EXPECT_TRUE(GameManager::cameFromMenu);
  for (const auto& p : kPages) EXPECT_EQ(shown("Canvas/" + p), p == "MenuPage") << p;
  EXPECT_TRUE(logged("PageHandlerStart"));

  // A gift credited before the menu, and progress made since, survive the next set-up.
  store->setInt(GameEnum::totalCoins, 250);
  store->setString(GameEnum::vehiclePurchased, "1001000000");
  store->setInt(GameEnum::levelUnlocked, 4);
  store->setString(GameEnum::isShareDone, "true");
  // The load is followed by two frames, so the new menu's set-up has run before the store is read
  // again.
  engine->scenes().loadScene("MainMenu");
  frames(2, kGameFrame);
  EXPECT_EQ(store->getInt(GameEnum::totalCoins), 250);
  EXPECT_EQ(store->getString(GameEnum::vehiclePurchased), "1001000000");
  EXPECT_EQ(store->getInt(GameEnum::levelUnlocked), 4);
  EXPECT_EQ(store->getString(GameEnum::isShareDone), "true");
  EXPECT_EQ(textOf("Canvas/MenuPage/CoinPill/Coins"), "250");
}

TEST_F(MenuPagesTest, EachPageChangeShowsAndHidesExactlyItsPagesAndTimesTheLoadingPanel) {
  // A page in neither set must keep the state it had. Open_ModeSelection, for one, leaves
  // MenuPage, LevelSelectionPage and SettingsPage as they were.
  struct Row {
    const char* name;
    std::function<void(PageHandler&)> op;
    std::set<std::string> shows, hides;
    double loading;  // seconds the loading panel stays up, 0 for none
  };
  const std::vector<Row> table{
      {"Open_Menu",
       [](PageHandler& p) { p.Open_Menu(); },
       {"MenuPage"},
       {"UpgradePage", "LevelSelectionPage", "SettingsPage"},
       0},
      {"Open_Upgrade",
       [](PageHandler& p) { p.Open_Upgrade(); },
       {"UpgradePage"},
       {"MenuPage", "LevelSelectionPage", "SettingsPage", "ModeSelectPage"},
       1.5},
      {"Open_ModeSelection",
       [](PageHandler& p) { p.Open_ModeSelection(); },
       {"ModeSelectPage"},
       {"UpgradePage", "EnviSelectPage"},
       1.0},
      {"Open_EnviSelection",
       [](PageHandler& p) { p.Open_EnviSelection(); },
       {"EnviSelectPage"},
       {"ModeSelectPage"},
       1.0},
      {"Open_LevelSelection",
       [](PageHandler& p) { p.Open_LevelSelection(); },
       {"LevelSelectionPage"},
       {"EnviSelectPage", "UpgradePage", "SettingsPage", "MenuPage"},
       1.5},
      {"Open_Settings",
       [](PageHandler& p) { p.Open_Settings(); },
       {"SettingsPage"},
       {"MenuPage", "UpgradePage", "LevelSelectionPage"},
       0},
      {"Close_Settings", [](PageHandler& p) { p.Close_Settings(); }, {"MenuPage"}, {"SettingsPage"}, 0},
  };
  openMenu();
  for (const Row& row : table) {
    SCOPED_TRACE(row.name);
    // Both starting states are needed: with all pages shown a missing show would go unnoticed, and
    // with all hidden a missing hide would.
    for (bool before : {true, false}) {
      for (const auto& p : kPages) at("Canvas/" + p)->setActive(before);
      // Starts each pass with the panel down, so a panel seen after the call was raised by that
      // call.
      pages().closeLoading();
      row.op(pages());
      for (const auto& p : kPages) {
        const bool expected = row.shows.contains(p) ? true : row.hides.contains(p) ? false : before;
        EXPECT_EQ(shown("Canvas/" + p), expected) << p << (before ? " (all shown before)" : " (all hidden before)");
      }
      EXPECT_EQ(shown("Canvas/LoadingPanel"), row.loading > 0);
      if (row.loading > 0) {
        // Brackets the panel's end by 0.05 s, or three frames, on each side: a 1.5 s panel is up
        // at 1.45 s and gone at 1.55 s.
        seconds(row.loading - 0.05, kGameFrame);
        EXPECT_TRUE(shown("Canvas/LoadingPanel"));
        seconds(0.1, kGameFrame);
        EXPECT_FALSE(shown("Canvas/LoadingPanel"));
      }
    }
  }
}

TEST_F(MenuPagesTest, PlayShowsTheGarageAtOnceUnderTheLoadingPanelAndSwitchesTheMusic) {
  openMenu();
  auto* player = AudioClipManager::Instance(*engine);
  ASSERT_TRUE(player);
  EXPECT_EQ(player->Sounds[0], pages().MenuSound);
  // With equal tunes the later check on SelectionSound would pass even if the music never changed.
  ASSERT_NE(pages().MenuSound, pages().SelectionSound) << "the shipped menu has two tunes";
  // No frame is stepped between this tap and the checks on the pages, so Play cannot be waiting
  // for a delayed dispatch.
  ASSERT_TRUE(tap("Canvas/MenuPage/Play"));
  EXPECT_TRUE(shown("Canvas/UpgradePage"));
  EXPECT_FALSE(shown("Canvas/MenuPage"));
  EXPECT_TRUE(shown("Canvas/LoadingPanel"));
  EXPECT_EQ(player->Sounds[0], pages().SelectionSound);
  seconds(1.45, kGameFrame);
  EXPECT_TRUE(shown("Canvas/LoadingPanel"));
  seconds(0.1, kGameFrame);
  EXPECT_FALSE(shown("Canvas/LoadingPanel"));
}

TEST_F(MenuPagesTest, DispatchWaitsTwoTenthsAndTwoQuickPressesBothRunTheLastName) {
  openMenu();
  auto* handler = at("MenuSystem")->getComponent<UIInputHandler>();
  // The handler keeps one name for all waiting dispatches. This press falls due at 0.2 s and the
  // next, made at 0.1 s, at 0.3 s, but the second name has replaced the first by then.
  handler->StringName("SettingsOpen");
  seconds(0.1, kGameFrame);
  handler->StringName("Back");
  pages().Open_Settings();  // the settings page is up when both dispatches arrive
  seconds(0.08, kGameFrame);
  EXPECT_TRUE(shown("Canvas/SettingsPage")) << "nothing is dispatched before 0.2 s";
  // Moves from 0.18 s to 0.22 s, past the first dispatch but short of the second.
  seconds(0.04, kGameFrame);
  EXPECT_TRUE(shown("Canvas/MenuPage")) << "the first dispatch ran the last name, Back";
  EXPECT_FALSE(shown("Canvas/SettingsPage"));
  int backs = 0;
  for (const auto& l : log) backs += l == "Back";
  // Reaches 0.32 s, past the second dispatch. The log is counted again because a second Back
  // changes no page.
  seconds(0.1, kGameFrame);
  int after = 0;
  for (const auto& l : log) after += l == "Back";
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(after, 2) << "the second dispatch runs Back again";
  EXPECT_FALSE(dispatchButtonName(*engine, "back")) << "names are case-sensitive";
}

TEST_F(MenuPagesTest, APressedButtonShrinksAndSpringsBackButWaitsWhileTimeStands) {
  openMenu();
  GameObject* settings = at("Canvas/MenuPage/Settings");
  ASSERT_TRUE(tap("Canvas/MenuPage/Settings"));
  seconds(0.05, kGameFrame);
  EXPECT_LT(settings->transform().localScale().x, 0.99f);
  seconds(0.1, kGameFrame);
  EXPECT_FLOAT_EQ(settings->transform().localScale().x, 1.0f);

  // Brings the time since the tap to 0.25 s, past the 0.2 s dispatch.
  seconds(0.1, kGameFrame);
  ASSERT_TRUE(shown("Canvas/SettingsPage"));
  pages().Close_Settings();
  frames(1, kGameFrame);
  // Stops game time while frames go on. The button shrinks to 0.9 and stays there, as both its
  // return and the dispatch need game time.
  engine->time().setTimeScale(0);
  ASSERT_TRUE(tap("Canvas/MenuPage/Settings"));
  seconds(1.0, kGameFrame);
  EXPECT_FLOAT_EQ(settings->transform().localScale().x, 0.9f) << "the shrink runs in real time";
  EXPECT_FALSE(shown("Canvas/SettingsPage")) << "the dispatch waits for game time";
  engine->time().setTimeScale(1);
  seconds(0.25, kGameFrame);
  EXPECT_FLOAT_EQ(settings->transform().localScale().x, 1.0f);
  EXPECT_TRUE(shown("Canvas/SettingsPage"));
}

TEST_F(MenuPagesTest, AfterACompletedLevelTheMenuOpensOnLevelSelectionOnce) {
  // Set before the load because the menu reads the flag as it starts and clears it, so the second
  // load below opens on the main page.
  LevelComplete::isLevelComplete = true;
  openMenu();
  EXPECT_TRUE(shown("Canvas/LevelSelectionPage"));
  EXPECT_FALSE(shown("Canvas/MenuPage"));
  EXPECT_FALSE(LevelComplete::isLevelComplete);
  engine->scenes().loadScene("MainMenu");
  frames(2, kGameFrame);
  EXPECT_TRUE(shown("Canvas/MenuPage"));
  EXPECT_FALSE(shown("Canvas/LevelSelectionPage"));
}

TEST_F(MenuPagesTest, TheSoundSwitchSilencesBothScenesUntilTheNextMenuSwitchesItOn) {
  openMenu();
  // The audio system belongs to the engine and not to a scene, so its master volume outlives the
  // loads below.
  auto* audio = engine->get<AudioSystem>();
  tapAndSettle("Canvas/MenuPage/Settings", 0.3);
  ASSERT_TRUE(SettingsKav::_instance);
  EXPECT_FLOAT_EQ(audio->masterVolume(), 1.0f);
  EXPECT_EQ(textOf("Canvas/SettingsPage/Card/SoundRow/Sound/Label"), "ON");
  tapAndSettle("Canvas/SettingsPage/Card/SoundRow/Sound", 0.3);
  EXPECT_FLOAT_EQ(audio->masterVolume(), 0.0f);
  EXPECT_EQ(textOf("Canvas/SettingsPage/Card/SoundRow/Sound/Label"), "OFF");
  EXPECT_TRUE(logged("SoundOff"));
  // setUpEngine() was called without levels, so this scene loads empty. What is tested is that
  // changing scenes leaves the volume alone.
  engine->scenes().loadScene("InGame");
  frames(2, kGameFrame);
  EXPECT_FLOAT_EQ(audio->masterVolume(), 0.0f) << "the level stays silent";
  engine->scenes().loadScene("MainMenu");
  frames(2, kGameFrame);
  EXPECT_FLOAT_EQ(audio->masterVolume(), 0.0f);
  // Loading the menu did not bring the sound back; opening its settings page does.
  tapAndSettle("Canvas/MenuPage/Settings", 0.3);
  EXPECT_FLOAT_EQ(audio->masterVolume(), 1.0f) << "a new settings page switches sound on";
  EXPECT_EQ(textOf("Canvas/SettingsPage/Card/SoundRow/Sound/Label"), "ON");
}

TEST_F(MenuPagesTest, ExitPageOpensFromItsButtonAndNoClosesIt) {
  openMenu();
  ASSERT_TRUE(tap("Canvas/MenuPage/Exit"));
  EXPECT_TRUE(shown("Canvas/MenuPage/ExitPage"));
  // No and Yes are checked right after their taps, with no wait for a dispatch.
  ASSERT_TRUE(tap("Canvas/MenuPage/ExitPage/Card/No"));
  EXPECT_FALSE(shown("Canvas/MenuPage/ExitPage"));
  EXPECT_FALSE(quitRequested(*engine));
  ASSERT_TRUE(tap("Canvas/MenuPage/Exit"));
  ASSERT_TRUE(tap("Canvas/MenuPage/ExitPage/Card/Yes"));
  EXPECT_TRUE(quitRequested(*engine));
}

TEST_F(MenuPagesTest, TheGameServicesButtonsAskForASignInThenOpenTheirViews) {
  TempDir data;
  auto& services = engine->addSubsystem<GameServicesStandIn>(*engine, data.path() / "game_services.json");
  // The probe always reports a connection, so the result does not depend on the machine's network.
  engine->get<AppServices>()->setNetworkProbe([] { return true; });
  // The start scene's framework, which outlives the menu's load.
  GameObject& framework = engine->createObject("Framework");
  engine->markPersistent(framework);
  framework.addComponent<AdManager>().SkipStartUp = true;
  framework.addComponent<PlayServicesController>();
  openMenu();
  seconds(1, kGameFrame);
  ASSERT_TRUE(services.consentShown()) << "the menu's automatic sign-in asks first";
  // Declining leaves the player signed out, which the loop below needs for each button to ask
  // again.
  services.declineConsent();
  seconds(0.5, kGameFrame);
  for (const char* button : {"Achievements", "LeaderBoard"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(tap(std::string("Canvas/MenuPage/") + button));
    seconds(0.5, kGameFrame);
    EXPECT_TRUE(services.consentShown()) << "not signed in: the button asks again";
    EXPECT_FALSE(services.achievementsShown() || services.leaderboardShown());
    services.declineConsent();
    seconds(0.5, kGameFrame);
  }
  ASSERT_TRUE(tap("Canvas/MenuPage/Achievements"));
  seconds(0.5, kGameFrame);
  services.acceptConsent();
  seconds(1, kGameFrame);
  // Tapped again after the sign-in, so the view is opened by a press made while signed in.
  ASSERT_TRUE(tap("Canvas/MenuPage/Achievements"));
  seconds(0.5, kGameFrame);
  EXPECT_TRUE(services.achievementsShown());
  // Closes the achievements first, so the last check shows that LeaderBoard opened its own view
  // alone.
  services.closeViews();
  ASSERT_TRUE(tap("Canvas/MenuPage/LeaderBoard"));
  seconds(0.5, kGameFrame);
  EXPECT_TRUE(services.leaderboardShown());
  EXPECT_FALSE(services.achievementsShown());
}

}  // namespace
}  // namespace hauler::test
