// The truck garage: browsing, buying with coins, the share road on truck 1, broken ownership
// values, and purchases that are stored whole.
#include <gtest/gtest.h>

#include "engine/settings/settings_store.h"
#include "game/core/game_enum.h"
#include "game/frontend/page_handler.h"
#include "game/frontend/progress.h"
#include "game/frontend/ui_input_handler.h"
#include "game/frontend/upgrade.h"
#include "tests/game/frontend/menu_scene.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

class GarageTest : public MenuSceneFixture {
 protected:
  void SetUp() override { setUpEngine(); }

  // Takes the player's own road through the Play button. Tests that need a particular ownership
  // string store it before calling this.
  Upgrade& openGarage() {
    openMenu();
    tapAndSettle("Canvas/MenuPage/Play");
    return *Upgrade::_instance.get();
  }
  // Sends a control's name straight to the input handler without a pointer hit, then waits for the
  // page to settle. tap() is used where the button itself has to be hit.
  void dispatch(const char* name) {
    at("MenuSystem")->getComponent<UIInputHandler>()->StringName(name);
    seconds(0.25, kGameFrame);
  }
  // Steps one truck at a time through the arrow commands. The index must lie between 0 and 9: the
  // arrows stop at both ends, so a target outside would keep the loop running forever.
  void goTo(Upgrade& garage, int index) {
    while (garage.carIndex < index) dispatch("NextCar");
    while (garage.carIndex > index) dispatch("PreviousCar");
  }
  bool selectShown() const { return shown("Canvas/UpgradePage/Select"); }
  bool buyShown() const { return shown("Canvas/UpgradePage/Buy"); }
  bool shareShown() const { return shown("Canvas/UpgradePage/Share"); }
  bool modelShown(int i) const { return shown("Stage/Turntable/Truck" + std::to_string(i)); }
};

TEST_F(GarageTest, FirstLaunchShowsTheOwnedFirstTruckAndTheArrowsStopAtBothEnds) {
  Upgrade& garage = openGarage();
  EXPECT_EQ(garage.carIndex, 0);
  EXPECT_TRUE(selectShown());
  EXPECT_FALSE(buyShown());
  EXPECT_FALSE(shown("Canvas/UpgradePage/PreviousCar"));
  EXPECT_EQ(textOf("Canvas/UpgradePage/Details/PowerRow/Value"), "410 HP");
  // The arrow is hidden here, so the method is called directly to show that the limit is in the
  // code and not just in the missing button.
  garage.PreviousClick();
  EXPECT_EQ(garage.carIndex, 0);

  goTo(garage, 9);
  EXPECT_TRUE(modelShown(9));
  EXPECT_FALSE(modelShown(8));
  EXPECT_FALSE(shown("Canvas/UpgradePage/NextCar"));
  EXPECT_EQ(textOf("Canvas/UpgradePage/Details/PowerRow/Value"), "476 HP");
  garage.NextClick();
  EXPECT_EQ(garage.carIndex, 9);

  // Leaving and coming back keeps the truck on show.
  dispatch("Back");
  tapAndSettle("Canvas/MenuPage/Play");
  EXPECT_EQ(garage.carIndex, 9);
  EXPECT_TRUE(modelShown(9));
}

TEST_F(GarageTest, BuyingWithExactlyThePriceLeavesNoCoinsAndADoubleTapChargesOnce) {
  Upgrade& garage = openGarage();
  goTo(garage, 3);
  // Taken from the page, so the test holds whatever the truck costs. It must be above zero, or the
  // purchase with too few coins below would go through.
  const int price = garage.vehicleCost;
  ASSERT_GT(price, 0);
  EXPECT_TRUE(buyShown());
  EXPECT_FALSE(selectShown());
  EXPECT_EQ(textOf("Canvas/UpgradePage/PriceTag/Price"), std::to_string(price));

  dispatch("CarBuy");
  // One character per truck, with truck i at place i and '1' for owned. Only truck 0 is owned
  // here, and buying truck 3 turns the string into "1001000000".
  EXPECT_EQ(store->getString(GameEnum::vehiclePurchased), "1000000000") << "too few coins: nothing changes";
  EXPECT_TRUE(buyShown());

  store->setInt(GameEnum::totalCoins, price);  // credited while the page is open
  ASSERT_TRUE(tap("Canvas/UpgradePage/Buy"));
  // Three frames are far fewer than the 0.4 seconds allowed for settling afterwards, so the second
  // tap lands while the page is still reacting to the first.
  frames(3, kGameFrame);
  ASSERT_TRUE(tap("Canvas/UpgradePage/Buy"));  // the second tap of a double tap
  seconds(0.4, kGameFrame);
  EXPECT_EQ(store->getInt(GameEnum::totalCoins), 0);
  EXPECT_EQ(store->getString(GameEnum::vehiclePurchased), "1001000000");
  EXPECT_TRUE(selectShown());
  EXPECT_FALSE(buyShown());
  EXPECT_EQ(textOf("Canvas/UpgradePage/CoinPill/Coins"), "0");
}

