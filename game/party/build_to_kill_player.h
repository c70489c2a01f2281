#pragma once
// Obj_Multiplayer_PartyMode_BuildToKill_Player: one slot's player in the build-to-kill room. It
// is the party avatar (avatar.h): the same drop onto the floor, camera, look, tuning, running,
// jumps, drawing and fall out of the room. It differs in these points:
// - It stands still (CanMove 0) through the build phase; the mode lets every player move when the
//   last piece is placed.
// - It runs on its slot's fixed keys and pad (the party's slot bindings), never on the device
//   picked for its slot, which steers only its cursor. The mode binds the slots when its room
//   starts and gives slot 1 back to the single player when the room ends.
// - Its speed factor follows the zones and oil in every room; it carries nothing and has no
//   touch rule with other players.
// - Its hop sound starts only while the hop sound is not already playing.
// - A deadly kind of the table kills it by the death protocol (no party kill effect): cameras
//   shake, a crush scatters 50 blood particles round where it was, the death marker names the
//   kind of death and plays its sound a frame later; the log says who is out. The room installs
//   no death rule, so nothing is counted and nobody comes back.
// - Each frame it touches a teleporter its scarf gets a gap; the teleporter does not move it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "game/party/avatar.h"
#include "game/platformer/controls.h"

namespace quorvel {

class Obj_Multiplayer_PartyMode_BuildToKill_Player : public Obj_Multiplayer_Minigames_Player {
 public:
  static constexpr double kCrushBlood = 50;  // blood particles of a crush, whatever the setting

  void onContact(engine::KindId handledKind, engine::Instance& other) override;
  void killBy(DeathKind kind) override;

 protected:
  bool inCarriedGame() override { return false; }
  void playHop() override;
};

// Binds each of slots 1..4 that has a device in the four-slot state to the slot's own fixed keys
// and pad (the device steers only its cursor); a slot without a device leaves (slot 1 then keeps
// the single player's binding). Without a state nothing changes.
void bindBuildToKillSlots(engine::World& w);

// Makes the player of a slot ("Player1" .. "Player4") at a start position; nullptr when it
// could not be made.
Obj_Multiplayer_PartyMode_BuildToKill_Player* createBuildToKillPlayer(engine::World& w, const std::string& slot,
                                                                      double x, double y);

void registerBuildToKillPlayer(engine::World& w);

}  // namespace quorvel
