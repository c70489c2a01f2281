#pragma once
// Every trap, turret, projectile and enemy of the level rooms, registered in one place.
#include "engine/core/world.h"
#include "game/hazards/saws.h"
#include "game/hazards/arrows.h"
#include "game/hazards/lasers.h"
#include "game/hazards/flames.h"
#include "game/hazards/eyes.h"
#include "game/hazards/drone.h"
#include "game/hazards/walkers.h"
#include "game/hazards/dasher.h"
#include "game/hazards/ghost.h"
#include "game/hazards/crusher.h"
#include "game/hazards/aiming_turret.h"
#include "game/hazards/turret_bullet.h"
#include "game/hazards/sniper_eye.h"

namespace quorvel {

// Registers every hazard kind, module by module (before the robot, whose contact handlers are
// made from the deadly kinds these register).
void registerHazards(engine::World& world);

}  // namespace quorvel
