#pragma once
// Kind lists that several objects share, kept in one place each so they cannot drift apart.
// Kinds are named rather than typed so that a list can name kinds built elsewhere; a name that
// is not registered in a world is left out when the list is resolved, with a warning in the log
// (once a name), since a list that silently loses a kind changes play: the game registers every
// kind its lists name, and a test holds it to that.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace quorvel {

// Kinds that the level's culling activates wherever their instances stand (an instance of a kind
// derived from one of them too): the persistent controllers, the robot and what follows it,
// checkpoints, teleporters, the reality kinds, rails and movers, the never-culled block, slopes,
// push blocks, springs, and the hazards and enemies that move on their own or chase the robot.
inline constexpr std::array<std::string_view, 42> kAlwaysActiveKinds = {
    "Obj_God", "Obj_ButtonSys",
    "oPlayer", "oCamera", "Obj_PlayerDie", "Obj_Buddy", "Obj_MirrorMode",
    "Obj_CheckPointOff", "Obj_CheckPointOn",
    "Obj_TeleporterW0", "Obj_TeleporterW1",
    "Obj_RealityChange_Controller", "Obj_RealityChange", "Obj_FadeBlockPose",
    "oParRail", "oSwitchMoverH", "oSwitchMoverV", "oRailMoverH", "oRailMoverV", "oCircleMover",
    "oBlockNoDeactivation", "oSlopeR", "oSlopeL", "oPushBlock", "oSpring",
    "Obj_Sierra", "Obj_SierraCollider", "Obj_HyperLaser", "Obj_GuidedTurret_Terminal", "Obj_GuidedTurret",
    "Obj_Misil", "Obj_MisilAlpha",
    "Obj_Enemy0", "Obj_Enemy3", "Obj_Enemy5", "Obj_Enemy6", "Obj_Enemy6_Orb", "Obj_Enemy7_Generator",
    "Obj_Enemy7", "Obj_Enemy8", "Obj_Enemy9_Bullet", "Obj_Enemy10",
};

// Kinds that end the robot's laser-gun beam and the hyper laser's beam (by bounding box): the
// opaque terrain that never moves. The transparent block is never among them, and none of them
// derives from it or is its parent.
inline constexpr std::array<std::string_view, 6> kBeamStoppingKinds = {
    "oBlock", "oBlockNoDeactivation", "oSlopeR", "oSlopeL", "Obj_PlataformaAtravesable", "Obj_Pinchos",
};

// Logs that a listed kind is not registered (code "kinds.unregistered"), once a name and world.
void warnUnregisteredKind(engine::World& world, std::string_view name);

// The registered kinds among names, in list order; each name left out is logged.
template <std::size_t N>
std::vector<engine::KindId> resolveKinds(engine::World& world, const std::array<std::string_view, N>& names) {
  std::vector<engine::KindId> out;
  out.reserve(N);
  for (std::string_view n : names) {
    engine::KindId k = world.kinds().find(n);
    if (k != engine::kNoKind) out.push_back(k);
    else warnUnregisteredKind(world, n);
  }
  return out;
}

}  // namespace quorvel
