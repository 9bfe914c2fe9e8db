/*
 * Wraps the platform's game services behind a sign-in check. Start prepares the service and fills
 * the achievement slots from settings, with built-in ids as fallback. Sign-in answers arrive later
 * through a callback, and a success is remembered in settings so that the next automatic check can
 * run silently. Views, scores and achievements go through only while signed in; the two views
 * start a sign-in otherwise, while scores and achievements are dropped.
 */
#include "game/services/play_services_controller.h"

#include <algorithm>
#include <array>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/prefs.h"
#include "sdk/services/game_services.h"

namespace hauler {
namespace {

// The identifiers the game-services console issued for this game.
constexpr const char* kDefaultLeaderboardId = "CgkIhl0Vr2sQEAIQBg";  // leaderboard_high_score
constexpr std::array<const char*, 5> kDefaultAchievementIds = {
    "CgkIhl0Vr2sQEAIQAQ",  // achievement_1
    "CgkIhl0Vr2sQEAIQAg",  // achievement_2
    "CgkIhl0Vr2sQEAIQAw",  // achievement_3
    "CgkIhl0Vr2sQEAIQBA",  // achievement_4
    "CgkIhl0Vr2sQEAIQBQ",  // achievement_5
};

}  // namespace

void PlayServicesController::awake() {
  instance.publish(*this);
  IsCheckedSignIn = false;
}

GameServices* PlayServicesController::services() const { return engine().get<GameServices>(); }

std::function<void(bool)> PlayServicesController::signInDone() {
  // The answer comes later; a component gone by then has nobody to tell.
  return [weak = weak_from_this()](bool ok) {
    if (auto self = weak.lock(); self && !self->isDestroyed())
      static_cast<PlayServicesController&>(*self).SignInCallback(ok);
  };
}

// True also proves that services() is not null, which is why callers use that pointer without a
// test of their own after this check.
bool PlayServicesController::signedIn() const {
  auto* s = services();
  return s && s->isAuthenticated();
}

// Read from settings on each call, so a score goes to the id stored at that moment, not to the one
// seen at start.
std::string PlayServicesController::leaderboardId() const {
  return prefs(*this).getString(kLeaderboardIdKey, kDefaultLeaderboardId);
}

void PlayServicesController::start() {
  if (auto* s = services()) {
    s->initialise(true);
    s->setDefaultLeaderboard(leaderboardId());
  }
  logInfo("---------- play services authenticated=", signedIn() ? "true" : "false");
  // Slots 0 to 4 hold the five achievements; the rest fall back to the first.
  auto& store = prefs(*this);
  std::array<std::string, 5> ids;
  // Keys count from 1 while slots count from 0: slot 0 is read from "GameServicesAchievementId1".
  for (std::size_t i = 0; i < ids.size(); ++i)
    ids[i] = store.getString(kAchievementIdKeyPrefix + std::to_string(i + 1), kDefaultAchievementIds[i]);
  for (std::size_t slot = 0; slot < AchievementIds.size(); ++slot) AchievementIds[slot] = slot < 5 ? ids[slot] : ids[0];
}

void PlayServicesController::CheckAutoSignIn() {
  if (IsCheckedSignIn) return;
  logInfo("----------------CheckAutoSignIn 111111");
  // The flag is stored as text, and a missing one reads as "false", so a new player gets the
  // interactive sign-in. Only a successful SignInCallback writes "true", so a refusal leaves the
  // next check interactive.
  if (prefs(*this).getString("IsGoogleAuthenticate", "false") == "false") {
    logInfo("----------------CheckAutoSignIn 222222222");
    SignIn();
  } else {
    logInfo("----------------CheckAutoSignIn 333333");
    logInfo("------------ Google Authenticating in background");
    if (auto* s = services()) s->authenticate(true, signInDone());
  }
  // Set when the attempt has been made, not when it succeeds, so a failed sign-in is not repeated
  // by later calls on this component.
  IsCheckedSignIn = true;
}

void PlayServicesController::SignIn() {
  logInfo("----------- playservices 111111111");
  if (signedIn()) return;
  logInfo("----------- playservices 222222222");
  if (auto* s = services()) s->authenticate(false, signInDone());
}

void PlayServicesController::SignInCallback(bool success) {
  // Failure leaves the stored flag alone, so a player who agreed once keeps getting the silent
  // attempt even after it fails.
  if (!success) {
    logInfo("---------- play services sign-in failed");
    return;
  }
  logInfo(" Signed in!");
  prefs(*this).setString("IsGoogleAuthenticate", "true");
}

void PlayServicesController::ShowLeaderBoards() {
  logInfo("ShowLeaderBoards called");
  if (signedIn()) {
    logInfo("ShowLeaderBoards UI called instance=", static_cast<const void*>(services()));
    services()->showLeaderboardUI();
  } else {
    // The sign-in answer does not reopen the view; the player has to ask for the leaderboard
    // again.
    SignIn();
    logInfo("Cannot show leaderboard: not authenticated");
  }
}

void PlayServicesController::ShowAchievements() {
  logInfo("ShowAchievements called");
  if (signedIn()) {
    logInfo("ShowAchievements UI called=", static_cast<const void*>(services()));
    services()->showAchievementsUI();
  } else {
    SignIn();
    logInfo("Cannot show Achievements, not logged in");
  }
}

void PlayServicesController::Check_UnlockAchievement(int LvlNo) {
  logInfo("--------------- CheckUnlockAchievement 1111 lvlno=", LvlNo);
  // The first match counts, so a level listed twice uses its earlier position. With the list {3,
  // 7, 12}, level 7 gives k = 1 and so the second achievement, and level 5 gives nothing.
  const auto it = std::find(UnlockAchievementsInLvls.begin(), UnlockAchievementsInLvls.end(), LvlNo);
  if (it == UnlockAchievementsInLvls.end()) return;
  const auto k = static_cast<std::size_t>(it - UnlockAchievementsInLvls.begin());
  logInfo("--------------- CheckUnlockAchievement 22222222 indx=", k);
  // Positions past the table have no achievement of their own and unlock the first one.
  const std::string& id = AchievementIds[k < AchievementIds.size() ? k : 0];
  // An unlock reached while signed out is not queued; it is lost unless the level is checked again
  // later.
  if (!signedIn()) return;
  services()->reportProgress(id, 100.0, [](bool ok) { logInfo("Achievement unlocked", ok ? " true" : " false"); });
}

void PlayServicesController::SubmitScoreToLB(int score) {
  if (!signedIn()) return;
  services()->reportScore(score, leaderboardId(),
                          [](bool ok) { logInfo("Score submitted to LB", ok ? " true" : " false"); });
}

}  // namespace hauler
