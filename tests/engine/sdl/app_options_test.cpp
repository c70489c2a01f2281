// The screen marks option of the real-time loop, as the end-to-end scripts pass it.
#if QUORVEL_HAVE_SDL
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/app.h"

namespace {

bool parse(std::vector<std::string> args, engine::sdl::AppOptions& o, std::string& error) {
  args.insert(args.begin(), "quorvel");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return engine::sdl::parseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(AppOptions, ScreenMarksTakeAFileAndGoWithTheOtherTestOptions) {
  engine::sdl::AppOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--quit-after", "2400", "--screen-marks", "/tmp/run/marks", "--software"}, o, error)) << error;
  EXPECT_EQ(o.screenMarksPath, "/tmp/run/marks");
  EXPECT_EQ(o.quitAfterFrames, 2400);
  EXPECT_TRUE(o.software);

  engine::sdl::AppOptions none;
  EXPECT_TRUE(parse({}, none, error));
  EXPECT_EQ(none.screenMarksPath, "") << "no marks unless asked for";

  engine::sdl::AppOptions bad;
  EXPECT_FALSE(parse({"--screen-marks"}, bad, error));
  EXPECT_EQ(error, "--screen-marks needs a value");
}

}  // namespace
#endif
