// The robot's contacts: the teleporters break its scarf; the deadly kinds of the table kill it
// as they kill every avatar.
#include "engine/core/world.h"
#include "game/platformer/devices.h"
#include "game/platformer/player.h"

namespace quorvel {

void oPlayer::onContact(engine::KindId handledKind, engine::Instance& other) {
  const engine::KindRegistry& k = world().kinds();
  if (handledKind == k.id<Obj_TeleporterW0>() || handledKind == k.id<Obj_TeleporterW1>()) {
    // A gap in the scarf, so no stroke is drawn across the jump.
    if (HasScarf) TrailAddNull(trail);
    return;
  }
  oParAvatar::onContact(handledKind, other);
}

}  // namespace quorvel
