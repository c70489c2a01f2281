// The game's executable: options, the content check that decides whether the game can start,
// the window, then the frame loop.
//
// Exit codes: 0 when the game ends or its window closes; 1 when it cannot start (its content
// cannot start it, the room asked for is missing, there is no display); 2 for a bad option.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/network.h"
#include "engine/net/system_transport.h"
#include "engine/rooms/content_check.h"
#include "engine/rooms/rooms.h"
#include "engine/sdl/app.h"
#include "engine/sdl/pref_path.h"
#include "engine/services/platform.h"
#include "game/app/game.h"
#include "game/app/level_replay.h"
#include "game/app/room_start.h"
#include "game/lan/lan.h"
#include "game/lan/lan_session.h"
#include "game/core/globals.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"
#include "game/core/text.h"

namespace {

// The content check as build/default/check_content runs it, every problem on its own line.
int reportContent(const std::string& contentDir) {
  engine::World world;
  quorvel::registerGame(world);
  engine::rooms::ContentReport r = engine::rooms::checkContent(world, contentDir);
  return r.problems + quorvel::loadTextTables(world, contentDir + "/text");
}

// Whether the game can start from its content: the start room (the one asked for, else the
// first of the room order) must load. When it cannot, says why on stderr and answers false.
bool contentCanStart(const std::string& contentDir, const std::string& startRoom) {
  engine::World probe;
  probe.log().setEcho(false);  // the report below lists the problems once
  quorvel::registerGame(probe);
  const std::string roomsDir = contentDir + "/rooms";
  if (!startRoom.empty()) {
    if (!std::filesystem::is_regular_file(roomsDir + "/" + startRoom + ".tmj")) {
      std::fprintf(stderr, "quorvel: no room \"%s\" in %s (its map would be %s.tmj there)\n", startRoom.c_str(),
                   roomsDir.c_str(), startRoom.c_str());
      return false;
    }
    probe.log().setEcho(true);  // only this room's problems matter here
    engine::rooms::RoomLoad load = engine::rooms::loadRoomFile(roomsDir + "/" + startRoom + ".tmj", probe.kinds(), probe.log());
    if (load.room) return true;
    std::fprintf(stderr, "quorvel: cannot start in room \"%s\": it has %d problem%s (listed above)\n", startRoom.c_str(),
                 load.problems, load.problems == 1 ? "" : "s");
    return false;
  }
  engine::rooms::RoomOrder order = engine::rooms::loadRoomOrder(roomsDir + "/order.txt", probe.log());
  if (!order.names.empty() &&
      engine::rooms::loadRoomFile(roomsDir + "/" + order.names.front() + ".tmj", probe.kinds(), probe.log()).room)
    return true;
  const int problems = reportContent(contentDir);
  const bool folder = std::filesystem::is_directory(contentDir);
  std::fprintf(stderr, "quorvel: cannot start: %s%s has %d problem%s (listed above), and the start room does not load\n",
               folder ? "the content in " : "there is no content folder ", contentDir.c_str(), problems,
               problems == 1 ? "" : "s");
  return false;
}

// The room order as if it began at `room`: the rooms after it keep their order, the ones
// before it follow at the end. A room missing from the order goes first.
std::vector<std::string> orderFrom(std::vector<std::string> order, const std::string& room) {
  auto it = std::find(order.begin(), order.end(), room);
  if (it == order.end()) {
    order.insert(order.begin(), room);
    return order;
  }
  std::rotate(order.begin(), it, order.end());
  return order;
}

}  // namespace

int main(int argc, char** argv) {
  engine::sdl::AppOptions options;
  std::string error;
  if (!engine::sdl::parseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "quorvel: %s\n", error.c_str());
    return 2;
  }
  options.title = "Quorvel";
  if (options.contentDir.empty()) options.contentDir = QUORVEL_SOURCE_DIR "/content";
  // Before any window: content that cannot start the game would only show a black one.
  if (!contentCanStart(options.contentDir, options.startRoom)) return 1;

  engine::sdl::App app(options);  // outlives the world
  engine::World world;
  if (!app.open(world.log())) return 1;
  app.install(world);
  quorvel::registerGame(world);
  // The game's connectivity query answers what the system reports, read once at start-up.
  engine::services::platform(world).networkConnected = engine::net::systemReportsNetwork();
  // registerGame reads the source tree's text tables; another content folder brings its own.
  if (options.contentDir + "/text" != quorvel::defaultTextDir()) quorvel::loadTextTables(world, options.contentDir + "/text");
  // The save area: the per-user folder the system gives for the game.
  std::string err;
  quorvel::globals(world).saveDir = engine::sdl::userPrefPath("", "Quorvel", &err);
  if (quorvel::globals(world).saveDir.empty())
    world.log().warning("save.no_user_folder", "SAVING SYSTEM: no per-user save folder (" + err + "); saving in the working folder.");
  // The game starts in its first room, Room_LangPick, or in the room asked for.
  quorvel::loadGameContent(world, options.contentDir);
  // Under --replay the level rooms play their recordings; the rate prompt, which would stop a
  // run through level after level, stays away.
  const bool replaying = !options.replayDir.empty();
  if (!options.startRoom.empty()) {
    world.setRoomOrder(orderFrom(world.roomOrder(), options.startRoom));
    // A room tried on its own skips the start-up: what it would have made is made here, and the
    // player's save is never loaded, so nothing is written.
    quorvel::OnItsOwn how;
    how.reason = "a room started on its own with --room";
    how.rateQuestion = !replaying;
    quorvel::startOnItsOwn(world, how);
  }
  // --lan-host / --lan-join: straight into the LAN lobby, as host or client. Asked for by name,
  // LAN play counts as connected even where the system shows only the loopback, so a host and
  // its clients can meet on one machine; otherwise the system's answer stands.
  if (options.lanHostPort || options.lanJoinPort) {
    const bool host = options.lanHostPort != 0;
    world.setRoomOrder(orderFrom(world.roomOrder(), quorvel::lan::kRoomLanLobby));
    quorvel::OnItsOwn how;
    how.reason = host ? "a LAN host started with --lan-host" : "a LAN client started with --lan-join";
    how.rateQuestion = false;
    quorvel::startOnItsOwn(world, how);
    quorvel::lan::startLan(world, quorvel::lan::LanStart{.host = host,
                                                         .address = options.lanJoinAddress,
                                                         .port = host ? options.lanHostPort : options.lanJoinPort});
    if (host || options.lanJoinAddress.rfind("127.", 0) == 0) engine::services::platform(world).networkConnected = true;
  }
  // --lan-broadcast: the lobby's announcements go to that address instead of the whole LAN.
  if (!options.lanBroadcast.empty()) engine::net::Network::of(world).setBroadcastAddress(options.lanBroadcast);
  std::unique_ptr<quorvel::ReplayInput> replay;
  if (replaying) {
    replay = std::make_unique<quorvel::ReplayInput>(world, options.replayDir, app.inputSource());
    world.setInputSource(replay.get());
    quorvel::setSave(world, quorvel::Key::Sys_RateQuestion, 0.0);
    world.log().info("replay.on", "REPLAY: the level rooms play their recordings from " + options.replayDir);
  }
  const int code = app.run(world);
  // The last save reaches the disk before the game goes.
  quorvel::waitForSaveWrites(world);
  world.setInputSource(nullptr);
  return code;
}
