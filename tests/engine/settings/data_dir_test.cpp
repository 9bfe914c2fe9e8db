/*
 * Checks how defaultDataDir chooses its folder from the environment. An absolute XDG_DATA_HOME
 * wins; an unset, empty or relative one falls back to a path under HOME. Each case sets the
 * variables through a scoped guard, calls the function, and expects the right path and a folder
 * that exists there.
 */
#include "engine/settings/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/engine/settings/temp_folder.h"

namespace hauler::test {
namespace {

/// Sets or clears an environment variable and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string, because a later setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    // No value removes the variable, which is a different case from setting it to an empty string.
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultDataDir, PrefersAnAbsoluteXdgDataHomeElseHome) {
  TempFolder folder;
  const auto xdg = (folder / "xdg").string();
  const auto home = (folder / "home").string();
  struct Case {
    std::optional<std::string> xdg;
    std::filesystem::path expected;
  } cases[] = {
      {xdg, folder / "xdg" / "hauler"},
      {std::nullopt, folder / "home" / ".local" / "share" / "hauler"},
      {"", folder / "home" / ".local" / "share" / "hauler"},
      {"relative/data", folder / "home" / ".local" / "share" / "hauler"},
  };
  // Outlives the loop, so every case sees the same HOME while XDG_DATA_HOME changes.
  ScopedEnv homeEnv("HOME", home);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(defaultDataDir(), c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
  }
}

}  // namespace
}  // namespace hauler::test
