// The rewarded-video rotation of the ad manager: which network each request goes to, for the
// default list, lists with disabled slots, a single network, the wrap, and lists that name no
// network at all. Every network has a video ready, so each request shows the network chosen.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/ads/framework_fixture.h"

namespace hauler::test {
namespace {

struct RotationCase {
  const char* name;
  std::vector<int> list;
  int initialIndex;
  /// Network shown by each request in turn; 0 where the request shows nothing.
  std::vector<int> shows;
};

class AdRotationTest : public FrameworkFixture, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(AdRotationTest, EachRequestGoesToTheNetworkAtItsPosition) {
  const RotationCase& c = GetParam();
  loadStart();
  ads->RotationVideoAdsList = c.list;
  ads->SetInitialAdIndex();
  EXPECT_EQ(ads->AdIndexAtVideoRAdsList, c.initialIndex);
  for (std::size_t i = 0; i < c.shows.size(); ++i) {
    shown.clear();
    ads->ShowRewardVideo(10, AdManager::RewardType::Coins);
    EXPECT_EQ(shown, c.shows[i] ? std::vector<int>{c.shows[i]} : std::vector<int>{}) << "request " << i;
    if (auto* f = showing()) f->finish(true);
    for (auto* f : net) f->ready = true;
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, AdRotationTest,
                         ::testing::Values(RotationCase{"Default", {1, 2, 3}, 0, {1, 2, 3, 1}},
                                           RotationCase{"ThreeDisabledSlots", {0, 0, 0, 2}, 2, {0, 2, 0, 2}},
                                           RotationCase{"SingleNetwork", {2}, 0, {2, 2, 2}},
                                           RotationCase{"WrapSkipsDisabled", {1, 0, 3}, 0, {1, 3, 1, 3}},
                                           RotationCase{"UnknownCodeAdvances", {7, 1}, 0, {0, 1, 0, 1}},
                                           RotationCase{"AllZeros", {0, 0, 0}, 2, {0, 0, 0}},
                                           RotationCase{"Empty", {}, -1, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

class AdPreloadTest : public FrameworkFixture {};

TEST_F(AdPreloadTest, OneNetwork2LoadWhateverTheListAndNetwork3Enabled) {
  loadStart();
  ads->RotationVideoAdsList = {2, 2, 1};
  ads->RequestRewardVideo();
  ads->RequestRewardVideo();
  EXPECT_EQ(fake(2).loads, 1);  // repeats are ignored while the load is outstanding
  EXPECT_FALSE(adapter->IsEnableNet3Reward);
  ads->RotationVideoAdsList = {3};
  ads->RequestRewardVideo();
  EXPECT_TRUE(adapter->IsEnableNet3Reward);
  ads->RotationVideoAdsList = {1};
  ads->RequestRewardVideo();
  EXPECT_TRUE(adapter->IsEnableNet3Reward);  // never cleared here
}

}  // namespace
}  // namespace hauler::test
