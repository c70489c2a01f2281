#pragma once
// Rooms from Tiled maps (JSON, .tmj) and the room order, loaded on demand into a world.
//
// A map becomes a RoomDef:
// - room size = map size x tile size; map properties give the rest (speed, persistent, view 0:
//   view_x/y/w/h/angle, port_x/y/w/h, view_follow, view_hborder/vborder, view_hspeed/vspeed,
//   view_enabled); the map's background colour is the room's.
// - layers are read in order (group layers depth first); a layer property `depth` is the depth
//   its instances are placed with. Tile layers make one instance per tile, row by row, whose
//   kind is the tile's type in its tileset; object layers make one instance per object, in
//   order, whose kind is the object's type (or its tile's).
// - where an instance stands: a point or shape object at its (x, y); a tile (in a tile layer or
//   as a tile object) at the top-left corner of the tile as Tiled draws it, or at the point its
//   tileset's object alignment names. Rotation (clockwise in Tiled) becomes our counterclockwise
//   image_angle; a tile object's size and flips become image_xscale/image_yscale.
// - the custom properties (a tile's, then its object's, which override) are the parameter block,
//   in the file's order, checked against the kinds' field tables.
// Every problem in a file is logged ("CONTENT: file: where: what") and the room does not load.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/kinds.h"
#include "engine/core/room.h"

namespace engine {
class World;
}

namespace engine::rooms {

struct RoomLoad {
  std::optional<RoomDef> room;  // empty when the file has any problem
  int problems = 0;
};

// Reads a map file; the room is named after the file (".../Room_Demo.tmj" is "Room_Demo").
// External tilesets (.tsj) are read relative to the map's folder.
RoomLoad loadRoomFile(const std::string& path, const KindRegistry& kinds, Log& log);
// The same from text; `fileLabel` names it in messages, `baseDir` is where tilesets are found.
RoomLoad loadRoomText(std::string_view text, const std::string& roomName, const std::string& fileLabel,
                      const std::string& baseDir, const KindRegistry& kinds, Log& log);

// A room name is letters, digits and underscores (so a name from outside cannot name a path).
bool isValidRoomName(std::string_view name);

struct RoomOrder {
  std::vector<std::string> names;  // the rooms in order; the first is the start room
  int problems = 0;
};
// Reads the room order: one room name a line; blank lines and lines starting with '#' are skipped.
RoomOrder loadRoomOrder(const std::string& path, Log& log);
RoomOrder parseRoomOrder(std::string_view text, const std::string& fileLabel, Log& log);

// Makes the world load rooms on demand from `roomsDir`/<RoomName>.tmj (a room that fails to load
// is logged and the room change does not happen) and sets its room order from
// `roomsDir`/order.txt. Answers the number of problems in the order file.
int useRoomFiles(World& world, const std::string& roomsDir);

}  // namespace engine::rooms
