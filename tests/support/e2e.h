#pragma once
// Small helpers the end-to-end tests share: the programs they need (support/tools.h), and a whole
// file as text.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/tools.h"

namespace testing_support {

inline std::string readAll(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace testing_support
