#pragma once
// The party mode on one machine: the party state, the way in from the main menu, the character
// pick, the minigames' set-up, the score table and the loop of rounds, and the build-to-kill mode
// with its device set-up. It builds on the core, the
// menus' action table, the platformer (controls) and the hazards; nothing below includes it.
#include "engine/core/world.h"

namespace quorvel {

// Registers the party's kinds and the main menu's multiplayer action.
void registerParty(engine::World& w);

}  // namespace quorvel
