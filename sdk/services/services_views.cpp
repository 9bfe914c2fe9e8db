// The panels the game-services stand-in puts over the game: the sign-in consent, the
// leaderboard and the achievements list.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "sdk/common/standin_ui.h"
#include "sdk/services/game_services_standin.h"
#include "sdk/services/services_project.h"

namespace hauler {
namespace {

// The three panels share this order, so none of them ranks above another by number.
constexpr int kOverlayOrder = 900;
constexpr Color kGold{0.98f, 0.72f, 0.13f, 1};
constexpr Color kHeader{0.16f, 0.55f, 0.32f, 1};

}  // namespace

void GameServicesStandIn::buildConsent() {
  consent_ =
      standin::question(engine_, "GameServicesConsent", kOverlayOrder, "Game Services", "gamepad", kHeader,
                        "Sign in to save your achievements and your high score?", "The game will see your player name.",
                        {"Not now", [this] { declineConsent(); }}, {"Sign in", [this] { acceptConsent(); }})
          .overlay.ref();
}

// The board has one row, the player's own at rank 1. Its score label is built empty and kept in
// leaderboardScore_, so a score can be written later without rebuilding the panel.
void GameServicesStandIn::buildLeaderboard() {
  using namespace standin;
  GameObject& o = overlay(engine_, "GameServicesLeaderboard", kOverlayOrder);
  GameObject& c = standin::card(engine_, o, {700, 440}, std::string(kHighScoreBoardTitle), "trophy", kHeader);
  label(engine_, c, "ALL TIME", 24, {0.5f, 1}, {600, 40}, {0, -130}, kMuted);
  GameObject& row = box(engine_, c, "Row", {0.5f, 0.5f}, {600, 96}, {0, 0}, kQuiet, "rounded:20");
  label(engine_, row, "1", 36, {0, 0.5f}, {80, 80}, {50, 0}, kGold);
  label(engine_, row, "You", 32, {0, 0.5f}, {300, 80}, {250, 0}, kInk, TextAnchor::MiddleLeft);
  leaderboardScore_ =
      refTo(label(engine_, row, "", 34, {1, 0.5f}, {260, 80}, {-150, 0}, kInk, TextAnchor::MiddleRight));
  button(engine_, c, "Close", "Close", {0.5f, 0}, {240, 76}, {0, 62}, kAccent, Color::white(),
         [this] { closeViews(); });
  leaderboard_ = o.ref();
}

// Builds one row per project achievement. The two vectors run parallel to kProjectAchievements:
// entry i of each belongs to row i, which is what refreshAchievements() relies on.
void GameServicesStandIn::buildAchievements() {
  using namespace standin;
  GameObject& o = overlay(engine_, "GameServicesAchievements", kOverlayOrder);
  GameObject& c = standin::card(engine_, o, {780, 620}, "Achievements", "trophy", kHeader);
  // Cleared first, because a second build would otherwise append after the old rows' references
  // and shift the indexes.
  achievementStates_.clear();
  achievementIcons_.clear();
  float y = 168;
  for (const auto& a : kProjectAchievements) {
    GameObject& row = box(engine_, c, std::string(a.title), {0.5f, 0.5f}, {700, 74}, {0, y}, kQuiet, "rounded:18");
    auto& iconObject = engine_.createObject("Icon", &row);
    standin::centredAt(iconObject.addComponent<RectTransform>(), {0, 0.5f}, {60, 60}, {44, 0});
    // No picture is chosen here; refreshAchievements() sets the trophy or the lock.
    auto& icon = iconObject.addComponent<Icon>();
    icon.fontSize = 34;
    icon.raycastTarget = false;
    achievementIcons_.push_back(refTo(icon));
    label(engine_, row, std::string(a.title), 28, {0, 0.5f}, {400, 34}, {290, 14}, kInk, TextAnchor::MiddleLeft);
    label(engine_, row, std::string(a.description), 21, {0, 0.5f}, {400, 28}, {290, -18}, kMuted,
          TextAnchor::MiddleLeft);
    achievementStates_.push_back(
        refTo(label(engine_, row, "", 24, {1, 0.5f}, {160, 60}, {-95, 0}, kMuted, TextAnchor::MiddleRight)));
    // Rows are 74 high and 82 apart, which leaves a gap of 8: 168, 86, 4 and so on. Nothing adapts
    // to the number of achievements, so a longer list runs down towards the Close button.
    y -= 82;
  }
  button(engine_, c, "Close", "Close", {0.5f, 0}, {240, 70}, {0, 52}, kAccent, Color::white(),
         [this] { closeViews(); });
  achievements_ = o.ref();
}

void GameServicesStandIn::refreshAchievements() {
  const auto states = achievementStates();
  // Before the panel is built the vector is empty and the loop does nothing.
  for (std::size_t i = 0; i < states.size() && i < achievementStates_.size(); ++i) {
    // The match is on the exact word, so rewording it in achievementStates() would leave the row
    // grey with a lock.
    const bool unlocked = states[i] == "Unlocked";
    if (auto* t = achievementStates_[i].get()) {
      t->setText(states[i]);
      t->setColor(unlocked ? kHeader : standin::kMuted);
    }
    if (auto* icon = achievementIcons_[i].get()) {
      icon->setIcon(unlocked ? "trophy" : "lock");
      icon->setColor(unlocked ? kGold : standin::kMuted);
    }
  }
}

}  // namespace hauler
