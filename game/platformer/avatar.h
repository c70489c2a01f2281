#pragma once
// oParAvatar: the parent of every body a player steers (the robot of a level, a party avatar).
// It carries its player slot and that frame's controls of the slot, dies on touch by the table of
// deadly kinds, and is what the hazards that aim or watch look for.
//
// Rules:
// - A body reads its controls from its slot (slots.h), never from the devices.
// - Each avatar kind gets the deadly-contact handlers from the table when it is registered
//   (addDeadlyContacts), in the table's contact order; the first one that kills removes it.
// - The nearest avatar is the living, active one whose position is nearest a point (any slot);
//   of equal distances the first made. With one robot it is that robot.
// - No room places the parent itself: it has no factory.
#include "engine/core/world.h"
#include "game/platformer/controls.h"
#include "game/platformer/death.h"
#include "game/platformer/slots.h"

namespace quorvel {

class oParAvatar : public engine::Instance {
 public:
  int slot = kSinglePlayerSlot;  // the player slot that steers the body, 1..8
  ControlState controls;         // this frame's controls of the slot, as last read
  int BloodColor = 0;            // the colour of its blood (the character's), 0xBBGGRR

  // Reads this frame's controls of the slot into `controls`.
  void readSlotControls();
  // The deadly kinds of the table kill the body by their kind of death.
  void onContact(engine::KindId handledKind, engine::Instance& other) override;
  // Kills the body by a kind of death: blood in its colour for a crush, dust for a burn, by the
  // particle setting.
  virtual void killBy(DeathKind kind);

 protected:
  oParAvatar() = default;  // only its kinds are made
};

// The living avatar nearest to (x, y), or nullptr while none lives.
oParAvatar* nearestAvatar(engine::World& w, double x, double y);

// Gives an avatar kind (already registered) the contact handlers of every deadly kind of the
// table, in contact order. The deadly kinds register first.
void addDeadlyContacts(engine::World& w, engine::KindId avatarKind);

// Registers the parent kind and the state it shares with every avatar (its slot).
void registerAvatarKind(engine::World& w);

}  // namespace quorvel
