#pragma once
// What the three ad network stand-ins share beyond StandInNetwork: firing an optional
// handler, and the reward each network reports.
#include <functional>
#include <utility>

namespace hauler::ads {

template <class... Args, class... Given>
void fire(const std::function<void(Args...)>& handler, Given&&... args) {
  if (handler) handler(std::forward<Given>(args)...);
}

inline constexpr double kRewardAmount = 1;
inline constexpr const char* kRewardType = "coins";

}  // namespace hauler::ads
