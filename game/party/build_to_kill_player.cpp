#include "game/party/build_to_kill_player.h"

#include <memory>

#include "engine/audio/audio.h"
#include "game/core/sound.h"
#include "game/party/device_setup.h"
#include "game/party/party_sound.h"
#include "game/party/roster.h"
#include "game/platformer/avatar.h"
#include "game/platformer/devices.h"
#include "game/platformer/slots.h"
#include "game/platformer/trail.h"

namespace quorvel {

void Obj_Multiplayer_PartyMode_BuildToKill_Player::onContact(engine::KindId handledKind, engine::Instance& other) {
  const engine::KindRegistry& k = world().kinds();
  if (handledKind == k.id<Obj_TeleporterW0>() || handledKind == k.id<Obj_TeleporterW1>()) {
    // A gap in the scarf, so no stroke is drawn across the teleporter.
    if (HasScarf) TrailAddNull(trail);
    return;
  }
  if (dynamic_cast<Obj_Multiplayer_Minigames_Player*>(&other)) return;  // players only pass through
  oParAvatar::onContact(handledKind, other);
}

void Obj_Multiplayer_PartyMode_BuildToKill_Player::killBy(DeathKind kind) {
  engine::World& w = world();
  if (alive()) w.log().info("party.build_to_kill_out", Player + " is out");
  Scr_PlayerKill(w, *this, kind, kind == DeathKind::Crush ? kCrushBlood : deathParticles(w, kind));
}

void Obj_Multiplayer_PartyMode_BuildToKill_Player::playHop() {
  engine::World& w = world();
  const engine::SoundId s = w.assets().sound("S_Hop");
  if (s == engine::kNoSound || w.audio().isPlaying(s)) return;  // one hop sound at a time
  playPartySound(w, "S_Hop");
}

void bindBuildToKillSlots(engine::World& w) {
  const auto* state = fourSlotState(w);
  if (!state) return;
  PlayerSlots& slots = playerSlots(w);
  for (int n = 1; n <= kFourSlots; ++n) {
    // A slot plays when a device was picked for it; the device steers only its cursor, the player
    // runs on the slot's own fixed keys and pad.
    const bool plays = state->controls[static_cast<std::size_t>(n - 1)] != "None";
    std::optional<ControlBinding> b = plays ? partyBinding(n) : std::nullopt;
    if (b) slots.join(n, std::make_unique<PartyControls>(std::move(*b)));
    else if (n != kSinglePlayerSlot) slots.leave(n);
  }
}

Obj_Multiplayer_PartyMode_BuildToKill_Player* createBuildToKillPlayer(engine::World& w, const std::string& slot,
                                                                      double x, double y) {
  // Made standing still: it drops onto the floor below and takes its look a frame later.
  auto* p = w.create<Obj_Multiplayer_PartyMode_BuildToKill_Player>(x, y);
  if (!p) return nullptr;
  p->setPlayer(slot);
  return p;
}

void registerBuildToKillPlayer(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_Multiplayer_PartyMode_BuildToKill_Player, Obj_Multiplayer_Minigames_Player>(
      "Obj_Multiplayer_PartyMode_BuildToKill_Player");
  k.contact<Obj_Multiplayer_PartyMode_BuildToKill_Player, Obj_TeleporterW0>();
  k.contact<Obj_Multiplayer_PartyMode_BuildToKill_Player, Obj_TeleporterW1>();
}

}  // namespace quorvel
