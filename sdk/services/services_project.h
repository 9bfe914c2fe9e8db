#pragma once
// The game's project on the game-services console: the identifiers it issued and what the
// console says about each. The stand-in knows only these, as the real services would.
#include <array>
#include <string_view>

namespace hauler {

struct AchievementDefinition {
  std::string_view id;
  std::string_view title;
  std::string_view description;
};

inline constexpr std::string_view kHighScoreBoardId = "CgkIhl0Vr2sQEAIQBg";
inline constexpr std::string_view kHighScoreBoardTitle = "High Score";

inline constexpr std::array<AchievementDefinition, 5> kProjectAchievements{{
    {"CgkIhl0Vr2sQEAIQAQ", "First Haul", "Deliver your first load"},
    {"CgkIhl0Vr2sQEAIQAg", "Road Regular", "Finish level 3"},
    {"CgkIhl0Vr2sQEAIQAw", "Night Shift", "Finish level 6"},
    {"CgkIhl0Vr2sQEAIQBA", "Long Hauler", "Finish level 10"},
    {"CgkIhl0Vr2sQEAIQBQ", "King of the Road", "Finish level 15"},
}};

}  // namespace hauler
