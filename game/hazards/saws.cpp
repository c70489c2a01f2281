#include "game/hazards/saws.h"

#include "game/platformer/deadly_kinds.h"

namespace quorvel {

void registerSawsSpikesAndLava(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_Pinchos>("Obj_Pinchos");
  k.add<Obj_PinchosSalir>("Obj_PinchosSalir");
  k.add<Obj_Sierra>("Obj_Sierra");
  k.add<Obj_SierraCollider>("Obj_SierraCollider");
  k.add<Obj_LavaUP>("Obj_LavaUP");

  addDeadlyKind<Obj_Pinchos>(world, {.death = DeathKind::Crush, .rank = ContactRank::Spikes});
  addDeadlyKind<Obj_PinchosSalir>(world, {.death = DeathKind::Crush, .rank = ContactRank::AnimatedSpikes});
  addDeadlyKind<Obj_Sierra>(world, {.death = DeathKind::Crush, .rank = ContactRank::Saw});
  addDeadlyKind<Obj_LavaUP>(world, {.death = DeathKind::Burn, .rank = ContactRank::Lava});
}

}  // namespace quorvel
