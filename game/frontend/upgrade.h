#pragma once
// The truck garage: the ten trucks on the stage one at a time, with price and details; trucks
// are bought with coins and the one on show is selected for the level. Truck index 1 can
// also be had by sharing the game. The instance outlives the menu scene, so the chosen index
// stays readable in "InGame".
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"
#include "game/core/scene_handover.h"

namespace hauler {

class GameObject;
class Text;

class Upgrade : public ChosenTruck {
 public:
  static inline Instance<Upgrade> _instance{Keep::AfterDestroy};

  // Scene data.
  /// The truck models on the stage, in truck index order.
  std::vector<Ref<GameObject>> myCars;
  Ref<GameObject> nextBtn;
  Ref<GameObject> previousBtn;
  Ref<GameObject> selectBtn;
  Ref<GameObject> buyBtn;
  Ref<GameObject> ShareBtn;
  Ref<GameObject> loading;
  Ref<Text> priceText;
  int vehicleCost = 0;
  std::vector<int> vehicleCostArray;
  Ref<Text> totalCoinsText;
  int totalCoins = 0;
  Ref<Text> truckPowerTxt;
  Ref<Text> truckTorqueTxt;
  Ref<Text> truckWeightTxt;
  Ref<Text> truckChassisTxt;
  Ref<Text> truckFuelTankTxt;
  std::vector<std::string> truckPower{"410 HP", "460 HP", "510 HP", "310 HP", "450 HP",
                                      "510 HP", "480 HP", "540 HP", "680 HP", "476 HP"};
  std::vector<std::string> truckTorque;
  std::vector<std::string> truckWeight;
  std::vector<std::string> truckChassis;
  std::vector<std::string> truckFuelTank;
  /// The truck's name over the stage, if the page has one; names by truck index.
  Ref<Text> truckNameTxt;
  std::vector<std::string> truckNames;

  void NextClick();
  void PreviousClick();
  void BuyClick(int _index);
  void SelectClick();
  void ShareClick();
  void CheckBuyBtn();
  void CheckShareBtn();
  bool CarUnlockCheck(int _index);
  void ChangeTruckDetails();
  void UpdateCoinText();

  void start() override;
  void onEnable() override;

 private:
  /// Publishes this page under its own name and as the truck the in-game scene reads.
  void publishSelf();
  bool allOwned() const;
  void afterMove();
  std::string vehiclePurchasedStr;
};

}  // namespace hauler
