#pragma once
// Outside programs some tests need (the virtual display, screenshots, typed keys, the map editor).
//
// On a developer's machine a test whose program is missing is skipped, with the program named.
// Under CI (the environment sets CI=true) every program is installed by the set-up script, so a
// missing one is a broken machine or set-up: the test fails, naming the program, instead of
// turning into a skip that would leave the run green with the check never made.
//
// Use in a test body, before anything else:
//   QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace testing_support {

inline bool have(const std::string& program) {
  return std::system(("command -v '" + program + "' >/dev/null 2>&1").c_str()) == 0;
}

// The first of the programs that is not installed; empty when all are.
inline std::string missingTool(std::initializer_list<const char*> programs) {
  for (const char* p : programs)
    if (!have(p)) return p;
  return {};
}

// Whether the tests run under CI: CI set to anything but empty, "0" or "false".
inline bool underCi() {
  const char* ci = std::getenv("CI");
  if (!ci) return false;
  const std::string v = ci;
  return !v.empty() && v != "0" && v != "false";
}

}  // namespace testing_support

// Skips the test (fails it under CI) when something it needs is missing; `what` says what, and
// why the test cannot run. A macro because skipping and failing must return from the test body.
#define QUORVEL_SKIP_OR_FAIL_UNDER_CI(what)                                            \
  do {                                                                                 \
    if (::testing_support::underCi()) GTEST_FAIL() << (what) << " (required under CI)"; \
    GTEST_SKIP() << (what);                                                            \
  } while (0)

#define QUORVEL_NEED_TOOLS(...)                                                                \
  do {                                                                                         \
    const std::string quorvel_missing_tool = ::testing_support::missingTool({__VA_ARGS__});    \
    if (!quorvel_missing_tool.empty())                                                         \
      QUORVEL_SKIP_OR_FAIL_UNDER_CI("the program " + quorvel_missing_tool + " is not installed"); \
  } while (0)
