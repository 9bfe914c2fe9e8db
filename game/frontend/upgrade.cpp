/*
 * Walks a row of truck models and decides whether select, buy or share is offered for the one on
 * show. Each move changes carIndex, swaps two models and runs afterMove, whose checks run in a
 * fixed order because later ones overrule earlier ones. Ownership is a string in the prefs with
 * one character per truck index, '1' meaning owned; vehiclePurchasedStr is a copy, renewed on
 * start and after a purchase. The page has to be published before the dispatcher or the level can
 * reach it.
 */
#include "game/frontend/upgrade.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_enum.h"
#include "game/core/prefs.h"
#include "game/frontend/audio_clip_manager.h"
#include "game/frontend/page_handler.h"
#include "game/frontend/progress.h"

namespace hauler {

namespace {

constexpr int kSelectSlot = 1;
constexpr int kShareTruck = 1;

// Gives null for an index outside the list, so lists of different lengths in the scene data can
// all be read with carIndex.
template <class T>
const T* at(const std::vector<T>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

void setLabel(const Ref<Text>& label, const std::vector<std::string>& texts, int i) {
  auto* t = label.get();
  if (const std::string* s = at(texts, i); t && s) t->setText(*s);
}

}  // namespace

void Upgrade::publishSelf() {
  _instance.publish(*this);
  ChosenTruck::_instance.publish(*this);
}

void Upgrade::start() {
  publishSelf();
  showObject(previousBtn, false);
  logInfo("upgrade Start::");
  vehiclePurchasedStr = ownedTrucks(prefs(*this));
}

void Upgrade::onEnable() {
  // Published here too: the page wakes hidden and is shown before its first frame, and the
  // dispatcher may reach it in between.
  publishSelf();
  if (vehiclePurchasedStr.empty()) vehiclePurchasedStr = ownedTrucks(prefs(*this));
  UpdateCoinText();
  ChangeTruckDetails();
  showObject(ShareBtn, false);
  showObject(loading, false);
  if (allOwned()) {
    showObject(selectBtn, true);
    showObject(buyBtn, false);
  }
}

bool Upgrade::allOwned() const { return ownedTrucks(prefs(*this)) == kAllOwned; }

void Upgrade::UpdateCoinText() {
  totalCoins = coinBalance(prefs(*this));
  if (auto* t = totalCoinsText.get()) t->setText(std::to_string(totalCoins));
  logInfo("totalcoins::", totalCoins);
}

// A label whose list has no entry for carIndex keeps its previous text; an empty truckPower skips
// all of them.
void Upgrade::ChangeTruckDetails() {
  if (truckPower.empty()) return;
  setLabel(truckPowerTxt, truckPower, carIndex);
  setLabel(truckTorqueTxt, truckTorque, carIndex);
  setLabel(truckWeightTxt, truckWeight, carIndex);
  setLabel(truckChassisTxt, truckChassis, carIndex);
  setLabel(truckFuelTankTxt, truckFuelTank, carIndex);
  setLabel(truckNameTxt, truckNames, carIndex);
}

// The last move allowed is from 8 to 9, the tenth truck; at 9 the press is ignored. The next
// button disappears once carIndex reaches the last model, which is 9 with ten models.
void Upgrade::NextClick() {
  if (carIndex > 8) return;
  ++carIndex;
  showObject(previousBtn, true);
  if (const auto* car = at(myCars, carIndex)) showObject(*car, true);
  if (const auto* car = at(myCars, carIndex - 1)) showObject(*car, false);
  if (carIndex >= static_cast<int>(myCars.size()) - 1) showObject(nextBtn, false);
  afterMove();
}

void Upgrade::PreviousClick() {
  if (carIndex <= 0) return;
  --carIndex;
  showObject(nextBtn, true);
  logInfo("CarIndex", carIndex);
  if (const auto* car = at(myCars, carIndex)) showObject(*car, true);
  if (const auto* car = at(myCars, carIndex + 1)) showObject(*car, false);
  if (carIndex <= 0) showObject(previousBtn, false);
  afterMove();
}

// CheckShareBtn has to follow CheckBuyBtn, which knows only prices and the ownership string and
// would leave select hidden for a truck gained by sharing.
void Upgrade::afterMove() {
  CheckBuyBtn();
  ChangeTruckDetails();
  if (!allOwned()) CheckShareBtn();
}

// The price decides first, then CarUnlockCheck corrects the result while some truck is still
// unowned. An owned truck costing 5000 gets the buy button for a moment and then select in its
// place; an unowned one keeps buy.
void Upgrade::CheckBuyBtn() {
  const int* cost = at(vehicleCostArray, carIndex);
  vehicleCost = cost ? *cost : 0;
  if (auto* t = priceText.get()) t->setText(std::to_string(vehicleCost));
  const std::string owned = ownedTrucks(prefs(*this));
  if (vehicleCost == 0 || owned == kAllOwned) {
    logWarning("Array___", owned);
    showObject(selectBtn, true);
    showObject(buyBtn, false);
  } else {
    logWarning("Array else___", owned);
    showObject(selectBtn, false);
    showObject(buyBtn, true);
  }
  if (owned != kAllOwned) CarUnlockCheck(carIndex);
}

bool Upgrade::CarUnlockCheck(int _index) {
  if (_index >= 0 && _index < static_cast<int>(vehiclePurchasedStr.size()) &&
      vehiclePurchasedStr[static_cast<std::size_t>(_index)] == '1') {
    showObject(selectBtn, true);
    showObject(buyBtn, false);
    return true;
  }
  showObject(selectBtn, false);
  return false;
}

void Upgrade::CheckShareBtn() {
  showObject(ShareBtn, carIndex == kShareTruck);
  if (carIndex == kShareTruck && prefs(*this).getString(GameEnum::isShareDone) == "true") {
    showObject(ShareBtn, false);
    showObject(buyBtn, false);
    showObject(selectBtn, true);
  }
}

// Sharing is recorded under its own key and leaves the ownership string alone, so CheckShareBtn
// has to read that key whenever truck 1 is shown.
void Upgrade::ShareClick() {
  logInfo("Share");
  prefs(*this).setString(GameEnum::isShareDone, "true");
  CheckShareBtn();
  if (auto* ui = engine().get<UiSystem>()) ui->showToast("Thanks for sharing! This truck is yours.");
}

// The price charged is the vehicleCost that CheckBuyBtn set for carIndex, so _index must be the
// truck on show.
void Upgrade::BuyClick(int _index) {
  auto& store = prefs(*this);
  // A second press of a fast double tap finds the truck owned and charges nothing.
  if (buyTruck(store, _index, vehicleCost)) {
    vehiclePurchasedStr = ownedTrucks(store);
    logInfo("you can buy");
    UpdateCoinText();
    showObject(selectBtn, true);
    showObject(buyBtn, false);
  }
  logInfo("vehicleString::", store.getString(GameEnum::vehiclePurchased));
}

// No index is passed on: carIndex in the published instance is the choice, and
// GameManager::truckIndex reads it in the level.
void Upgrade::SelectClick() {
  playSound(engine(), kSelectSlot);
  if (auto* pages = PageHandler::_instance.get()) pages->Open_ModeSelection();
}

}  // namespace hauler
