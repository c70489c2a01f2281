// The screen marks option of the real-time loop, as the end-to-end scripts pass it.
#if QUORVEL_HAVE_SDL
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/app.h"

namespace {

// Puts a program name in front as argv[0] and hands the rest over the way main would. The argv
// pointers reach into this by-value copy of the arguments, which is gone once the call returns.
// The tests read o afterwards, so the options have to keep their own copies of the text.
bool parse(std::vector<std::string> args, engine::sdl::AppOptions& o, std::string& error) {
  // The insert has to come before the pointers are taken, since it can move the strings and leave
  // earlier pointers dangling.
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

  // As the last argument, the flag has nothing after it to take, and the error names the flag.
  engine::sdl::AppOptions bad;
  EXPECT_FALSE(parse({"--screen-marks"}, bad, error));
  EXPECT_EQ(error, "--screen-marks needs a value");
}

TEST(AppOptions, ReplayTakesAFolderAndFastDropsThePacing) {
  engine::sdl::AppOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--room", "Room_C1_Lvl1", "--replay", "/src/content/levels/recordings", "--fast"}, o, error)) << error;
  EXPECT_EQ(o.replayDir, "/src/content/levels/recordings");
  EXPECT_TRUE(o.fast);

  engine::sdl::AppOptions none;
  EXPECT_TRUE(parse({}, none, error));
  EXPECT_EQ(none.replayDir, "");
  EXPECT_FALSE(none.fast) << "paced unless asked";

  // A value that is missing and one that is present but empty give different messages.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } bad[] = {{{"--replay"}, "--replay needs a value"}, {{"--replay", ""}, "--replay needs a folder"}};
  for (const auto& c : bad) {
    engine::sdl::AppOptions b;
    EXPECT_FALSE(parse(c.args, b, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(AppOptions, LanHostAndJoinTakeAPortAndANumericAddress) {
  engine::sdl::AppOptions host;
  std::string error;
  ASSERT_TRUE(parse({"--lan-host", "5000", "--headless"}, host, error)) << error;
  EXPECT_EQ(host.lanHostPort, 5000);
  // Hosting leaves the join port at 0. The table below has 0 refused as a port for either flag, so
  // a real port can't be mistaken for the unset one.
  EXPECT_EQ(host.lanJoinPort, 0);
  engine::sdl::AppOptions join;
  ASSERT_TRUE(parse({"--lan-join", "127.0.0.1:65535"}, join, error)) << error;
  EXPECT_EQ(join.lanJoinAddress, "127.0.0.1");
  // 65535 is the highest port and is accepted here; the table below starts the refusals at 65536.
  EXPECT_EQ(join.lanJoinPort, 65535);
  EXPECT_EQ(join.lanBroadcast, "") << "announcements go to the LAN's broadcast address unless asked";
  engine::sdl::AppOptions kept;
  ASSERT_TRUE(parse({"--lan-host", "5000", "--lan-broadcast", "127.0.0.1"}, kept, error)) << error;
  EXPECT_EQ(kept.lanBroadcast, "127.0.0.1");

  struct Bad {
    std::vector<std::string> args;
    std::string says;
  };
  // Each row holds arguments that must be refused and a part of the expected message. The address
  // rows cover a host name, an octet above 255, too few and too many octets, and a leading zero.
  const std::vector<Bad> bad = {
      {{"--lan-host", "0"}, "is not a port"},
      {{"--lan-host", "65536"}, "is not a port"},
      {{"--lan-host", "-1"}, "is not a port"},
      {{"--lan-host", "50a"}, "is not a port"},
      {{"--lan-host"}, "needs a value"},
      {{"--lan-join", "127.0.0.1"}, "is not ADDRESS:PORT"},
      {{"--lan-join", "localhost:5000"}, "is not ADDRESS:PORT"},
      {{"--lan-join", "256.0.0.1:5000"}, "is not ADDRESS:PORT"},
      {{"--lan-join", "1.2.3:5000"}, "is not ADDRESS:PORT"},
      {{"--lan-join", "1.2.3.4.5:5000"}, "is not ADDRESS:PORT"},
      {{"--lan-join", "01.2.3.4:5000"}, "is not ADDRESS:PORT"},
      {{"--lan-join", "1.2.3.4:0"}, "is not ADDRESS:PORT"},
      {{"--lan-join", "1.2.3.4:"}, "is not ADDRESS:PORT"},
      {{"--lan-host", "5000", "--lan-join", "1.2.3.4:5000"}, "cannot go together"},
      {{"--lan-host", "5000", "--room", "Room_Menu"}, "--room cannot go"},
      {{"--lan-broadcast", "localhost"}, "is not a numeric IPv4 address"},
      {{"--lan-broadcast", "127.0.0"}, "is not a numeric IPv4 address"},
      {{"--lan-broadcast"}, "needs a value"},
  };
  for (const Bad& b : bad) {
    engine::sdl::AppOptions o;
    // The string is shared by all rows, and neighbouring rows expect the same words. Without the
    // clear, a refusal that wrote no message would pass on the text left by the row before.
    error.clear();
    EXPECT_FALSE(parse(b.args, o, error)) << b.args[0];
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

}  // namespace
#endif
