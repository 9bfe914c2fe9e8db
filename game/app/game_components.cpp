/*
 * Fills the component registry and the table of button actions, the engine's entries first and
 * then one call per area of the game.
 */
#include "game/app/game_components.h"

#include "engine/core/component_registry.h"
#include "engine/scene/engine_components.h"
#include "engine/ui/ui_actions.h"
#include "game/actors/actor_components.h"
#include "game/ads/ads_components.h"
#include "game/autopilot/autopilot_components.h"
#include "game/config/config_components.h"
#include "game/engagement/engagement_components.h"
#include "game/frontend/frontend_components.h"
#include "game/frontend/sound_components.h"
#include "game/level/level_play_components.h"
#include "game/services/play_services_controller.h"
#include "game/world/level_build_components.h"

namespace hauler {

void registerGameComponents() {
  registerEngineComponents();
  auto& registry = ComponentRegistry::get();
  // This one name stands for the whole set, so one of the calls below must register it for the
  // guard to hold. The engine's registration above runs on each call and has to cope with repeats
  // itself.
  if (registry.find("GameManager")) return;  // already done
  registerLevelPlayComponents(registry);
  registerLevelBuildComponents(registry);
  registerActorComponents(registry);
  registerAutopilotComponents(registry);
  registerLevelPlayActions(UiActions::get());
  registerSoundComponents(registry);
  registerFrontendComponents(registry, UiActions::get());
  registerConfigComponents(registry, UiActions::get());
  registerAdsComponents(registry, UiActions::get());
  registerEngagementComponents(registry, UiActions::get());
  registerServicesComponents(registry);
}

}  // namespace hauler
