#pragma once
// Game services on this desktop: they behave as the phone's would from the game's side. An
// interactive sign-in shows a consent dialog the player can accept or decline; a silent one
// succeeds only when the player agreed before. Answers come after a short delay on the main
// loop, and every request fails without a network. Progress and scores go to the services'
// own file in the data folder. The leaderboard and achievements views are panels over the
// game.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "sdk/common/answer_queue.h"
#include "sdk/services/game_services.h"
#include "sdk/services/services_store.h"

namespace hauler {

class Engine;
class GameObject;
class Text;
class Icon;

class GameServicesStandIn : public GameServices {
 public:
  /// Seconds between a request and its answer.
  static constexpr double kLatency = 0.4;

  GameServicesStandIn(Engine& engine, std::filesystem::path storeFile);

  void initialise(bool debugLog) override;
  void setDefaultLeaderboard(const std::string& leaderboardId) override;
  bool isAuthenticated() const override { return signedIn_; }
  void authenticate(bool silent, Done done) override;
  void reportProgress(const std::string& achievementId, double percent, Done done) override;
  void reportScore(long score, const std::string& leaderboardId, Done done) override;
  void showLeaderboardUI() override;
  void showAchievementsUI() override;

  /// Delivers due answers; the back key closes a view or declines the consent on screen.
  void beginFrame() override;

  // What the player sees, for tests and scenarios.
  bool consentShown() const;
  void acceptConsent() { answerConsent(true); }
  void declineConsent() { answerConsent(false); }
  bool leaderboardShown() const;
  bool achievementsShown() const;
  void closeViews();
  /// The achievements view's state line of each of the project's achievements, in order.
  std::vector<std::string> achievementStates() const;
  const ServicesStore& store() const { return store_; }

 private:
  bool online() const;
  void answer(Done done, bool success);
  void answerConsent(bool accepted);
  void buildConsent();
  void buildLeaderboard();
  void buildAchievements();
  void refreshAchievements();

  Engine& engine_;
  AnswerQueue answers_;
  ServicesStore store_;
  bool initialised_ = false;
  bool signedIn_ = false;
  std::string defaultBoard_;
  Done pendingInteractive_;
  Ref<GameObject> consent_;
  Ref<GameObject> leaderboard_;
  Ref<Text> leaderboardScore_;
  Ref<GameObject> achievements_;
  std::vector<Ref<Text>> achievementStates_;
  std::vector<Ref<Icon>> achievementIcons_;
};

}  // namespace hauler
