/*
 * Plays the part of the game services: requests are decided at once against the sign-in state, the
 * network and the known ids, but their results go through the answer queue and reach the caller
 * from beginFrame. An interactive sign-in is the exception, as it stays pending until the consent
 * dialog is answered. What was agreed or achieved is kept in the store, while being signed in
 * lasts only as long as this object. Panels are built at first use and then shown and hidden.
 */
#include "sdk/services/game_services_standin.h"

#include <algorithm>

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "sdk/common/standin_ui.h"
#include "sdk/services/services_project.h"

namespace hauler {
namespace {

bool knownAchievement(const std::string& id) {
  return std::any_of(kProjectAchievements.begin(), kProjectAchievements.end(),
                     [&](const AchievementDefinition& a) { return a.id == id; });
}

}  // namespace

GameServicesStandIn::GameServicesStandIn(Engine& engine, std::filesystem::path storeFile)
    : engine_(engine), answers_(engine.time()), store_(std::move(storeFile)) {}

// Answers go out before the back key is read, so a panel opened by a callback can be closed by a
// press in the same frame.
void GameServicesStandIn::beginFrame() {
  answers_.deliverDue();
  auto* input = engine_.get<InputSystem>();
  if (!input || !input->backPressed()) return;
  if (consentShown())
    declineConsent();
  else if (leaderboardShown() || achievementsShown())
    closeViews();
  else
    return;
  // Reached only when something was closed; otherwise the press is left for the game.
  input->takeBackPress();
}

bool GameServicesStandIn::online() const {
  auto* app = engine_.get<AppServices>();
  return app && app->isNetworkReachable();
}

// Failures take this path too, so a caller never sees its callback run inside its own request. A
// request without a callback posts nothing.
void GameServicesStandIn::answer(Done done, bool success) {
  if (!done) return;
  answers_.post(kLatency, [done = std::move(done), success] { done(success); });
}

void GameServicesStandIn::initialise(bool debugLog) {
  initialised_ = true;
  if (debugLog) logInfo("game services: initialised (debug log on)");
}

void GameServicesStandIn::setDefaultLeaderboard(const std::string& leaderboardId) { defaultBoard_ = leaderboardId; }

void GameServicesStandIn::authenticate(bool silent, Done done) {
  // Checked before the signed-in shortcut, so a request made offline fails even for a signed-in
  // player. While the consent is open, a second request fails, silent or not, and the first keeps
  // its callback.
  if (!initialised_ || !online() || pendingInteractive_) {
    logWarning("game services: sign-in failed (",
               !initialised_ ? "not initialised"
               : !online()   ? "no network"
                             : "a sign-in is already running",
               ")");
    answer(std::move(done), false);
    return;
  }
  if (signedIn_) {
    answer(std::move(done), true);
    return;
  }
  if (silent) {
    // Earlier consent in the store is enough here; without it the request fails and no dialog
    // appears.
    signedIn_ = store_.consented();
    answer(std::move(done), signedIn_);
    return;
  }
  pendingInteractive_ = std::move(done);
  if (!consent_) buildConsent();
  consent_->setActive(true);
}

void GameServicesStandIn::answerConsent(bool accepted) {
  if (auto* c = consent_.get()) c->setActive(false);
  // Without a pending sign-in there is nobody to answer, so a second press on the dialog does
  // nothing.
  if (!pendingInteractive_) return;
  Done done = std::move(pendingInteractive_);
  // A moved-from function has no guaranteed state; clearing it makes the pending checks reliable
  // and lets the next sign-in start.
  pendingInteractive_ = nullptr;
  // Agreeing with the network gone meanwhile cannot reach the services: the sign-in fails.
  const bool signedIn = accepted && online();
  if (accepted && !signedIn) logWarning("game services: sign-in failed (no network)");
  if (signedIn) {
    signedIn_ = true;
    // Only an agreement that went through is stored; declining leaves the store as it was.
    store_.setConsented(true);
  }
  answer(std::move(done), signedIn);
}

bool GameServicesStandIn::consentShown() const { return consent_ && consent_->activeInHierarchy(); }

void GameServicesStandIn::reportProgress(const std::string& achievementId, double percent, Done done) {
  // Everything is checked before the store is touched, so a refused report leaves no trace in the
  // file.
  const bool ok = signedIn_ && online() && knownAchievement(achievementId);
  if (ok) store_.reportProgress(achievementId, percent);
  answer(std::move(done), ok);
}

void GameServicesStandIn::reportScore(long score, const std::string& leaderboardId, Done done) {
  const bool ok = signedIn_ && online() && leaderboardId == kHighScoreBoardId;
  if (ok) store_.reportScore(leaderboardId, score);
  answer(std::move(done), ok);
}

void GameServicesStandIn::showLeaderboardUI() {
  if (!signedIn_) return;
  if (!leaderboard_) buildLeaderboard();
  const long best = store_.bestScore(defaultBoard_.empty() ? std::string(kHighScoreBoardId) : defaultBoard_);
  // The store gives -1 for a board without a score, so a real score of 0 is still shown as a
  // number.
  if (auto* t = leaderboardScore_.get()) t->setText(best < 0 ? "No score yet" : std::to_string(best));
  leaderboard_->setActive(true);
}

void GameServicesStandIn::showAchievementsUI() {
  if (!signedIn_) return;
  if (!achievements_) buildAchievements();
  // Refreshed at every opening, since progress may have changed after the panel was built.
  refreshAchievements();
  achievements_->setActive(true);
}

bool GameServicesStandIn::leaderboardShown() const { return leaderboard_ && leaderboard_->activeInHierarchy(); }
bool GameServicesStandIn::achievementsShown() const { return achievements_ && achievements_->activeInHierarchy(); }

void GameServicesStandIn::closeViews() {
  if (auto* v = leaderboard_.get()) v->setActive(false);
  if (auto* v = achievements_.get()) v->setActive(false);
}

std::vector<std::string> GameServicesStandIn::achievementStates() const {
  std::vector<std::string> states;
  for (const auto& a : kProjectAchievements)
    states.push_back(store_.progress(std::string(a.id)) >= 100 ? "Unlocked" : "Locked");
  return states;
}

}  // namespace hauler
