#pragma once
// The content checks of where a robot is made and of what a level room must hold. Each logs
// every problem it finds as a "CONTENT: file: instance: what" line and answers how many.
//
// Rules:
// - A return place is where a robot is made: the robot's start (an oPlayer placed), a respawn
//   point (Obj_Respawn) and the respawn point a checkpoint makes (its cell's centre). The robot's
//   mask there must share no area with a solid (oParSolid and its kinds) or a deadly kind as the
//   room places them: a robot made there dies in its first frame, and again at every respawn.
//   A deadly kind counts with the mask of any frame of its picture (spikes that come out later).
// - A level room (Room_C<chapter>_Lvl<level>) places a door (Obj_Door), a robot and a respawn
//   point, no second robot, and nothing further outside the room than the room's own width to
//   its left or right, or its own height above or below it.
#include "engine/core/room.h"
#include "engine/core/world.h"

namespace quorvel {

int checkReturnPlacesClear(engine::World& world, const engine::RoomDef& room);
int checkLevelRoomHolds(engine::World& world, const engine::RoomDef& room);

// Adds both to the checks the content check runs on every room.
void addRoomChecks(engine::World& world);

}  // namespace quorvel
