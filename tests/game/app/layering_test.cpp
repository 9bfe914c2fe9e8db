// The source tree's layers: engine below sdk below game, and no cycle between the folders of
// game/. A wrong include fails here with the file and the folders it ties together.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = HAULER_SOURCE_DIR;

struct Include {
  std::string file;    // the including file, relative to the source root
  std::string target;  // the included path, as written
};

/// The quoted path of an `#include "engine/..."`-style line, or empty.
std::string includedProjectPath(const std::string& line) {
  // Accepts spaces or tabs before the '#' and between it and the word include, so indented
  // directives are found as well.
  auto at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return {};
  at = line.find_first_not_of(" \t", at + 1);
  if (line.compare(at, 7, "include") != 0) return {};
  // With no opening quote, open is npos and open + 1 wraps to 0, so close means nothing until the
  // next line has checked open. Angle-bracket includes normally end there.
  const auto open = line.find('"', at + 7), close = line.find('"', open + 1);
  if (open == std::string::npos || close == std::string::npos) return {};
  auto path = line.substr(open + 1, close - open - 1);
  // Quoted paths outside the three layers, such as a bare "x.h", come back empty and take no part
  // in either test.
  for (const char* layer : {"engine/", "sdk/", "game/"})
    if (path.starts_with(layer)) return path;
  return {};
}

// Reads the .h and .cpp files at any depth under the layer. File paths are made relative to the
// source root so that they begin with the layer's name, as the include targets do, and both can go
// through the same folder helpers.
std::vector<Include> projectIncludes(const std::string& layer) {
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / layer)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);)
      if (auto target = includedProjectPath(line); !target.empty())
        found.push_back({fs::relative(entry.path(), kRoot).string(), std::move(target)});
  }
  return found;
}

std::string topFolder(const std::string& path) { return path.substr(0, path.find('/')); }

/// "game/level/x.h" -> "level"; a file directly in game/ has no folder.
std::string gameFolder(const std::string& path) {
  // Only the first folder below game/ counts: "game/level/a/x.h" also gives "level", so nested
  // folders are judged as part of their parent.
  const auto rest = path.substr(path.find('/') + 1);
  const auto slash = rest.find('/');
  return slash == std::string::npos ? std::string{} : rest.substr(0, slash);
}

using Graph = std::map<std::string, std::map<std::string, std::string>>;  // from -> to -> example file

// Depth-first search. path is the chain now being followed, and done holds folders whose edges
// were all followed without meeting a cycle. On success path is left unpopped with the repeated
// folder at its end, for example a, b, c, b, and the caller reads the loop from it.
bool findCycle(const Graph& g, const std::string& at, std::vector<std::string>& path, std::set<std::string>& done) {
  if (std::find(path.begin(), path.end(), at) != path.end()) {
    path.push_back(at);
    return true;
  }
  if (done.count(at)) return false;
  path.push_back(at);
  // A folder that includes no other folder of game/ has no entry in the map, so a failed lookup
  // just means there is nothing to follow.
  if (auto it = g.find(at); it != g.end())
    for (const auto& [to, file] : it->second)
      if (findCycle(g, to, path, done)) return true;
  path.pop_back();
  done.insert(at);
  return false;
}

}  // namespace

TEST(LayeringTest, LowerLayersNeverIncludeHigherOnes) {
  const std::map<std::string, std::set<std::string>> allowed = {
      {"engine", {"engine"}}, {"sdk", {"engine", "sdk"}}, {"game", {"engine", "sdk", "game"}}};
  for (const auto& [layer, may] : allowed)
    for (const Include& inc : projectIncludes(layer))
      EXPECT_TRUE(may.count(topFolder(inc.target))) << inc.file << " includes " << inc.target;
}

TEST(LayeringTest, GameFoldersFormNoCycle) {
  Graph graph;
  for (const Include& inc : projectIncludes("game")) {
    if (topFolder(inc.target) != "game") continue;
    const auto from = gameFolder(inc.file), to = gameFolder(inc.target);
    // Includes within one folder are left out, as each would otherwise count as a cycle of length
    // one. emplace keeps the first file found for an edge, and that file is the one reported.
    if (!from.empty() && !to.empty() && from != to) graph[from].emplace(to, inc.file);
  }
  // Shared by all starts, so a folder cleared once is not searched again; path is new for each
  // start.
  std::set<std::string> done;
  for (const auto& [start, edges] : graph) {
    std::vector<std::string> path;
    if (!findCycle(graph, start, path, done)) continue;
    std::string loop;
    // Drops the lead-in to the loop. For a, b, c, b the last entry is b, first is 1, and the text
    // shows b -> c and c -> b without a.
    const auto first = std::find(path.begin(), path.end(), path.back()) - path.begin();
    for (auto i = static_cast<std::size_t>(first); i + 1 < path.size(); ++i)
      loop += path[i] + " -> " + path[i + 1] + " (" + graph[path[i]][path[i + 1]] + ")  ";
    ADD_FAILURE() << "folders of game/ include each other: " << loop;
    return;
  }
}
