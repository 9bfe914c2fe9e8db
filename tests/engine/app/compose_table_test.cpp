#include "engine/app/compose_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace hauler {
namespace {

std::optional<std::string> composeSetting() {
  const char* value = std::getenv("XCOMPOSEFILE");
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void setComposeSetting(const std::optional<std::string>& value) {
  if (value)
    setenv("XCOMPOSEFILE", value->c_str(), 1);
  else
    unsetenv("XCOMPOSEFILE");
}

// The video system's start sees the empty table; whatever the player had is theirs again after
// it, so a browser the game opens later keeps their compose keys.
TEST(ComposeTableTest, TheStartSeesAnEmptyTableAndThePlayersSettingComesBack) {
  const std::optional<std::string> before = composeSetting();
  const std::optional<std::string> cases[] = {std::nullopt, std::string("/home/player/.XCompose"), std::string()};
  for (const auto& players : cases) {
    setComposeSetting(players);
    std::optional<std::string> seen;
    withoutComposeTable([&seen] { seen = composeSetting(); });
    EXPECT_EQ(seen, std::optional<std::string>(kEmptyComposeTable)) << players.value_or("(none)");
    EXPECT_EQ(composeSetting(), players) << players.value_or("(none)");
  }
  setComposeSetting(before);
}

}  // namespace
}  // namespace hauler
