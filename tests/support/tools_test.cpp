// The gate in front of the tests that need outside programs: a missing program must fail a run
// under CI, where a skip would leave it green with the check never made.
#include "support/tools.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets (or, with nullptr, removes) CI for one scope and puts back what was there.
class CiVar {
 public:
  explicit CiVar(const char* value) {
    if (const char* old = std::getenv("CI")) old_ = old;
    if (value) ::setenv("CI", value, 1);
    else ::unsetenv("CI");
  }
  ~CiVar() {
    if (old_) ::setenv("CI", old_->c_str(), 1);
    else ::unsetenv("CI");
  }
  CiVar(const CiVar&) = delete;
  CiVar& operator=(const CiVar&) = delete;

 private:
  std::optional<std::string> old_;
};

TEST(TestTools, CiIsOnForAnyValueButEmptyZeroOrFalse) {
  const struct {
    const char* value;
    bool ci;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"false", false},
               {"true", true},   {"1", true}, {"yes", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    CiVar ci(c.value);
    EXPECT_EQ(testing_support::underCi(), c.ci);
  }
}

TEST(TestTools, TheFirstMissingProgramIsNamed) {
  EXPECT_EQ(testing_support::missingTool({"sh"}), "");
  EXPECT_EQ(testing_support::missingTool({"sh", "quorvel-no-such-program", "quorvel-nor-this"}),
            "quorvel-no-such-program");
}

void needAMissingProgram() { QUORVEL_NEED_TOOLS("sh", "quorvel-no-such-program"); }

TEST(TestTools, AMissingProgramFailsTheTestUnderCi) {
  CiVar ci("true");
  EXPECT_FATAL_FAILURE(needAMissingProgram(), "the program quorvel-no-such-program is not installed");
}

}  // namespace
