// The two banners: created hidden, the standard one shown 0.2 s after it is asked for, one at
// a time, and a tap on a banner opens the advertised game's store page.
#include <gtest/gtest.h>

#include "engine/ui/ui_system.h"
#include "game/ads/banner_ad.h"
#include "tests/game/ads/framework_fixture.h"

namespace hauler::test {
namespace {

class BannerAdTest : public FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    loadStart(false, true);
    banner = bannerAd::instance.get();
    ASSERT_TRUE(banner && banner->adBanner && banner->adMediumBanner);
    seconds(0.6);  // both loaded
  }
  bool standard() const { return banner->adBanner->isVisible(); }
  bool medium() const { return banner->adMediumBanner->isVisible(); }
  bannerAd* banner = nullptr;
};

TEST_F(BannerAdTest, OneBannerAtATimeStandardOneAfterItsDelay) {
  EXPECT_FALSE(standard() || medium());
  banner->showBanner();
  seconds(0.15);
  EXPECT_FALSE(standard());
  seconds(0.1);
  EXPECT_TRUE(standard());
  banner->showMediumBanner();
  EXPECT_TRUE(medium());
  EXPECT_FALSE(standard());
  // The medium rectangle asked for while the standard banner waits for its delay stays alone.
  banner->showBanner();
  frames(3);
  banner->showMediumBanner();
  seconds(0.5);
  EXPECT_TRUE(medium());
  EXPECT_FALSE(standard());
}

TEST_F(BannerAdTest, TapOpensTheAdvertisersStorePage) {
  banner->showBanner();
  seconds(0.3);
  ASSERT_TRUE(engine->get<UiSystem>()->pressObject(*banner->adBanner->object()->findChild("Frame")));
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_NE(toasts[0].find("example.desertrally"), std::string::npos) << toasts[0];
}

}  // namespace
}  // namespace hauler::test
