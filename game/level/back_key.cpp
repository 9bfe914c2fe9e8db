#include "game/level/back_key.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "game/ads/ad_controller.h"
#include "game/ads/coins_added_popup.h"
#include "game/level/game_manager.h"

namespace hauler {

namespace {

bool isShown(const Ref<GameObject>& page) { return page && page->activeInHierarchy(); }

}  // namespace

void BackKey::update() {
  auto* input = engine().get<InputSystem>();
  auto* game = GameManager::_instance.get();
  if (!input || !game || !input->backPressed()) return;
  // A rewarded video takes the whole screen until it ends or its own close control is used.
  if (auto* ads = AdController::instance.get(); ads && ads->IsRewardVideoRequested) return;
  if (auto* coins = CoinsAddedPopUp::instance.get(); coins && coins->gameObject()->activeSelf()) {
    coins->Close();
  } else if (isShown(game->pausePage)) {
    game->ResumeClick();
  } else if (isShown(game->preLevelFailPage)) {
    game->ClosePreLevelPopUp();
  } else if (!game->isLevelComplete && !game->isLevelFail && !isShown(game->levelFailPage) &&
             !isShown(game->levelCompletePage) && !isShown(game->LoadingePanelNew)) {
    // The result pages offer only ways forward; the back key leaves them alone.
    game->PauseClick();
  }
}

}  // namespace hauler
