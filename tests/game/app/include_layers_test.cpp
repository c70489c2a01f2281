// The game's folders include one another only downwards: core knows nothing of the layers built
// on it, ui and platformer build on core (ui also reads the platformer's character table), the
// party builds on all of them (nothing below includes it), lan builds on the party, and
// only the composition root (game/app) and main.cpp see everything. Every offending #include is
// listed at once, and a cycle between folders fails whatever the table allows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kGame = std::string(QUORVEL_SOURCE_DIR) + "/game";

struct Include {
  std::string from;      // the including folder
  std::string to;        // the included folder
  std::string location;  // file:line
};

// The game folders each file includes, from its #include lines.
std::vector<Include> scanIncludes(const std::vector<std::string>& folders) {
  static const std::regex kLine(R"(^\s*#\s*include\s*"game/([A-Za-z0-9_]+)/)");
  std::vector<Include> out;
  for (const std::string& folder : folders) {
    const fs::path dir = fs::path(kGame) / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (std::regex_search(line, m, kLine) && m[1].str() != folder)
          out.push_back({folder, m[1].str(), fs::relative(entry.path(), kGame).string() + ":" + std::to_string(n)});
      }
    }
  }
  return out;
}

// A cycle among the folders of the graph, as "a -> b -> a", or "".
std::string findCycle(const std::map<std::string, std::set<std::string>>& graph) {
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path;
  std::string cycle;
  std::function<bool(const std::string&)> visit = [&](const std::string& node) {
    state[node] = 1;
    path.push_back(node);
    auto it = graph.find(node);
    if (it != graph.end())
      for (const std::string& next : it->second) {
        if (state[next] == 1) {
          bool on = false;
          for (const std::string& p : path) {
            if (p == next) on = true;
            if (on) cycle += p + " -> ";
          }
          cycle += next;
          return true;
        }
        if (state[next] == 0 && visit(next)) return true;
      }
    path.pop_back();
    state[node] = 2;
    return false;
  };
  for (const auto& [node, edges] : graph)
    if (state[node] == 0 && visit(node)) return cycle;
  return "";
}

TEST(IncludeLayers, FoldersIncludeOnlyTheLayersBelowThem) {
  // Which other game folders each folder may include.
  const std::map<std::string, std::set<std::string>> allowed = {
      {"core", {}},
      {"platformer", {"core"}},
      {"ui", {"core", "platformer"}},  // the shop shows the platformer's characters
      {"hazards", {"core", "platformer"}},
      {"party", {"core", "ui", "platformer", "hazards"}},  // the party is above the platformer and the hazards
      {"lan", {"core", "ui", "platformer", "hazards", "party"}},  // the LAN carries the party
  };
  std::vector<std::string> folders;
  for (const auto& [folder, below] : allowed) folders.push_back(folder);

  std::string problems;
  std::map<std::string, std::set<std::string>> graph;
  for (const Include& inc : scanIncludes(folders)) {
    graph[inc.from].insert(inc.to);
    if (!allowed.at(inc.from).count(inc.to))
      problems += "\n  " + inc.location + ": game/" + inc.from + " includes game/" + inc.to;
  }
  EXPECT_TRUE(problems.empty()) << "includes against the layers:" << problems;
  EXPECT_EQ(findCycle(graph), "") << "the game folders include one another in a cycle";
  EXPECT_FALSE(graph["ui"].empty()) << "the scan found no includes at all: is the source tree where it was?";
}

TEST(IncludeLayers, ACycleIsFoundWhereverItCloses) {
  struct Case {
    std::map<std::string, std::set<std::string>> graph;
    std::string cycle;
  } cases[] = {
      {{{"ui", {"core"}}, {"platformer", {"core"}}}, ""},
      {{{"core", {"ui"}}, {"ui", {"core"}}}, "core -> ui -> core"},
      {{{"core", {"platformer"}}, {"platformer", {"ui"}}, {"ui", {"core"}}}, "core -> platformer -> ui -> core"},
      {{{"app", {"ui"}}, {"ui", {"platformer"}}, {"platformer", {"ui"}}}, "ui -> platformer -> ui"},
  };
  for (const Case& c : cases) EXPECT_EQ(findCycle(c.graph), c.cycle);
}

}  // namespace
