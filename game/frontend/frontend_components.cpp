/*
 * Ties the names used in scene data to C++ code: component classes to type names, their scene-set
 * members to field names, and button handlers to action names. Registration runs in three passes,
 * first the pages, then the garage, then the actions; the first two fill the component registry
 * and the last fills the action table. The strings are the contract with the scene data, so a C++
 * member can be renamed freely as long as its string stays the same.
 */
#include "game/frontend/frontend_components.h"

#include "engine/audio/audio_clip_codec.h"
#include "engine/core/component_registry.h"
#include "engine/ui/ui_actions.h"
#include "engine/ui/ui_components.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/menu.h"
#include "game/frontend/menu_focus.h"
#include "game/frontend/page_handler.h"
#include "game/frontend/settings_kav.h"
#include "game/frontend/turntable.h"
#include "game/frontend/ui_input_handler.h"
#include "game/frontend/upgrade.h"

namespace hauler {

namespace {

// Registers the menu scene's components apart from Upgrade, which has its own function below. A
// new scene-set member in one of these classes also needs a field line here, or scene data has no
// name to reach it by.
void registerPages(ComponentRegistry& r) {
  r.add<PageHandler>("PageHandler")
      .field("menuPage", &PageHandler::menuPage)
      .field("upgradePage", &PageHandler::upgradePage)
      .field("levelSelectionPage", &PageHandler::levelSelectionPage)
      .field("settingsPages", &PageHandler::settingsPages)
      .field("ModeSelectPage", &PageHandler::ModeSelectPage)
      .field("EnviSelectPage", &PageHandler::EnviSelectPage)
      .field("loadingPanel", &PageHandler::loadingPanel)
      .field("MenuSound", &PageHandler::MenuSound)
      .field("SelectionSound", &PageHandler::SelectionSound);
  r.add<Menu>("Menu").field("totalCoinsText", &Menu::totalCoinsText).field("ExitPage", &Menu::ExitPage);
  // Of these four references, the popup's own code switches just ExitInNoNet. Its two answers
  // arrive through the YesClick and NoClick actions registered below.
  r.add<ExitPopUp>("ExitPopUp")
      .field("ExitInNoNet", &ExitPopUp::ExitInNoNet)
      .field("PopUp", &ExitPopUp::PopUp)
      .field("YesBtn", &ExitPopUp::YesBtn)
      .field("NoBtn", &ExitPopUp::NoBtn);
  r.add<UIInputHandler>("UIInputHandler").field("effectType", &UIInputHandler::effectType);
  // levelNumber is inherited, so &LevelSelection::levelNumber is a pointer to a member of the base
  // class; the cast makes it a member pointer of LevelSelection, the class being registered. The
  // page number and swipe state are left out because they are run-time state, not scene data.
  r.add<LevelSelection>("LevelSelection")
      .field("levelNumber", static_cast<int LevelSelection::*>(&LevelSelection::levelNumber))
      .field("levels", &LevelSelection::levels)
      .field("allLevels", &LevelSelection::allLevels)
      .field("nextBtn", &LevelSelection::nextBtn)
      .field("previousBtn", &LevelSelection::previousBtn)
      .field("totalCoinText", &LevelSelection::totalCoinText);
  r.add<SettingsKav>("SettingsKav")
      .field("coinsText", &SettingsKav::coinsText)
      .field("soundBtn", &SettingsKav::soundBtn)
      .field("soundOn", &SettingsKav::soundOn)
      .field("soundOff", &SettingsKav::soundOff)
      .field("soundLabel", &SettingsKav::soundLabel);
  r.add<Turntable>("Turntable").field("degreesPerSecond", &Turntable::degreesPerSecond);
  // focusFrame is the rectangle that MenuFocus lays around the focused button and hides while no
  // focus is shown.
  r.add<MenuFocus>("MenuFocus").field("focusFrame", &MenuFocus::focusFrame);
  // MenuFocus reads these from the topmost shown page: firstSelected is tried first when the focus
  // needs a new place, and backButton is what Escape or the pad's East button presses.
  r.add<FocusPage>("FocusPage")
      .field("backButton", &FocusPage::backButton)
      .field("firstSelected", &FocusPage::firstSelected);
}

void registerGarage(ComponentRegistry& r) {
  // The cast on carIndex serves the same purpose as the one on levelNumber: the member pointer is
  // typed for Upgrade itself, even if a base class declares the member.
  r.add<Upgrade>("Upgrade")
      .field("myCars", &Upgrade::myCars)
      .field("carIndex", static_cast<int Upgrade::*>(&Upgrade::carIndex))
      .field("nextBtn", &Upgrade::nextBtn)
      .field("previousBtn", &Upgrade::previousBtn)
      .field("selectBtn", &Upgrade::selectBtn)
      .field("buyBtn", &Upgrade::buyBtn)
      .field("ShareBtn", &Upgrade::ShareBtn)
      .field("loading", &Upgrade::loading)
      .field("priceText", &Upgrade::priceText)
      .field("vehicleCostArray", &Upgrade::vehicleCostArray)
      .field("totalCoinsText", &Upgrade::totalCoinsText)
      .field("truckPowerTxt", &Upgrade::truckPowerTxt)
      .field("truckTorqueTxt", &Upgrade::truckTorqueTxt)
      .field("truckWeightTxt", &Upgrade::truckWeightTxt)
      .field("truckChassisTxt", &Upgrade::truckChassisTxt)
      .field("truckFuelTankTxt", &Upgrade::truckFuelTankTxt)
      .field("truckPower", &Upgrade::truckPower)
      .field("truckTorque", &Upgrade::truckTorque)
      .field("truckWeight", &Upgrade::truckWeight)
      .field("truckChassis", &Upgrade::truckChassis)
      .field("truckFuelTank", &Upgrade::truckFuelTank)
      .field("truckNameTxt", &Upgrade::truckNameTxt)
      .field("truckNames", &Upgrade::truckNames);
}

// Makes handlers callable by component name and action name. Their signatures differ: SelectLevel
// takes a level number and ShowExit a bool, while NoClick takes nothing.
void registerActions(UiActions& a) {
  // The same name that registerPages gives this class; keep the two equal when renaming.
  const char* ph = "PageHandler";
  a.add<PageHandler>(ph, "Open_Menu", &PageHandler::Open_Menu);
  a.add<PageHandler>(ph, "Open_Upgrade", &PageHandler::Open_Upgrade);
  a.add<PageHandler>(ph, "Open_ModeSelection", &PageHandler::Open_ModeSelection);
  a.add<PageHandler>(ph, "Open_EnviSelection", &PageHandler::Open_EnviSelection);
  a.add<PageHandler>(ph, "Open_LevelSelection", &PageHandler::Open_LevelSelection);
  a.add<PageHandler>(ph, "Open_Settings", &PageHandler::Open_Settings);
  a.add<PageHandler>(ph, "Close_Settings", &PageHandler::Close_Settings);
  a.add<Menu>("Menu", "PlayClick", &Menu::PlayClick);
  a.add<Menu>("Menu", "MoreGames", &Menu::MoreGames);
  a.add<Menu>("Menu", "Ach", &Menu::Ach);
  a.add<Menu>("Menu", "LB", &Menu::LB);
  a.add<Menu>("Menu", "Prviacy", &Menu::Prviacy);
  a.add<Menu>("Menu", "ShowExit", &Menu::ShowExit);
  a.add<Menu>("Menu", "quit", &Menu::quit);
  a.add<ExitPopUp>("ExitPopUp", "NoClick", &ExitPopUp::NoClick);
  a.add<ExitPopUp>("ExitPopUp", "YesClick", &ExitPopUp::YesClick);
  a.add<UIInputHandler>("UIInputHandler", "StringName", &UIInputHandler::StringName);
  a.add<LevelSelection>("LevelSelection", "SelectLevel", &LevelSelection::SelectLevel);
  a.add<Upgrade>("Upgrade", "SelectClick", &Upgrade::SelectClick);
  a.add<Upgrade>("Upgrade", "ShareClick", &Upgrade::ShareClick);
  a.add<SettingsKav>("SettingsKav", "CheckSound", &SettingsKav::CheckSound);
}

}  // namespace

// Needs to run before the menu scene's data is read, since that is when the registered names are
// looked up.
void registerFrontendComponents(ComponentRegistry& registry, UiActions& actions) {
  registerPages(registry);
  registerGarage(registry);
  registerActions(actions);
}

}  // namespace hauler
