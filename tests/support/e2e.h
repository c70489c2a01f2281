#pragma once
// Small helpers the end-to-end tests share: the programs they need (support/tools.h), a whole
// file as text, the runs of a child test under a virtual display and the event lines it writes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/tools.h"

namespace testing_support {

inline std::string readAll(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A window test's scratch folder, <temp>/quorvel_<name>_<pid>, emptied and made afresh.
inline std::filesystem::path freshRunDir(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quorvel_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// How many times `what` stands in `text` (overlapping finds counted).
inline int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The lines of a shell script, each a run of this test program, run under a virtual X display of
// 1280 x 720 and ended after `seconds`: "" when every line succeeded, else what they printed.
inline std::string runUnderXvfb(const std::filesystem::path& dir, const std::string& lines, int seconds) {
  std::ofstream script(dir / "run.sh");
  script << lines;
  script.close();
  const std::filesystem::path log = dir / "log";
  const std::string cmd = "timeout -k 5 " + std::to_string(seconds) +
                          " xvfb-run -a -s '-screen 0 1280x720x24 -nolisten tcp' sh '" + (dir / "run.sh").string() +
                          "' > '" + log.string() + "' 2>&1";
  return std::system(cmd.c_str()) == 0 ? std::string() : readAll(log);
}

// One line of such a script: this test program running the tests of `filter` with the variables
// given (values quoted), stopping the script when it fails.
inline std::string childRunLine(const std::string& filter, const std::vector<std::pair<std::string, std::string>>& env) {
  std::string line;
  for (const auto& [name, value] : env) line += name + "='" + value + "' ";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  return line + "ASAN_OPTIONS=detect_leaks=0 '" + self + "' --gtest_filter=" + filter + " || exit 1\n";
}

// The event lines a child writes, "<name> <words...>": by name, in file order, each with its
// words as numbers (a word that is no number through `word`, 0 without it).
using Events = std::multimap<std::string, std::vector<double>>;
inline Events readEvents(const std::filesystem::path& p, const std::function<double(const std::string&)>& word = {}) {
  Events out;
  std::istringstream all(readAll(p));
  std::string line;
  while (std::getline(all, line)) {
    std::istringstream ls(line);
    std::string name, w;
    ls >> name;
    std::vector<double> nums;
    while (ls >> w) {
      char* end = nullptr;
      const double v = std::strtod(w.c_str(), &end);
      nums.push_back(end && *end == '\0' ? v : word ? word(w) : 0);
    }
    out.emplace(name, nums);
  }
  return out;
}
// The numbers of the first line of that name (none when there is none).
inline std::vector<double> firstEvent(const Events& ev, const std::string& name) {
  auto it = ev.find(name);
  return it == ev.end() ? std::vector<double>{} : it->second;
}
// The numbers of every line of that name, in order.
inline std::vector<std::vector<double>> everyEvent(const Events& ev, const std::string& name) {
  std::vector<std::vector<double>> out;
  for (auto [b, e] = ev.equal_range(name); b != e; ++b) out.push_back(b->second);
  return out;
}

}  // namespace testing_support
