#pragma once
// Runs the Tiled editor's own command-line tools (tiled, tmxrasterizer) headless, bounded in
// time, with their settings kept in a temporary folder.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"
#include "support/tools.h"

namespace testing_support {

inline std::string shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class TiledCli {
 public:
  // Runs `tool args...`; answers whether it exited with 0. Its output goes to output().
  bool run(const std::string& tool, const std::string& args) {
    std::string env = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + shellQuoted(home_.path() + "/run") +
                      " XDG_CONFIG_HOME=" + shellQuoted(home_.path() + "/config") + " HOME=" + shellQuoted(home_.path());
    std::string cmd = "mkdir -p -m 700 " + shellQuoted(home_.path() + "/run") + " && env " + env + " timeout 60 " +
                      tool + " " + args + " >" + shellQuoted(home_.path() + "/out.txt") + " 2>&1";
    return std::system(cmd.c_str()) == 0;
  }
  std::string output() const {
    std::ifstream f(home_.file("out.txt"));
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }

 private:
  TempDir home_;
};

}  // namespace testing_support
