// The engine's modules include only the modules they may use: the table the build links them
// with (QUORVEL_ENGINE_LAYERS, "module:used,used module:...", bottom module first). The table is a
// strict order, each module using only modules listed before it; a use running back up fails here
// by its include line, as it fails the module's link check by its symbols.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Layers = std::map<std::string, std::set<std::string>>;

// Splits the text at whitespace into entries, each entry at its first colon and the rest at its
// commas: "core:gfx,audio sdl:" gives core -> {gfx, audio} and sdl -> {}. The map sorts modules by
// name, so the listing order is lost here; that is why orderProblems reads the text again instead
// of taking a Layers.
Layers parseLayers(std::string_view text) {
  Layers layers;
  std::istringstream in{std::string(text)};
  std::string entry;
  while (in >> entry) {
    const auto colon = entry.find(':');
    // operator[] makes the row even when nothing follows the colon, so a module that uses nothing
    // still counts as known. An entry without a colon lands here too: find gives npos and
    // substr(0, npos) is the whole entry. A module listed twice gets its uses merged.
    std::set<std::string>& uses = layers[entry.substr(0, colon)];
    // npos + 1 wraps to 0, so without the test an entry with no colon would list its own name as a
    // use.
    std::istringstream list(colon == std::string::npos ? "" : entry.substr(colon + 1));
    for (std::string used; std::getline(list, used, ',');)
      if (!used.empty()) uses.insert(used);
  }
  return layers;
}

// A file held in memory, so tests can pass made-up sources without touching the disk. The path
// alone decides the module the file belongs to.
struct Source {
  std::string path;  // from the source tree's root: "engine/core/world.h"
  std::string text;
};

// "engine/core/world.h" -> "core"; "" when the path is not inside a module.
std::string moduleOf(std::string_view path) {
  // The slash is part of the root, so "engineer/x.h" does not match. substr clamps its length, so
  // a path shorter than the root simply compares unequal.
  constexpr std::string_view kRoot = "engine/";
  if (path.substr(0, kRoot.size()) != kRoot) return "";
  path.remove_prefix(kRoot.size());
  const auto slash = path.find('/');
  // A file directly in the root, such as "engine/world.h", has no second slash and gives "". As a
  // source that is reported as an unknown module; as an include's target it is passed over.
  return slash == std::string_view::npos ? "" : std::string(path.substr(0, slash));
}

// The length test also keeps size() - 2 from wrapping around on a path shorter than two
// characters.
bool isHeader(std::string_view path) { return path.size() > 2 && path.substr(path.size() - 2) == ".h"; }

// Every problem in the sources, each on its own line of the answer.
std::vector<std::string> layeringProblems(const Layers& layers, const std::vector<Source>& sources) {
  // Core's row lets it use these, but a row cannot tell headers from .cpp files, so the stricter
  // rule for core's headers is kept here.
  static const std::set<std::string> kBackends = {"gfx", "audio", "input"};
  std::vector<std::string> problems;
  for (const Source& src : sources) {
    const std::string module = moduleOf(src.path);
    // Looked up with find, since a missing row has to be reported rather than created empty.
    const auto row = layers.find(module);
    if (row == layers.end()) {
      problems.push_back(src.path + ": module '" + module + "' is not in the module table");
      continue;
    }
    std::istringstream lines(src.text);
    for (std::string line; std::getline(lines, line);) {
      const auto start = line.find_first_not_of(" \t");
      // Nine characters, the space after the word among them. Leading blanks are allowed, while a
      // commented-out include starts with '/' and is skipped.
      if (start == std::string::npos || line.compare(start, 9, "#include ") != 0) continue;
      const auto open = line.find('"', start);
      // An open of npos is handed on as it is, because open + 1 would wrap to 0 and search the
      // line from its start. For #include "engine/gfx/renderer.h" open is 9 and close 31, so the
      // target is 31 - 9 - 1 = 21 characters long.
      const auto close = open == std::string::npos ? open : line.find('"', open + 1);
      if (close == std::string::npos) continue;  // <system> headers
      const std::string target = line.substr(open + 1, close - open - 1);
      const std::string used = moduleOf(target);
      // Quoted includes from outside the engine have no module to judge, and a module may include
      // its own files without listing itself.
      if (used.empty() || used == module) continue;
      const std::string where = src.path + " includes " + target + ": ";
      // The row is taken literally, not followed through other rows: motion uses collision and
      // collision uses core, yet motion must list core itself.
      if (!row->second.count(used)) {
        problems.push_back(where + module + " does not use " + used);
      } else if (module == "core" && isHeader(src.path) && kBackends.count(used)) {
        problems.push_back(where + "core's headers only declare the backends");
      }
    }
  }
  return problems;
}

