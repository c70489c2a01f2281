#include "game/platformer/devices.h"

#include "game/platformer/deadly_kinds.h"

namespace quorvel {

// The frame only shows, so it is an effects draw.
void Obj_BlockDestruible::onCreate() {
  sprite_index = world().assets().sprite("Spr_BlockDestruible");
  image_speed = 0;
  image_index = static_cast<double>(world().effectsRng().irandom(imageNumber() - 1));
}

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
  k.add<oPushBlock, oParSolid>("oPushBlock");
  k.field("Type", &oPushBlock::Type);
  k.add<Obj_BlockDestruible, oParSolid>("Obj_BlockDestruible");
}

}  // namespace quorvel
