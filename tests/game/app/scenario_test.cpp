// Runs every script in scenarios/ through the scenario runner against the shipped in-game
// scene, level 1 with truck 1 in testing mode (what `hauler --headless --script X --level 1
// --truck 1` plays; a script whose first line is "# first launch" starts as a new player
// does), and checks that the lines of the script's .expected file appear in its
// output, in order. Each expected line must match one output line exactly.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/level/in_game_scene.h"

namespace hauler::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = HAULER_SOURCE_DIR;
constexpr const char* kFirstLaunch = "# first launch";

std::vector<std::string> lines(std::istream& in) {
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) out.push_back(l);
  return out;
}

class ScenarioTest : public InGameSceneFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(setUpEngine(EngineSetup{}, error)) << error;
  }
};

TEST_P(ScenarioTest, PrintsTheExpectedLines) {
  const fs::path script = kSource / "scenarios" / (GetParam() + ".txt");
  std::ifstream in(script);
  ASSERT_TRUE(in) << script;
  std::ostringstream out;
  {
    ScenarioRunner runner(*engine, hooks(), out);
    // A script that says so plays the player's own road from a first launch, as a plain
    // `hauler --headless --script X` with a fresh data folder does.
    std::string first;
    std::getline(in, first);
    in.seekg(0);
    if (first == kFirstLaunch)
      engine->scenes().loadSceneNow("Start");
    else
      launch(1, 1);
    ASSERT_EQ(runner.run(in, script.filename().string()), 0) << out.str();
  }
  std::ifstream expectedFile(kSource / "scenarios" / (GetParam() + ".expected"));
  ASSERT_TRUE(expectedFile);
  std::istringstream printed(out.str());
  const std::vector<std::string> got = lines(printed);
  std::size_t at = 0;
  for (const std::string& want : lines(expectedFile)) {
    while (at < got.size() && got[at] != want) ++at;
    ASSERT_LT(at, got.size()) << "missing, or out of order: " << want << "\n--- output:\n" << out.str();
    ++at;
  }
}

std::vector<std::string> scripts() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kSource / "scenarios"))
    if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioTest, ::testing::ValuesIn(scripts()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace hauler::test
