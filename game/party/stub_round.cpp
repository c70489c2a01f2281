/*
 * Holds a minigame's room for a fixed wait, showing its title, then hands over to endRound. The
 * timer set at creation is what moves the party on; drawing changes no round state.
 */
#include "game/party/stub_round.h"

#include "engine/gfx/renderer.h"
#include "game/party/party_buttons.h"
#include "game/party/party_lan.h"
#include "game/party/party_rooms.h"
#include "game/party/party_state.h"
#include "game/party/round.h"

namespace quorvel {

namespace gfx = engine::gfx;

void Obj_Multiplayer_Minigames_StubRound::onCreate() { timer[kEndTimer] = kWaitFrames; }

void Obj_Multiplayer_Minigames_StubRound::onTimer(int n) {
  if (n == kEndTimer) endRound(world());
}

void Obj_Multiplayer_Minigames_StubRound::onDraw() {
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  // The room name leads to a key and the key to the minigame; when either lookup fails, m is null
  // and the room's name is drawn in place of a title.
  const std::optional<std::string> key = minigameOfRoom(w.roomName());
  const Minigame* m = key ? findMinigame(*key) : nullptr;
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Middle);
  g.drawTextTransformed(w.roomWidth() / 2.0, w.roomHeight() / 2.0 - 20, m ? m->title : w.roomName(), 2, 2, 0);
  g.drawText(w.roomWidth() / 2.0, w.roomHeight() / 2.0 + 20, "THIS MINIGAME IS NOT READY YET");
  g.setHAlign(gfx::HAlign::Left);
  g.setVAlign(gfx::VAlign::Top);
}

void registerStubRound(engine::World& w) {
  w.kinds().add<Obj_Multiplayer_Minigames_StubRound>("Obj_Multiplayer_Minigames_StubRound");
}

}  // namespace quorvel