// Every use in the table of a module that is not listed before the user: the table must read as
// a strict order, bottom module first, so no module can need one above it.
std::vector<std::string> orderProblems(std::string_view text) {
  std::vector<std::string> problems;
  // Modules listed before the current entry.
  std::set<std::string> below;
  std::istringstream in{std::string(text)};
  for (std::string entry; in >> entry;) {
    const auto colon = entry.find(':');
    const std::string module = entry.substr(0, colon);
    std::istringstream list(colon == std::string::npos ? "" : entry.substr(colon + 1));
    for (std::string used; std::getline(list, used, ',');)
      if (!used.empty() && !below.count(used)) problems.push_back(module + " uses " + used + ", which is not below it");
    // Added after its uses are checked, so a module naming itself, as in "base:base", is reported
    // as well.
    below.insert(module);
  }
  return problems;
}

std::string joined(const std::vector<std::string>& problems) {
  std::string all;
  for (const std::string& p : problems) all += p + "\n";
  return all;
}

// A fixed table for the made-up sources below, independent of the one the build passes in. The
// space ending the first literal matters: without it "collision" and "services" would run together
// into one entry.
const Layers kTable =
    parseLayers(
        "base: gfx:base input:base core:base,gfx,audio,input collision:base,core motion:base,core,collision "
        "services:base,core,gfx,input net:base,core");

TEST(EngineLayering, TheTableReadsAsTheBuildWritesIt) {
  const Layers layers = parseLayers("base: gfx:base audio:base core:gfx,audio rooms:core,gfx sdl: ");
  EXPECT_TRUE(layers.at("base").empty());
  EXPECT_EQ(layers.at("core"), (std::set<std::string>{"gfx", "audio"}));
  EXPECT_EQ(layers.at("rooms"), (std::set<std::string>{"core", "gfx"}));
  EXPECT_TRUE(layers.at("sdl").empty());
}

