#pragma once
// The main menu page: coin label, play, the game-services achievements and leaderboard,
// more games, privacy link and the exit page. Running it
// once marks the run as started from the menu, so the in-game scene plays the chosen level
// and truck.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;
class Text;

class Menu : public Component {
 public:
  static inline Instance<Menu> _instance;

  // Scene data.
  Ref<Text> totalCoinsText;
  Ref<GameObject> ExitPage;

  void PlayClick();
  void MoreGames();
  /// The game-services achievements view (it asks the player to sign in first if needed).
  void Ach();
  /// The game-services leaderboard view.
  void LB();
  void Prviacy();
  void ShowExit(bool show);
  void quit();
  void UpdateCoinText();

  void awake() override;
  void start() override;
  void onEnable() override { UpdateCoinText(); }
  void update() override { UpdateCoinText(); }
};

/// The no-network exit popup.
class ExitPopUp : public Component {
 public:
  static inline Instance<ExitPopUp> instance;

  // Scene data.
  Ref<GameObject> ExitInNoNet;
  Ref<GameObject> PopUp;
  Ref<GameObject> YesBtn;
  Ref<GameObject> NoBtn;

  void NoClick();
  void YesClick();

  void awake() override;
};

/// The publisher's name on the app store, for the list of its games.
inline constexpr const char* kPublisherStoreName = "Hauler Games";
/// The privacy policy, opened in the system browser.
inline constexpr const char* kPrivacyPolicyUrl = "https://hauler-game.example/privacy";

/// Quits the app through the platform, when the engine has it.
void quitApp(Engine& engine);

}  // namespace hauler
