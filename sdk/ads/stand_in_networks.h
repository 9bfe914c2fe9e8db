#pragma once
// The three ad network stand-ins, one class each; each keeps the calls and the event order
// of its network (see ad_network.h).
#include <memory>

#include "sdk/ads/stand_in_network.h"

namespace hauler::ads {

std::unique_ptr<RewardedVideoNetwork> makeNetwork1(Engine& engine);
std::unique_ptr<RewardedVideoNetwork> makeNetwork2(Engine& engine);
std::unique_ptr<RewardedVideoNetwork> makeNetwork3(Engine& engine);

}  // namespace hauler::ads
