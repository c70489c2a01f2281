#pragma once
// The child half of a fixture room's window test: the real window (software drawing, the source
// tree's content) on a world with every kind of the game, playing one fixture room. The parent
// half runs the test program again under a virtual display with the child's filter (e2e.h).
#include <cstdlib>
#include <string>

#include "engine/core/world.h"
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

}  // namespace testing_support
