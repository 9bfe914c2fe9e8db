/*
 * Ties the names used in scene data to component types, their fields and the methods that UI
 * actions call. The strings are separate from the C++ names, so a renamed member can keep its
 * string and existing scene data still fits.
 */
#include "game/config/config_components.h"

#include "engine/core/component_registry.h"
#include "engine/ui/ui_actions.h"
#include "game/config/lc_more_games.h"
#include "game/config/menu_ad_page.h"
#include "game/config/more_games_slot.h"
#include "game/config/xml_reader.h"

namespace hauler {

void registerConfigComponents(ComponentRegistry& registry, UiActions& actions) {
  registry.add<XMLReader>("XMLReader");
  registry.add<MenuAdPage>("MenuAdPage")
      .field("MenuAdImg", &MenuAdPage::MenuAdImg)
      .field("CloseBtn", &MenuAdPage::CloseBtn);
  registry.add<MoreGamesSlot>("MoreGamesSlot");
  registry.add<LCMoreGames>("LCMoreGames").field("MGList", &LCMoreGames::MGList);
  // The first string repeats the name the component was registered under above.
  actions.add<MenuAdPage>("MenuAdPage", "MenuAdClick", &MenuAdPage::MenuAdClick);
  actions.add<MenuAdPage>("MenuAdPage", "Close", &MenuAdPage::Close);
  actions.add<LCMoreGames>("LCMoreGames", "MGBtnClick", &LCMoreGames::MGBtnClick);
  actions.add<LCMoreGames>("LCMoreGames", "Close", &LCMoreGames::Close);
}

}  // namespace hauler
