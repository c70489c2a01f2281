#include "game/hazards/drone.h"


namespace quorvel {

void registerDrone(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_GuidedTurret_Terminal>("Obj_GuidedTurret_Terminal");
  k.add<Obj_GuidedTurret>("Obj_GuidedTurret");
}

}  // namespace quorvel
