#include "game/platformer/devices.h"

#include "game/platformer/blocks.h"
#include "game/platformer/deadly_kinds.h"
#include "game/platformer/movers.h"

namespace quorvel {

void registerDeviceKinds(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_Ralentizador>("Obj_Ralentizador");
  k.add<Obj_Potenciador>("Obj_Potenciador");
  k.add<Obj_Oil>("Obj_Oil");
  k.add<Obj_Jumper>("Obj_Jumper");
  k.add<Obj_TeleporterW0>("Obj_TeleporterW0");
  k.add<Obj_TeleporterW1>("Obj_TeleporterW1");
  k.add<Obj_Spike_RealityChange>("Obj_Spike_RealityChange");
  addDeadlyKind<Obj_Spike_RealityChange>(w, {.death = DeathKind::Crush, .rank = ContactRank::RealitySpikes});
  registerMovers(w);
  registerPushBlock(w);
  registerBlocks(w);
}

}  // namespace quorvel
