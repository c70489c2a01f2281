/*
 * Takes a floor of tiles apart at random until the avatars drop onto spikes. The controller's pick
 * only sets a tile's destroying flag; the tile then fades and removes itself in its own step. The
 * spikes turn a contact into a party kill, whose default elimination test lets the round name its
 * winner.
 */
#include "game/party/shy_floor.h"

#include "game/party/avatar.h"

namespace quorvel {

namespace {
// Sums of 0.05 drift off the exact steps; the tile must still go in its 19th frame.
constexpr double kAlphaSlack = 1e-9;
}  // namespace

void Obj_Multiplayer_Minigames_ShyFloor::onCreate() {
  // oParSolid has no creation behaviour of its own to run first.
  sprite_index = world().assets().sprite("sFade");
  image_speed = 0;
  destroying = false;
  image_alpha = 1;
}

void Obj_Multiplayer_Minigames_ShyFloor::onStep() {
  if (destroying) image_alpha = image_alpha - kFadeStep;
  // Tiles not picked run this test too, but stay at alpha 1 and so never pass it.
  if (image_alpha <= kGone + kAlphaSlack) world().destroy(this);
}

void Obj_Multiplayer_Minigames_ShyFloor_Spikes::onCreate() {
  sprite_index = world().assets().sprite("Spr_Pinchos");
  image_speed = 0;
}

void Obj_Multiplayer_Minigames_ShyFloor_Spikes::onContact(engine::KindId, engine::Instance& other) {
  if (auto* a = dynamic_cast<Obj_Multiplayer_Minigames_Player*>(&other)) partyKill(world(), *a);
}

// The key must be in the rules table: minigameRules gives nullptr for one it lacks, and the result
// is dereferenced at once.
Obj_Multiplayer_Minigames_Controller_ShyFloor::Obj_Multiplayer_Minigames_Controller_ShyFloor()
    : Obj_Multiplayer_Minigames_Controller(*minigameRules("ShyFloor")) {}

void Obj_Multiplayer_Minigames_Controller_ShyFloor::onTimer(int n) {
  // The base handles the countdown and result timers through this same method; without this call
  // the round would neither start nor end.
  Obj_Multiplayer_Minigames_Controller::onTimer(n);
  if (n == kPickTimer) pick();
}

void Obj_Multiplayer_Minigames_Controller_ShyFloor::pick() {
  engine::World& w = world();
  const int tiles = w.count<Obj_Multiplayer_Minigames_ShyFloor>();
  if (tiles == 0) return;  // the floor is gone: picking ends
  // The upper bound is included, so 12 tiles give 0 to 11, each a valid index for nth.
  const int k = static_cast<int>(w.playRng().irandom(tiles - 1));
  if (auto* t = w.nth<Obj_Multiplayer_Minigames_ShyFloor>(k)) t->destroying = true;  // a fading one: lost
  timer[kPickTimer] = kPickEvery;
}

void registerShyFloor(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_Multiplayer_Minigames_ShyFloor, oParSolid>("Obj_Multiplayer_Minigames_ShyFloor");
  k.add<Obj_Multiplayer_Minigames_ShyFloor_Spikes>("Obj_Multiplayer_Minigames_ShyFloor_Spikes");
  k.contact<Obj_Multiplayer_Minigames_ShyFloor_Spikes, Obj_Multiplayer_Minigames_Player>();
  k.add<Obj_Multiplayer_Minigames_Controller_ShyFloor, Obj_Multiplayer_Minigames_Controller>(
      "Obj_Multiplayer_Minigames_Controller_ShyFloor");
  k.stateField("destroying", &Obj_Multiplayer_Minigames_ShyFloor::destroying);
}

}  // namespace quorvel
