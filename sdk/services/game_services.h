#pragma once
// The platform's game services as the game sees them: player sign-in, achievements and a
// leaderboard, and the services' own views of them. Every answer arrives later, on the main
// loop, through the callback given with the request.
#include <functional>
#include <string>

#include "engine/core/subsystem.h"

namespace hauler {

class GameServices : public Subsystem {
 public:
  using Done = std::function<void(bool success)>;

  /// Builds the default client configuration, initialises the services with it and makes
  /// them the app's social platform.
  virtual void initialise(bool debugLog) = 0;
  virtual void setDefaultLeaderboard(const std::string& leaderboardId) = 0;
  virtual bool isAuthenticated() const = 0;
  /// Signs the player in. Interactive sign-in asks the player; silent sign-in never shows
  /// anything and fails when the player has not agreed before.
  virtual void authenticate(bool silent, Done done) = 0;
  /// Reports progress (per cent) towards an achievement; 100 unlocks it.
  virtual void reportProgress(const std::string& achievementId, double percent, Done done) = 0;
  virtual void reportScore(long score, const std::string& leaderboardId, Done done) = 0;
  virtual void showLeaderboardUI() = 0;
  virtual void showAchievementsUI() = 0;
};

}  // namespace hauler
