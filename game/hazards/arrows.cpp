#include "game/hazards/arrows.h"

#include "engine/base/mathutil.h"
#include "game/platformer/deadly_kinds.h"

namespace quorvel {

namespace {
// A flying arrow kills; one stuck in a wall does not.
bool arrowFlying(const engine::Instance& i) {
  const auto* arrow = dynamic_cast<const Obj_Arrow*>(&i);
  return arrow && engine::realEq(arrow->CanDmg, 1);
}
}  // namespace

void registerArrowsAndMissiles(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_ArrowShooter>("Obj_ArrowShooter");
  k.add<Obj_Arrow>("Obj_Arrow");
  k.field("CanDmg", &Obj_Arrow::CanDmg);
  k.add<Obj_Misil>("Obj_Misil");
  k.add<Obj_MisilAlpha>("Obj_MisilAlpha");

  addDeadlyKind<Obj_Arrow>(world, {.death = DeathKind::Crush, .rank = ContactRank::Arrow}, arrowFlying);
}

}  // namespace quorvel
