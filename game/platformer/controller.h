#pragma once
// The level controller. Until the platformer builds it, this stand-in only marks that a level is
// being played: the game-wide controller counts the rate timer while an active one exists.
#include "engine/core/instance.h"

namespace quorvel {

class Obj_Controller : public engine::Instance {};

}  // namespace quorvel
