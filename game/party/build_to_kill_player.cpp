#include "game/party/build_to_kill_player.h"

#include "engine/collision/collision.h"
#include "engine/gfx/renderer.h"
#include "game/party/party_buttons.h"
#include "game/party/party_state.h"
#include "game/party/roster.h"

namespace quorvel {

namespace gfx = engine::gfx;

int buildToKillLook(engine::World& w, int slot) {
  const PartyState* s = partyState(w);
  if (!s || !s->occupied(slot)) return 0;
  const int c = s->slot(slot).character;
  return isPartyCharacter(c) ? c : 0;
}

void Obj_Multiplayer_PartyMode_BuildToKill_Player::onCreate() { mask_index = world().assets().sprite("sPlayerMask"); }

void Obj_Multiplayer_PartyMode_BuildToKill_Player::onDraw() {
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  const int slot = slotOfName(Player).value_or(1);
  g.drawSprite(poseSprite(Pose::Idle, buildToKillLook(w, slot)), 0, x, y);
  usePartyFont(w, PlayerSlotColor(slot));
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Bottom);
  g.drawText(x, y - 10, "P" + std::to_string(slot));
  g.setHAlign(gfx::HAlign::Left);
  g.setVAlign(gfx::VAlign::Top);
}

Obj_Multiplayer_PartyMode_BuildToKill_Player* createBuildToKillPlayer(engine::World& w, const std::string& slot,
                                                                      double x, double y) {
  auto* p = w.create<Obj_Multiplayer_PartyMode_BuildToKill_Player>(x, y);
  if (!p) return nullptr;
  p->Player = slot;
  // Straight down onto the floor below, as a party player lands when made; a room without one
  // below leaves it where it was made.
  const engine::KindId solid = w.kinds().find("oParSolid");
  for (int dy = 0; dy <= w.roomHeight(); ++dy) {
    if (engine::collision::placeMeeting(w, *p, p->x, y + dy + 1, solid)) {
      p->y = y + dy;
      break;
    }
  }
  return p;
}

void registerBuildToKillPlayer(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_Multiplayer_PartyMode_BuildToKill_Player>("Obj_Multiplayer_PartyMode_BuildToKill_Player");
  k.field("Player", &Obj_Multiplayer_PartyMode_BuildToKill_Player::Player);
  k.field("CanMove", &Obj_Multiplayer_PartyMode_BuildToKill_Player::CanMove);
}

}  // namespace quorvel
