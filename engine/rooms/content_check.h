#pragma once
// The content check: loads everything the build supplies and reports every problem at once.
#include <functional>
#include <string>

#include "engine/core/world.h"

namespace engine::rooms {

struct ContentReport {
  int problems = 0;  // each one is a "CONTENT: ..." line in the world's log
  int sprites = 0, sounds = 0, rooms = 0;
};

// Loads the sprite and sound manifests of `contentDir` (sprites/sprites.json, sounds/sounds.json)
// and checks that the files they name exist, then loads every room of rooms/order.txt and every
// other room file in rooms/ (a room file missing from the order, or an order that names no room,
// is a problem too). The world's kinds must be registered first: the rooms' kinds and parameter
// blocks are checked against them.
ContentReport checkContent(World& world, const std::string& contentDir);

// A look at one loaded room for what only the game can judge (a kind that must face a wall): it
// logs each problem as a "CONTENT: ..." line and answers how many it found. checkContent runs
// every check added to its world on every room that loads.
using RoomCheck = std::function<int(World&, const RoomDef&)>;
void addRoomCheck(World& world, RoomCheck check);

// The kinds a room may place (every registered kind that can be created), by name, each with its
// parent and the fields a parameter block may set on it (its own and its ancestors'), as a
// Markdown page. The committed list is this text for the game's registry, so it cannot drift.
std::string placeableKindList(const KindRegistry& kinds);

}  // namespace engine::rooms