TEST(EngineLayering, IncludeLinesAreJudgedByTheModuleTable) {
  struct Case {
    const char* path;
    const char* text;
    const char* problem;  // a part of the one problem expected, or "" for none
  };
  // The same include of gfx's renderer.h passes from core/world.cpp and fails from core/world.h,
  // which shows the header rule apart from the table's rows.
  const Case cases[] = {
      {"engine/motion/motion.cpp", "#include \"engine/collision/collision.h\"", ""},
      {"engine/collision/index.h", "#include \"engine/core/world.h\"\n#include <vector>", ""},
      {"engine/core/world.cpp", "#include \"engine/gfx/renderer.h\"", ""},
      {"engine/core/world.cpp", "#include \"engine/base/log.h\"\n#include \"engine/core/room.h\"", ""},
      {"engine/gfx/renderer.h", "#include \"engine/base/assets.h\"", ""},
      {"engine/core/world.cpp", "  #include \"engine/collision/index.h\"", "core does not use collision"},
      {"engine/collision/shape.h", "#include \"engine/motion/motion.h\"", "collision does not use motion"},
      {"engine/gfx/font.h", "#include \"engine/input/input.h\"", "gfx does not use input"},
      {"engine/core/world.h", "#include \"engine/gfx/renderer.h\"", "core's headers only declare the backends"},
      {"engine/gfx/font.h", "#include \"engine/core/world.h\"", "gfx does not use core"},
      {"engine/base/assets.cpp", "#include \"engine/core/instance.h\"", "base does not use core"},
      {"engine/input/input.h", "#include \"engine/gfx/renderer.h\"", "input does not use gfx"},
      {"engine/input/input.h", "#include \"engine/base/view.h\"", ""},
      {"engine/services/text_entry.cpp", "#include \"engine/gfx/renderer.h\"", ""},
      {"engine/net/bytes.cpp", "#include \"engine/core/world.h\"", ""},
      {"engine/net/receive.h", "#include \"engine/gfx/renderer.h\"", "net does not use gfx"},
      {"engine/core/world.cpp", "#include \"engine/net/bytes.h\"", "core does not use net"},
      {"engine/services/services.cpp", "#include \"engine/net/receive.h\"", "services does not use net"},
      {"engine/lan/socket.cpp", "#include \"engine/base/log.h\"", "'lan' is not in the module table"},
      {"engine/core/world.cpp", "// #include \"engine/collision/index.h\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + ": " + c.text);
    const std::vector<std::string> problems = layeringProblems(kTable, {{c.path, c.text}});
    if (*c.problem == '\0') {
      EXPECT_TRUE(problems.empty()) << joined(problems);
    } else {
      // An assertion, so that problems[0] is not read from an empty list.
      ASSERT_EQ(problems.size(), 1u) << joined(problems);
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
  }
}

TEST(EngineLayering, TheTableIsAStrictOrderBottomFirst) {
  struct Case {
    const char* table;
    std::vector<std::string> problems;
  };
  // In the second table core is read while only base is below it, so gfx is reported; gfx's own
  // use of core then passes, as core has been added by that time.
  const Case cases[] = {
      {"base: gfx:base core:base,gfx sdl:base,core,gfx", {}},
      {"base: core:base,gfx gfx:base,core", {"core uses gfx, which is not below it"}},
      {"base:base gfx:base,audio audio:base",
       {"base uses base, which is not below it", "gfx uses audio, which is not below it"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(orderProblems(c.table), c.problems);
  }
}

TEST(EngineLayering, EveryProblemOfAFileIsListed) {
  // Collision's row is {base, core}, so both includes are wrong. Problems keep the order of the
  // lines, which makes motion.h the first.
  const std::vector<std::string> problems = layeringProblems(
      kTable, {{"engine/collision/index.cpp", "#include \"engine/motion/motion.h\"\n#include \"engine/input/input.h\""}});
  ASSERT_EQ(problems.size(), 2u) << joined(problems);
  EXPECT_NE(problems[0].find("motion.h"), std::string::npos);
  EXPECT_NE(problems[1].find("input.h"), std::string::npos);
}

TEST(EngineLayering, TheEngineKeepsItsLayers) {
  const Layers layers = parseLayers(QUORVEL_ENGINE_LAYERS);
  // Checked on its own so that a misspelled use is reported as an unknown module, with its user
  // named.
  for (const auto& [module, uses] : layers)
    for (const std::string& used : uses) EXPECT_TRUE(layers.count(used)) << module << " uses unknown module " << used;
  EXPECT_TRUE(orderProblems(QUORVEL_ENGINE_LAYERS).empty()) << joined(orderProblems(QUORVEL_ENGINE_LAYERS));
  // The network's buffers and receives work over the world and nothing else: no backend, so a
  // headless host needs no window, sound or pads.
  ASSERT_TRUE(layers.count("net")) << QUORVEL_ENGINE_LAYERS;
  // Compared as a whole set, so both an added and a dropped use fail.
  EXPECT_EQ(layers.at("net"), (std::set<std::string>{"base", "core"}));

  std::vector<Source> sources;
  const std::filesystem::path root = QUORVEL_SOURCE_DIR;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "engine")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    // Relative to the source root, not to its engine directory, and with forward slashes on any
    // platform, because moduleOf looks for a leading "engine/".
    sources.push_back({std::filesystem::relative(entry.path(), root).generic_string(), text.str()});
  }
  // A walk that found no files would report no problems and let the test pass.
  ASSERT_GT(sources.size(), 50u);  // the walk found the engine
  const std::vector<std::string> problems = layeringProblems(layers, sources);
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

}  // namespace
