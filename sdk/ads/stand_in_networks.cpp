// Makes the shipped stand-in for a rotation code.
#include "sdk/ads/stand_in_networks.h"

namespace hauler::ads {

std::unique_ptr<RewardedVideoNetwork> makeStandInNetwork(Engine& engine, int code) {
  switch (code) {
    case 1:
      return makeNetwork1(engine);
    case 2:
      return makeNetwork2(engine);
    case 3:
      return makeNetwork3(engine);
    default:
      return nullptr;
  }
}

}  // namespace hauler::ads
