#pragma once
// ShyFloor: the avatars stand on a floor of tiles above a bed of spikes; once the round runs, the
// controller picks a tile at random every few frames, the picked tile fades and goes, and the
// avatars fall onto the spikes one by one. The last one standing wins.
//
// Rules:
// - Picking (the controller's timer 11, first set by the round's start to 60 frames): one of the
//   tiles that still exist, fading ones included, with equal chance from the play stream; a tile
//   that is whole starts to fade, a fading one is left as it is (the pick is lost). Then the next
//   pick 6 frames later, while a tile is left; after the last tile no pick follows. Picking goes
//   on after a winner is named.
// - A fading tile loses 0.05 of its alpha every step and removes itself once at 0.05 or less: it
//   stays solid and visible for 19 frames (0.95 .. 0.05) and goes in the 19th, counting the
//   frame of its pick.
// - The spikes kill every avatar that touches them with the party kill effect, the winner too.
#include "engine/core/world.h"
#include "game/party/round.h"
#include "game/platformer/terrain.h"

namespace quorvel {

class Obj_Multiplayer_Minigames_ShyFloor : public oParSolid {
 public:
  static constexpr double kFadeStep = 0.05;
  static constexpr double kGone = 0.05;  // alpha at or under which the tile removes itself

  bool destroying = false;  // picked: it fades

  void onCreate() override;
  void onStep() override;
};

class Obj_Multiplayer_Minigames_ShyFloor_Spikes : public engine::Instance {
 public:
  void onCreate() override;
  void onContact(engine::KindId handledKind, engine::Instance& other) override;
};

class Obj_Multiplayer_Minigames_Controller_ShyFloor : public Obj_Multiplayer_Minigames_Controller {
 public:
  static constexpr int kPickTimer = 11;
  static constexpr double kPickEvery = 6;  // frames

  Obj_Multiplayer_Minigames_Controller_ShyFloor();
  void onTimer(int n) override;

 private:
  void pick();
};

void registerShyFloor(engine::World& w);

}  // namespace quorvel
