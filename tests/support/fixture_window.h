#pragma once
// The child half of a fixture room's window test: the real window (software drawing, the source
// tree's content) on a world with every kind of the game, playing one fixture room. The parent
// half runs the test program again under a virtual display with the child's filter (e2e.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/rooms/rooms.h"
#include "engine/sdl/app.h"
#include "game/app/game.h"

namespace testing_support {

inline constexpr const char* kFixtureContentDir = QUORVEL_SOURCE_DIR "/content";

// The window's options: software drawing and the source tree's content; a picture at frame
// `shotFrame` when both it and the path are given, the run then ending two frames later unless
// the child ends it itself.
inline engine::sdl::AppOptions fixtureWindowOptions(std::string title, const char* shotPath, const char* shotFrame,
                                                    bool quitAfterShot = true) {
  engine::sdl::AppOptions options;
  options.title = std::move(title);
  options.contentDir = kFixtureContentDir;
  options.software = true;
  if (shotPath && shotFrame) {
    options.screenshotPath = shotPath;
    options.screenshotFrame = std::atoi(shotFrame);
    if (quitAfterShot) options.quitAfterFrames = options.screenshotFrame + 2;
  }
  return options;
}

// Wires the opened window into the world and gives it the game's kinds and content, with `room`
// as the only room of the order (entered by world.start()). Answers the problems of the room's
// file (logged), 0 when it loads.
inline int readyFixtureGame(engine::sdl::App& app, engine::World& world, const std::string& room) {
  app.install(world);
  quorvel::registerGame(world);
  quorvel::loadGameContent(world, kFixtureContentDir);
  world.setRoomOrder({room});
  const std::string file = std::string(kFixtureContentDir) + "/rooms/" + room + ".tmj";
  return engine::rooms::loadRoomFile(file, world.kinds(), world.log()).problems;
}

// The opening every fixture room's child shares: the window, the world with the game in it, the
// room as the only one of the order, and scripted input as the world's source. A child adds its
// kinds and settings between open() and start(), makes its driver after start() and ends with
// run():
//   FixtureWindow fw(fixtureWindowOptions("Quorvel saws fixture", shot, frame));
//   ASSERT_TRUE(fw.open(kRoom));
//   fw.world.kinds().add<SawsDriver>("SawsDriver");
//   ASSERT_TRUE(fw.start());
//   fw.world.create<SawsDriver>(0, 0)->in = &fw.in;
//   EXPECT_EQ(fw.run(), 0);
class FixtureWindow {
 public:
  explicit FixtureWindow(engine::sdl::AppOptions opts) : options(std::move(opts)), app(options) {}

  // Opens the window and readies the game on `room`.
  testing::AssertionResult open(const std::string& room) {
    room_ = room;
    if (!app.open(world.log())) return testing::AssertionFailure() << "the window did not open";
    if (const int problems = readyFixtureGame(app, world, room))
      return testing::AssertionFailure() << problems << " problems in the fixture room " << room;
    return testing::AssertionSuccess();
  }
  // Enters the room and hands the world the scripted input.
  testing::AssertionResult start() {
    world.start();
    world.setInputSource(&in);
    if (world.roomName() != room_)
      return testing::AssertionFailure() << "the game started in " << world.roomName() << ", not " << room_;
    return testing::AssertionSuccess();
  }
  // The window's loop until the run ends; its exit status.
  int run() { return app.run(world); }

  const engine::sdl::AppOptions options;  // the window's, as given
  engine::input::ScriptedInput in;        // outlives the world that reads it
  engine::sdl::App app;
  engine::World world;

 private:
  std::string room_;
};

}  // namespace testing_support
