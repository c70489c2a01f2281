// The room order file and the on-demand loading of room files into a world.
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/world.h"
#include "engine/rooms/rooms.h"

namespace engine::rooms {

// Both ends of the length range matter: the name becomes a file name, so an empty one would give
// just ".tmj", and anything over 200 characters is refused before it reaches a path.
bool isValidRoomName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  // Ranges are compared by hand rather than with isalnum, so the answer does not depend on the
  // locale and a negative char simply fails the test. With no dot or slash allowed, "../x" cannot
  // get through.
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

RoomOrder parseRoomOrder(std::string_view text, const std::string& fileLabel, Log& log) {
  RoomOrder out;
  std::set<std::string, std::less<>> seen;
  int lineNo = 0;
  std::size_t pos = 0;
  // The test is <= so that the last line is read even without a newline after it; pos then becomes
  // size + 1 and ends the loop. Empty text gives one blank line and so ends in the "names no room"
  // problem.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // line an editor shows.
    ++lineNo;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    auto say = [&](const std::string& what) {
      ++out.problems;
      log.error("content.room_order", "CONTENT: " + fileLabel + ": line " + std::to_string(lineNo) + ": " + what);
    };
    if (!isValidRoomName(line)) {
      say("\"" + std::string(line) + "\" is not a room name (letters, digits and _ only)");
      continue;
    }
    // insert reports false for a name already held: the first listing keeps its place in the order
    // and the repeat is counted as a problem.
    if (!seen.insert(std::string(line)).second) {
      say("room " + std::string(line) + " is listed twice");
      continue;
    }
    out.names.emplace_back(line);
  }
  if (out.names.empty()) {
    ++out.problems;
    log.error("content.room_order_empty", "CONTENT: " + fileLabel + ": names no room");
  }
  return out;
}

RoomOrder loadRoomOrder(const std::string& path, Log& log) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    log.error("content.unreadable", "CONTENT: " + path + ": cannot read the file");
    RoomOrder out;
    out.problems = 1;
    return out;
  }
  std::ostringstream ss;
  ss << f.rdbuf();
  return parseRoomOrder(ss.str(), path, log);
}

int useRoomFiles(World& world, const std::string& roomsDir) {
  // roomsDir is captured by copy because the world keeps this function after useRoomFiles has
  // returned.
  world.setRoomProvider([roomsDir](World& w, std::string_view name) -> const RoomDef* {
    // The name may come from outside (a LAN host names the room its clients go to), so it is
    // checked before it becomes part of a path.
    if (!isValidRoomName(name)) {
      w.log().error("content.room_name", "CONTENT: \"" + std::string(name) + "\" is not a room name");
      return nullptr;
    }
    // A checked name has no dot or slash, so the stem that loadRoomFile names the room after is
    // this same name, and the roomDef lookup below asks for the room just added.
    RoomLoad load = loadRoomFile(roomsDir + "/" + std::string(name) + ".tmj", w.kinds(), w.log());
    if (!load.room) return nullptr;
    w.addRoom(std::move(*load.room));  // kept: later visits do not read the file again
    return w.roomDef(name);
  });
  RoomOrder order = loadRoomOrder(roomsDir + "/order.txt", world.log());
  // Bad lines do not empty the order: the names that did parse are still set, and the caller
  // learns of the rest from the count returned.
  world.setRoomOrder(std::move(order.names));
  return order.problems;
}

}  // namespace engine::rooms
