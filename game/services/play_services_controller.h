#pragma once
// The game's link to the platform's game services: sign-in (interactive the first time,
// silent once the player has agreed), the leaderboard and achievements views, and an
// achievement for each level of a list. Reached through `instance`, mostly by the ad manager.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hauler {

class GameServices;

class PlayServicesController : public Component {
 public:
  static inline Instance<PlayServicesController> instance;

  /// The automatic sign-in ran for this component.
  bool IsCheckedSignIn = false;
  /// Levels that unlock an achievement; position k selects achievement slot k (scene).
  std::vector<int> UnlockAchievementsInLvls;

  void CheckAutoSignIn();
  void SignIn();
  void SignInCallback(bool success);
  void ShowLeaderBoards();
  void ShowAchievements();
  void Check_UnlockAchievement(int LvlNo);
  void SubmitScoreToLB(int score);

  /// The achievement id of a slot (0 to 9).
  const std::string& achievementId(std::size_t slot) const { return AchievementIds.at(slot); }

  void awake() override;
  void start() override;

 private:
  GameServices* services() const;
  bool signedIn() const;
  std::function<void(bool)> signInDone();
  std::string leaderboardId() const;

  std::array<std::string, 10> AchievementIds;
};

/// Settings keys that hold the game-services identifiers, with the project's ids as defaults.
inline constexpr const char* kLeaderboardIdKey = "GameServicesLeaderboardId";
inline constexpr const char* kAchievementIdKeyPrefix = "GameServicesAchievementId";

class ComponentRegistry;
void registerServicesComponents(ComponentRegistry& registry);

}  // namespace hauler