TEST_F(GarageTest, SharingUnlocksTruckOneWithoutMarkingItBought) {
  Upgrade& garage = openGarage();
  goTo(garage, 1);
  EXPECT_TRUE(shareShown());
  EXPECT_TRUE(buyShown());
  EXPECT_FALSE(selectShown());
  ASSERT_TRUE(tap("Canvas/UpgradePage/Share"));
  EXPECT_FALSE(shareShown());
  EXPECT_FALSE(buyShown());
  EXPECT_TRUE(selectShown());
  EXPECT_EQ(store->getString(GameEnum::isShareDone), "true");
  // The share is kept under its own key, and the ownership string still lists only truck 0.
  // Whether truck 1 can be selected therefore depends on both values.
  EXPECT_EQ(store->getString(GameEnum::vehiclePurchased), "1000000000");
  // Moving away and back makes the page work out its buttons again, so the second look does not
  // rely on what the tap left on screen.
  goTo(garage, 2);
  EXPECT_FALSE(shareShown());
  goTo(garage, 1);
  EXPECT_TRUE(selectShown()) << "the share stays counted";
  EXPECT_FALSE(shareShown());
}

TEST_F(GarageTest, WithEveryTruckOwnedEveryTruckShowsSelect) {
  // Place 8 holds the only '0', so truck 8 is the one still to buy.
  store->setString(GameEnum::vehiclePurchased, "1111111101");
  store->setInt(GameEnum::totalCoins, 100000);
  Upgrade& garage = openGarage();
  goTo(garage, 8);
  dispatch("CarBuy");
  EXPECT_EQ(store->getString(GameEnum::vehiclePurchased), "1111111111");
  // Starts at 9, one step up from the truck just bought, and then walks down so that each of the
  // ten is visited.
  for (int i = 9; i >= 0; --i) {
    goTo(garage, i);
    EXPECT_TRUE(selectShown()) << i;
    EXPECT_FALSE(buyShown()) << i;
    EXPECT_FALSE(shareShown()) << i;
  }
}

TEST_F(GarageTest, ABrokenOwnershipStringKeepsTheGarageWorkingAndIsRepairedOnlyByABuy) {
  // Place 0 says not owned, place 2 holds a character that is neither digit, and places 4 to 9 are
  // absent. Truck 0 counts as owned regardless, places 1 and 3 count as written, and the rest read
  // as not owned.
  store->setString(GameEnum::vehiclePurchased, "01x1");
  store->setInt(GameEnum::totalCoins, -50);
  Upgrade& garage = openGarage();
  bool named = false;
  // Looks for the quoted key in the collected warnings, so the wording around it is free to
  // change.
  for (const auto& w : warnings) named |= w.find("\"vehiclePurchased\"") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_EQ(store->getString(GameEnum::vehiclePurchased), "01x1") << "not rewritten just by reading it";
  EXPECT_EQ(textOf("Canvas/UpgradePage/CoinPill/Coins"), "0");
  EXPECT_TRUE(selectShown()) << "truck 0 is always owned";
  goTo(garage, 3);
  EXPECT_TRUE(selectShown()) << "the '1' in place 3 still counts";
  goTo(garage, 2);
  EXPECT_TRUE(buyShown());
  store->setInt(GameEnum::totalCoins, garage.vehicleCost + 5);
  dispatch("CarBuy");
  // The purchase writes the whole string in its regular form: '1' for truck 0, the two that were
  // already marked, the new truck 2, and zeros up to ten places.
  EXPECT_EQ(store->getString(GameEnum::vehiclePurchased), "1111000000");
  EXPECT_EQ(store->getInt(GameEnum::totalCoins), 5);
}

TEST(TruckPurchase, CoinsAndOwnershipAreOnDiskTogetherWhenTheBuyReturns) {
  TempDir dir;
  const auto file = dir.path() / "settings.db";
  auto store = SettingsStore::open(file);
  store->setInt(GameEnum::totalCoins, 700);
  store->setString(GameEnum::vehiclePurchased, "1000000000");
  // Puts the starting values on disk, so the second store cannot mistake them for the result of
  // the purchase.
  store->commit();
  // No commit follows this call and the first store stays open, so buyTruck() itself has to write
  // the coins and the ownership before it returns.
  ASSERT_TRUE(buyTruck(*store, 4, 700));
  // A second process opening the file now (as after a kill) sees the whole purchase.
  auto after = SettingsStore::open(file);
  EXPECT_EQ(after->getInt(GameEnum::totalCoins), 0);
  EXPECT_EQ(after->getString(GameEnum::vehiclePurchased), "1000100000");
  // The balance is 0 at this point. A price of 0 would be affordable, so only ownership can refuse
  // truck 4, while truck 5 at a price of 1 fails for lack of a coin.
  EXPECT_FALSE(buyTruck(*store, 4, 0)) << "an owned truck is not bought again";
  EXPECT_FALSE(buyTruck(*store, 5, 1)) << "a short balance buys nothing";
}

}  // namespace
}  // namespace hauler::test
