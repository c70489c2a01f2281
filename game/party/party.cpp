/*
 * Gathers the register functions of the party's modules, so that one call gives a world all the
 * kinds they add.
 */
#include "game/party/party.h"

#include "game/party/avatar.h"
#include "game/party/block_crush.h"
#include "game/party/boulder.h"
#include "game/party/build_to_kill.h"
#include "game/party/build_to_kill_player.h"
#include "game/party/character_pick.h"
#include "game/party/device_setup.h"
#include "game/party/games_setup.h"
#include "game/party/next_button.h"
#include "game/party/party_menu.h"
#include "game/party/party_state.h"
#include "game/party/place_object.h"
#include "game/party/round.h"
#include "game/party/score_table.h"
#include "game/party/shy_floor.h"
#include "game/party/stub_round.h"

namespace quorvel {

void registerParty(engine::World& w) {
  registerPartyState(w);
  registerPartyMenu(w);
  registerCharacterPick(w);
  // NEXT has no register function of its own, so its kind is added here directly. showNextButton
  // finds, creates and removes the button by its type, not by this name.
  w.kinds().add<Obj_Multiplayer_Menu_Next>("Obj_Multiplayer_Menu_Next");
  registerGamesSetup(w);
  registerScoreTable(w);
  registerStubRound(w);
  registerPartyAvatar(w);
  registerRounds(w);
  registerBoulder(w);
  registerShyFloor(w);
  registerBlockCrush(w);
  registerDeviceSetup(w);
  registerBuildToKillPlayer(w);
  registerPlaceObject(w);
  registerBuildToKill(w);
}

}  // namespace quorvel
